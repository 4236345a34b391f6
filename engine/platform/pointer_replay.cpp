/*
 * Turns the text of a recording into frames, then hands out one per Poll. Run cuts the text into
 * lines, Split breaks each line into the shared token array, and the line's kind picks the method
 * that reads those tokens by index. A broken rule ends in Fail, which throws, so no replay is made
 * from text that did not pass. Afterwards `next` says how far the replay has got, and Poll moves
 * it together with the recorded clock.
 */
#include "engine/platform/pointer_replay.h"

#include "engine/core/bounded_file.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/number_text.h"

namespace sg {

namespace {

using pointer_recording::Frame;

// Good for one Run: lineNo, count and version carry over from line to line, and only the seed is
// reset. Text and name are held by reference and the tokens are views into the text, so both must
// outlive the parser.
class Parser {
public:
    Parser(const std::string& text, const std::string& name, bool acceptUnfinished)
        : text(text), name(name), acceptUnfinished(acceptUnfinished) {}

    std::vector<Frame> Run() {
        std::vector<Frame> frames;
        seed.reset();
        bool ended = false;
        std::size_t pos = 0;
        while (pos < text.size()) {
            ++lineNo;
            const std::size_t eol = text.find('\n', pos);
            if (eol == std::string::npos) {
                // The recorder ends every line: a line without its line feed was cut off.
                if (acceptUnfinished && !ended && lineNo > 1) break;
                // Also reached with acceptUnfinished when the header itself is cut off, or when
                // text without a line feed follows the end line.
                Fail("the line is cut off (no line feed at the end of the file)");
            }
            std::string_view line(text.data() + pos, eol - pos);
            pos = eol + 1;
            // Accepts line ends of CR LF; otherwise the last token would carry the '\r' and fail
            // its check.
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            Split(line);
            if (lineNo == 1) {
                Header();
                continue;
            }
            if (ended) Fail("text after the end line");
            if (line.empty()) Fail("an empty line");
            if (line.front() == '#') continue;
            if (tokens[0] == "f") {
                frames.push_back(FrameLine(frames.size()));
            } else if (tokens[0] == "seed" && version >= 3) {
                if (!frames.empty()) Fail("the seed line comes after frame lines");
                if (seed) Fail("a second seed line");
                if (count != 2)
                    Fail("the seed line has " + std::to_string(count) + " fields, expected 2 (seed N)");
                seed = Seed(tokens[1]);
            } else if (tokens[0] == "end") {
                if (count != 2)
                    Fail("the end line has " + std::to_string(count) + " fields, expected 2 (end N)");
                const long long n = Int(1, "frame count");
                if (n != static_cast<long long>(frames.size()))
                    Fail("the end line counts " + std::to_string(n) + " frames but the file has " +
                         std::to_string(frames.size()));
                ended = true;
            } else {
                Fail("unknown line kind '" + std::string(tokens[0]) + "' (expected " +
                     (version >= 3 ? "seed, f or end)" : "f or end)"));
            }
        }
        if (lineNo == 0) Fail("the file is empty");
        if (!ended && !acceptUnfinished)
            Fail("the recording is truncated: it ends after " + std::to_string(frames.size()) +
                 " frames without its end line");
        return frames;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const {
        // What the line held is quoted safely: control bytes escaped (a NUL no longer cuts the
        // message short), a long value shortened.
        throw EngineError("PointerReplay: " + PrintableForMessage(name, 300) + ":" + std::to_string(lineNo) + ": " +
                          PrintableForMessage(what, 300));
    }

    void Split(std::string_view line) {
        count = 0;
        std::size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
            if (i >= line.size()) break;
            std::size_t j = i;
            while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
            if (count == kMaxTokens) Fail("too many fields");
            tokens[count++] = line.substr(i, j - i);
            i = j;
        }
        // A line of blanks has no token but is not empty, so Run still looks at tokens[0];
        // clearing it keeps the kind of the line before from being read again.
        if (count == 0) tokens[0] = {};
    }

