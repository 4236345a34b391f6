// Reads and writes progress save files with the platform's own binary object serializer, to
// check that the game's files and the platform's agree. Built by the interop tests with
//   mcs -out:Assembly-Foundation.exe SaveInterop.cs
// (the assembly must be named Assembly-Foundation, version 0.0.0.0, as the saved type names say).
//
//   Assembly-Foundation.exe write FILE [PAIR...]   PAIR = KEY:CODE:TYPE:VALUE, TYPE one of
//       i (Int32, decimal), f (Single, its bits as 8 hex digits), b (Boolean, 0 or 1),
//       s (String, the rest of the argument), n (null, no value)
//   Assembly-Foundation.exe read FILE              prints "pairs N" and one PAIR per line
//   Assembly-Foundation.exe rewrite IN OUT         reads IN and writes the same map to OUT
//   Assembly-Foundation.exe bench ITERATIONS       writes and reads a six-pair map in memory
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;

[assembly: AssemblyVersion("0.0.0.0")]

namespace Foundation {

public enum DataMainPeremen {
    nLevel = 10,
    countCoin = 20,
    speed = 30,
    difficulty = 40,
    tutorialSceneIndex = 50,
    tutorialWasShown = 51,
}

public class DataMainManager {
    [Serializable]
    public struct ST {
        public object v;
        public short s;
    }
}

public static class SaveInterop {
    static object ParseValue(string type, string value) {
        switch (type) {
            case "i": return int.Parse(value, CultureInfo.InvariantCulture);
            case "f": return BitConverter.ToSingle(BitConverter.GetBytes(uint.Parse(value, NumberStyles.HexNumber)), 0);
            case "b": return value == "1";
            case "s": return value;
            case "n": return null;
        }
        throw new ArgumentException("unknown value type " + type);
    }

    static string FormatValue(object v) {
        if (v == null) return "n:";
        if (v is int) return "i:" + ((int)v).ToString(CultureInfo.InvariantCulture);
        if (v is float) return "f:" + BitConverter.ToUInt32(BitConverter.GetBytes((float)v), 0).ToString("x8");
        if (v is bool) return "b:" + ((bool)v ? "1" : "0");
        if (v is string) return "s:" + (string)v;
        return "?:" + v.GetType().FullName;
    }

    static Dictionary<DataMainPeremen, DataMainManager.ST> Read(Stream s) {
        object root = new BinaryFormatter().Deserialize(s);
        var map = root as Dictionary<DataMainPeremen, DataMainManager.ST>;
        if (map == null) throw new InvalidDataException("the root is a " + root.GetType().FullName);
        return map;
    }

    static Dictionary<DataMainPeremen, DataMainManager.ST> SixPairs() {
        var map = new Dictionary<DataMainPeremen, DataMainManager.ST>();
        map[DataMainPeremen.nLevel] = new DataMainManager.ST { v = 12, s = 1234 };
        map[DataMainPeremen.countCoin] = new DataMainManager.ST { v = 345, s = -2222 };
        map[DataMainPeremen.speed] = new DataMainManager.ST { v = 1.25f, s = 0 };
        map[DataMainPeremen.difficulty] = new DataMainManager.ST { v = 0.5f, s = 0 };
        map[DataMainPeremen.tutorialSceneIndex] = new DataMainManager.ST { v = 3, s = 77 };
        map[DataMainPeremen.tutorialWasShown] = new DataMainManager.ST { v = 1, s = 5 };
        return map;
    }

    public static int Main(string[] args) {
        try {
            if (args.Length >= 2 && args[0] == "write") {
                var map = new Dictionary<DataMainPeremen, DataMainManager.ST>();
                for (int i = 2; i < args.Length; ++i) {
                    string[] p = args[i].Split(new[] { ':' }, 4);
                    var key = (DataMainPeremen)int.Parse(p[0], CultureInfo.InvariantCulture);
                    map[key] = new DataMainManager.ST {
                        v = ParseValue(p[2], p.Length > 3 ? p[3] : ""),
                        s = short.Parse(p[1], CultureInfo.InvariantCulture),
                    };
                }
                using (var f = File.Create(args[1])) new BinaryFormatter().Serialize(f, map);
                return 0;
            }
            if (args.Length == 2 && args[0] == "read") {
                Dictionary<DataMainPeremen, DataMainManager.ST> map;
                using (var f = File.OpenRead(args[1])) map = Read(f);
                Console.WriteLine("pairs " + map.Count);
                foreach (var pair in map) {
                    Console.WriteLine(((int)pair.Key).ToString(CultureInfo.InvariantCulture) + ":" +
                                      pair.Value.s.ToString(CultureInfo.InvariantCulture) + ":" + FormatValue(pair.Value.v));
                }
                return 0;
            }
            if (args.Length == 3 && args[0] == "rewrite") {
                Dictionary<DataMainPeremen, DataMainManager.ST> map;
                using (var f = File.OpenRead(args[1])) map = Read(f);
                using (var f = File.Create(args[2])) new BinaryFormatter().Serialize(f, map);
                return 0;
            }
            if (args.Length == 2 && args[0] == "bench") {
                int n = int.Parse(args[1], CultureInfo.InvariantCulture);
                var map = SixPairs();
                var formatter = new BinaryFormatter();
                var stream = new MemoryStream();
                for (int i = 0; i < Math.Max(1, n / 10); ++i) {  // warm-up
                    stream.SetLength(0);
                    formatter.Serialize(stream, map);
                    stream.Position = 0;
                    Read(stream);
                }
                var clock = Stopwatch.StartNew();
                for (int i = 0; i < n; ++i) {
                    stream.SetLength(0);
                    formatter.Serialize(stream, map);
                    stream.Position = 0;
                    if (Read(stream).Count != 6) throw new InvalidDataException("lost pairs");
                }
                clock.Stop();
                double ns = clock.Elapsed.TotalMilliseconds * 1e6 / n;
                Console.WriteLine("mono write+read of a six-pair table: " + ns.ToString("F0", CultureInfo.InvariantCulture) + " ns");
                return 0;
            }
            Console.Error.WriteLine("usage: write FILE [KEY:CODE:TYPE:VALUE...] | read FILE | rewrite IN OUT | bench N");
            return 2;
        } catch (Exception e) {
            Console.Error.WriteLine(e.GetType().Name + ": " + e.Message);
            return 1;
        }
    }
}

}  // namespace Foundation
