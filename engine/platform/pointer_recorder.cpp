/*
 * Appends one text line to the recording for each polled frame, after the inner source has filled
 * that frame. The constructor writes the header, Poll the frames and Close the end line with the
 * frame count. `out` is the state they share: once it is null, through Close or a failure, polling
 * goes on but nothing more is written.
 */
#include "engine/platform/pointer_recorder.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <type_traits>

#include "engine/core/bounded_file.h"
#include "engine/core/log.h"
#include "engine/core/number_text.h"
#include "engine/platform/pointer_recording_format.h"

namespace sg {

namespace {
// Appends ' ' and the shortest exact decimal form of `v`; `p` stays within `end`.
template <class T>
char* Put(char* p, char* end, T v) {
    // std::to_chars returns `end` when a value does not fit, so later calls add nothing past the
    // buffer.
    if (p < end) *p++ = ' ';
    if constexpr (std::is_floating_point_v<T>)
        return NumberToChars(p, end, v).ptr;
    else
        return std::to_chars(p, end, v).ptr;
}
}  // namespace

PointerRecorder::PointerRecorder(std::string path, PointerSource* inner, const WallClock* source,
                                 std::optional<std::uint64_t> seed)
    : file(std::move(path)), inner(inner), source(source) {
    // Asked before fopen, since mode "wb" empties an existing file.
    if (std::string problem = WriteTargetProblem(file); !problem.empty())
        throw EngineError("PointerRecorder: the recording target " + file + " " + problem);
    lineText.reserve(1024);  // a frame line with every key held fits
    out = std::fopen(file.c_str(), "wb");
    if (!out)
        throw EngineError("PointerRecorder: cannot create the recording " + file + ": " +
                          std::strerror(errno));
    std::string header = std::string(pointer_recording::kMagic) + " " +
                         std::to_string(pointer_recording::kVersion) + "\n" +
                         std::string(pointer_recording::kFieldsComment) + "\n";
    if (seed) header += "seed " + std::to_string(*seed) + "\n";
    // If this fails, Fail closes the file itself: the destructor does not run for a constructor
    // that throws.
    if (std::fwrite(header.data(), 1, header.size(), out) != header.size() || std::fflush(out) != 0)
        Fail("writing the header");
}

PointerRecorder::~PointerRecorder() {
    try {
        // An exception that left a destructor would end the program.
        Close();
    } catch (const std::exception& e) {
        Log::Error(e.what());
    }
}

void PointerRecorder::Fail(const std::string& what) {
    // Read before fclose, which may change errno.
    const std::string reason = std::strerror(errno);
    if (out) std::fclose(out);
    // Cleared before the throw, so a later Close returns at once and does not close the file
    // twice.
    out = nullptr;
    throw EngineError("PointerRecorder: " + what + " of the recording " + file + " failed after frame " +
                      std::to_string(frames) + ": " + reason);
}

void PointerRecorder::Poll(Engine& engine, float deltaTime, PointerFrame& frame) {
    if (inner) inner->Poll(engine, deltaTime, frame);
    // Read once per frame; an engine that reads this recorder's clock sees it for the whole frame.
    const WallClock& now = &engine.wallClock() != &clock ? engine.wallClock()
                           : source                      ? *source
                                                         : systemClock;
    // When the engine reads `clock` itself, asking it would only return the previous frame's time,
    // so `source` or the system clock is read. This comes before the `out` check so that time
    // still advances after Close.
    clock.now = now.NowUtcSeconds();
    if (!out) return;
    // The numbers fit this buffer: nine of at most 24 characters each; the keys follow.
    char line[256];
    char* const end = line + sizeof line;
    char* p = line;
    *p++ = 'f';
    p = Put(p, end, deltaTime);
    p = Put(p, end, frame.down ? 1 : 0);
    p = Put(p, end, frame.position.x);
    p = Put(p, end, frame.position.y);
    p = Put(p, end, frame.fingerId);
    p = Put(p, end, engine.screenWidth);
    p = Put(p, end, engine.screenHeight);
    p = Put(p, end, clock.now);
    lineText.assign(line, p);  // capacity kept between frames
    // Key names go into the string, which can grow, not into the fixed buffer.
    lineText += ' ';
    if (frame.keys.Empty()) lineText += pointer_recording::kNoKeys;
    bool first = true;
    frame.keys.ForEach([&](Key key) {
        if (!first) lineText += pointer_recording::kKeySeparator;
        lineText += KeyName(key);
        first = false;
    });
    lineText += '\n';
    if (std::fwrite(lineText.data(), 1, lineText.size(), out) != lineText.size() || std::fflush(out) != 0)
        Fail("writing a frame");
    // Counted only after a full write, so the end line matches the frame lines.
    ++frames;
}

void PointerRecorder::Close() {
    if (!out) return;
    const std::string tail = "end " + std::to_string(frames) + "\n";
    if (std::fwrite(tail.data(), 1, tail.size(), out) != tail.size()) Fail("writing the end");
    std::FILE* f = out;
    // fclose releases the stream even when it fails, so the pointer must not be used again.
    out = nullptr;
    if (std::fclose(f) != 0) {
        const std::string reason = std::strerror(errno);
        throw EngineError("PointerRecorder: closing the recording " + file + " failed: " + reason);
    }
}

}  // namespace sg