    void Header() {
        if (count < 1 || tokens[0] != pointer_recording::kMagic)
            Fail("not a pointer recording (the first line must start with '" +
                 std::string(pointer_recording::kMagic) + "')");
        if (count != 2) Fail("the header has no version number");
        const long long v = Int(1, "version");
        if (v < pointer_recording::kOldestVersion || v > pointer_recording::kVersion)
            Fail("format version " + std::to_string(v) + " is not supported (this build reads versions " +
                 std::to_string(pointer_recording::kOldestVersion) + " to " +
                 std::to_string(pointer_recording::kVersion) + ")");
        version = static_cast<int>(v);
    }

    Frame FrameLine(std::size_t index) {
        // The line's kind counts as a token: `f` and 8 values make 9 in version 1, and the keys
        // make it 10 from version 2 on.
        const int expected = version == 1 ? 9 : 10;
        if (count != expected)
            Fail("frame " + std::to_string(index) + " has " + std::to_string(count - 1) +
                 " values, expected " + std::to_string(expected - 1) +
                 (version == 1 ? " (dt down x y finger width height wallUtc)"
                               : " (dt down x y finger width height wallUtc keys)"));
        Frame f;
        f.deltaTime = Float(1, "dt");
        if (f.deltaTime < 0) Fail("dt is negative");
        const long long down = Int(2, "down");
        if (down != 0 && down != 1) Fail("down must be 0 or 1");
        f.down = down == 1;
        f.x = Float(3, "x");
        f.y = Float(4, "y");
        f.fingerId = static_cast<int>(Int(5, "finger"));
        f.screenWidth = static_cast<int>(Int(6, "width"));
        f.screenHeight = static_cast<int>(Int(7, "height"));
        if (f.screenWidth <= 0 || f.screenHeight <= 0) Fail("the screen size must be positive");
        // Read as a double: near 1766470000 neighbouring floats are 128 seconds apart, too coarse
        // for the time of a frame.
        f.wallUtc = Double(8, "wallUtc");
        // The dates a UTC clock of 100-nanosecond ticks holds (years 1 to 9999), so that tick
        // differences taken from the replayed clock cannot overflow.
        if (f.wallUtc < -62135596800.0 || f.wallUtc >= 253402300800.0)
            Fail("wallUtc is outside the years 1 to 9999");
        if (version >= 2) f.keys = Keys(9);
        return f;
    }

    // Key names joined by the separator, or the no-key mark.
    KeySet Keys(int i) const {
        // For `N,LeftShift` the comma is at 1: `N` is looked up, two characters are dropped and
        // `LeftShift` is left. With no further comma, find gives npos and substr takes the rest.
        KeySet keys;
        std::string_view t = tokens[i];
        if (t == pointer_recording::kNoKeys) return keys;
        while (true) {
            const std::size_t comma = t.find(pointer_recording::kKeySeparator);
            const std::string_view name = t.substr(0, comma);
            const Key key = KeyFromName(name);
            if (key == Key::None)
                Fail("keys '" + std::string(tokens[i]) + "': '" + std::string(name) +
                     "' is not a key name (or '-' for no key)");
            keys.Set(key);
            // Must come before the prefix is removed: npos + 1 wraps to 0, which would drop
            // nothing and read the same name forever.
            if (comma == std::string_view::npos) break;
            t.remove_prefix(comma + 1);
        }
        return keys;
    }

    // Callers check count first, since a token at or past it may be left from an earlier line.
    // from_chars stops at the first character that does not fit, so `12x` is refused by comparing
    // p with the token's end. The 32-bit limit makes the callers' casts to int lossless.
    long long Int(int i, const char* what) const {
        long long v = 0;
        std::string_view t = tokens[i];
        auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        if (ec != std::errc() || p != t.data() + t.size() || v < INT32_MIN || v > INT32_MAX)
            Fail(std::string(what) + " '" + std::string(t) + "' is not an integer");
        return v;
    }
    float Float(int i, const char* what) const {
        float v = 0;
        std::string_view t = tokens[i];
        auto [p, ec] = NumberFromChars(t.data(), t.data() + t.size(), v);
        // NaN must stop here: it compares false with every number, so the `dt < 0` test in
        // FrameLine would let it through. The range test on wallUtc needs the same check in
        // Double.
        if (ec != std::errc() || p != t.data() + t.size() || !std::isfinite(v))
            Fail(std::string(what) + " '" + std::string(t) + "' is not a finite number");
        return v;
    }
    double Double(int i, const char* what) const {
        double v = 0;
        std::string_view t = tokens[i];
        auto [p, ec] = NumberFromChars(t.data(), t.data() + t.size(), v);
        if (ec != std::errc() || p != t.data() + t.size() || !std::isfinite(v))
            Fail(std::string(what) + " '" + std::string(t) + "' is not a finite number");
        return v;
    }

