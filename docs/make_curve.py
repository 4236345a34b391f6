#!/usr/bin/env python3
"""Draws docs/curve.png: the levels' curve, by level — parts to grow, flowers, creatures (flies and
enemies in the spawner's list), the webs' holding time, and the autoplayer's time to win. It reads
the level scenes and a file of the autoplayer's summary lines:

    silkgrove --headless --autoplay --level 1 --levels 20 --seed 1 --data-dir /tmp/sg > docs/autoplay.txt
    python3 docs/make_curve.py docs/autoplay.txt

No plotting library is needed: the picture is drawn pixel by pixel and written as a PNG.
"""
import json
import re
import struct
import sys
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SCENES = ROOT / "content" / "scenes"

# A 3x5 pixel font for the labels.
FONT = {
    "0": "111101101101111", "1": "010110010010111", "2": "111001111100111", "3": "111001111001111",
    "4": "101101111001001", "5": "111100111001111", "6": "111100111101111", "7": "111001001001001",
    "8": "111101111101111", "9": "111101111001111", " ": "000000000000000", ".": "000000000000010",
    ":": "000010000010000", "-": "000000111000000", "(": "001010010010001", ")": "100010010010100",
    "/": "001001010100100",
    "A": "010101111101101", "B": "110101110101110", "C": "011100100100011", "D": "110101101101110",
    "E": "111100110100111", "F": "111100110100100", "G": "011100101101011", "H": "101101111101101",
    "I": "111010010010111", "J": "001001001101010", "K": "101101110101101", "L": "100100100100111",
    "M": "101111111101101", "N": "110101101101101", "O": "010101101101010", "P": "110101110100100",
    "Q": "010101101110011", "R": "110101110101101", "S": "011100010001110", "T": "111010010010010",
    "U": "101101101101111", "V": "101101101101010", "W": "101101111111101", "X": "101101010101101",
    "Y": "101101010010010", "Z": "111001010100111",
}


def holding_time(n):
    if n <= 1:
        return 1000
    return {2: 10, 3: 6, 4: 6, 5: 3, 6: 5, 7: 4}.get(n, 3 if n <= 30 else 2)


def level_facts(n):
    doc = json.loads((SCENES / f"Level{n}.json").read_text(encoding="utf-8"))
    parts = flowers = 0
    flies = enemies = 0

    def walk(o):
        nonlocal parts, flowers, flies, enemies
        for c in o.get("components", []):
            f = c.get("fields", {})
            if c["type"] == "TreePart":
                mesh_on = next((k.get("active", True) for k in o.get("children", []) if k.get("name") == "Mesh"), True)
                if not mesh_on:
                    parts += 1
                    flowers += 1 if f.get("IsFlower") else 0
            if c["type"] == "FlyingObjectManager":
                kinds = f.get("_flyingObjects", [])
                flies += kinds.count("Fly")
                enemies += kinds.count("Enemy")
        for k in o.get("children", []):
            walk(k)

    for o in doc["objects"]:
        walk(o)
    return parts, flowers, flies, enemies


def read_summary(path):
    """Seconds to win by level, from the autoplayer's summary lines."""
    out = {}
    for line in Path(path).read_text(encoding="utf-8").splitlines():
        m = re.match(r"level (\d+)\s+won\s+([\d.]+) s", line)
        if m:
            out[int(m.group(1))] = float(m.group(2))
    return out


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = bytearray([250, 250, 246] * w * h)

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = (y * self.w + x) * 3
            self.px[i:i + 3] = bytes(c)

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.set(x, y, c)

    def text(self, x, y, s, c=(40, 40, 40), scale=2):
        for ch in s.upper():
            g = FONT.get(ch, FONT[" "])
            for i, bit in enumerate(g):
                if bit == "1":
                    self.rect(x + (i % 3) * scale, y + (i // 3) * scale, x + (i % 3 + 1) * scale,
                              y + (i // 3 + 1) * scale, c)
            x += 4 * scale

    def png(self, path):
        raw = b"".join(b"\0" + bytes(self.px[y * self.w * 3:(y + 1) * self.w * 3]) for y in range(self.h))

        def chunk(t, d):
            return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)

        data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
        Path(path).write_bytes(data)


def main():
    summary = read_summary(sys.argv[1]) if len(sys.argv) > 1 else {}
    levels = list(range(1, 21))
    facts = {n: level_facts(n) for n in levels}
    rows = [
        ("PARTS TO GROW", [facts[n][0] for n in levels], (122, 78, 45)),
        ("FLOWERS", [facts[n][1] for n in levels], (232, 93, 154)),
        ("CREATURES: FLIES (GREEN) ENEMIES (RED)", None, None),
        ("WEB HOLDS (S, 1000 CUT AT 12)", [min(holding_time(n), 12) for n in levels], (120, 160, 200)),
        ("AUTOPLAYER SECONDS TO WIN", [summary.get(n, 0) for n in levels], (70, 70, 90)),
    ]
    W, H = 900, 40 + 130 * len(rows)
    cv = Canvas(W, H)
    cv.text(20, 12, "SILKGROVE LEVEL CURVE BY LEVEL 1-20", scale=3)
    left, bar = 60, 38
    for r, (title, values, colour) in enumerate(rows):
        top = 40 + r * 130
        base = top + 110
        cv.text(left, top + 4, title)
        cv.rect(left, base, left + bar * 20, base + 1, (120, 120, 120))
        if values is None:
            peak = max(facts[n][2] + facts[n][3] for n in levels) or 1
            for i, n in enumerate(levels):
                f, e = facts[n][2], facts[n][3]
                x = left + i * bar + 6
                hf = int(80 * f / peak)
                he = int(80 * e / peak)
                cv.rect(x, base - hf, x + 12, base, (95, 168, 67))
                cv.rect(x + 13, base - he, x + 25, base, (200, 60, 50))
                cv.text(x + 2, base + 4, str(n), scale=1)
            continue
        peak = max(values) or 1
        for i, (n, v) in enumerate(zip(levels, values)):
            x = left + i * bar + 6
            h = int(80 * v / peak)
            cv.rect(x, base - h, x + 25, base, colour)
            label = f"{v:.0f}" if isinstance(v, float) else str(v)
            cv.text(x + 2, base - h - 8, label, scale=1)
            cv.text(x + 2, base + 4, str(n), scale=1)
    # Rows are drawn top-down; the PNG is written top row first.
    cv.png(ROOT / "docs" / "curve.png")
    print("wrote docs/curve.png")


if __name__ == "__main__":
    main()