    // Digits only, within 64 bits unsigned.
    std::uint64_t Seed(std::string_view t) const {
        std::uint64_t v = 0;
        auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        // empty() comes first because front() needs a character. 18446744073709551616, one past
        // the largest seed, is reported in ec, and `42x` leaves p short of the end.
        if (t.empty() || t.front() < '0' || t.front() > '9' || ec != std::errc() || p != t.data() + t.size())
            Fail("seed '" + std::string(t) + "' is not a whole number from 0 to 18446744073709551615");
        return v;
    }

public:
    std::optional<std::uint64_t> seed;

private:
    static constexpr int kMaxTokens = 16;
    const std::string& text;
    const std::string& name;
    bool acceptUnfinished;
    std::size_t lineNo = 0;
    int version = pointer_recording::kVersion;
    std::string_view tokens[kMaxTokens];
    int count = 0;
};

}  // namespace

// The clock starts at the first frame's time so that dates read before the first Poll already
// belong to the session; with no frames it stays at 0.
PointerReplay::PointerReplay(std::string name, std::vector<Frame> recorded)
    : file(std::move(name)), frames(std::move(recorded)) {
    if (!frames.empty()) clock.now = frames.front().wallUtc;
}

// Builds a complete replay through FromText and moves it into this object; a file that cannot be
// read or parsed throws out of the constructor.
PointerReplay::PointerReplay(std::string path, bool acceptUnfinished) {
    BoundedRead read = ReadBoundedFile(path, file_kinds::kRecording);
    if (!read.text) throw EngineError("PointerReplay: the recording " + path + " " + read.problem);
    *this = FromText(*read.text, std::move(path), acceptUnfinished);
}

PointerReplay PointerReplay::FromText(const std::string& text, std::string name, bool acceptUnfinished) {
    Parser parser(text, name, acceptUnfinished);
    std::vector<Frame> frames = parser.Run();
    // The name is moved only after Run, because the parser refers to it for its messages.
    PointerReplay replay(std::move(name), std::move(frames));
    replay.recordedSeed = parser.seed;
    return replay;
}

void PointerReplay::Poll(Engine& engine, float deltaTime, PointerFrame& out) {
    // Polled first because a platform may write its own screen size into the engine; the recorded
    // size below has to be written last.
    if (platform) platform->Poll(engine, deltaTime, platformFrame);
    // The clock stands still too, while a screen size the platform wrote just above stays in the
    // engine.
    if (next >= frames.size()) return;  // ran out: the pointer keeps its last state
    const Frame& f = frames[next];
    // Compared exactly, since recorded lengths read back bit for bit and NextDeltaTime gives out
    // the stored value. Only the first mismatch of a replay is logged.
    if (!warnedDelta && deltaTime != f.deltaTime) {
        warnedDelta = true;
        Log::Warning("PointerReplay: " + file + ": frame " + std::to_string(next) + " runs " +
                     std::to_string(deltaTime) + " s but was recorded with " + std::to_string(f.deltaTime) +
                     " s; the replay will differ from the session");
    }
    ++next;
    out.down = f.down;
    out.position = Vector2(f.x, f.y);
    out.fingerId = f.fingerId;
    out.keys = f.keys;
    engine.screenWidth = f.screenWidth;
    engine.screenHeight = f.screenHeight;
    clock.now = f.wallUtc;
}

}  // namespace sg
