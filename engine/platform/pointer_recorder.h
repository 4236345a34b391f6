#pragma once
// Records a session's input: wraps another pointer source and writes, for every frame, what the
// source reported, the frame's length, the screen size and the wall clock to a file
// (pointer_recording_format.h). PointerReplay plays the file back.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "engine/core/clock.h"
#include "engine/ui/pointer.h"

namespace sg {

class PointerRecorder : public PointerSource {
public:
    // Creates (or replaces) `path` and writes the header; `inner` is not owned and may be nullptr
    // (the pointer then rests, up). Throws EngineError naming the file when it cannot be written.
    // `source` (not owned) is the clock read for each frame while the engine reads wallClock()
    // below; nullptr: the system clock. `seed`: the session's random seed, kept in the file for
    // the replay.
    PointerRecorder(std::string path, PointerSource* inner, const WallClock* source = nullptr,
                    std::optional<std::uint64_t> seed = std::nullopt);
    // Closes the recording; an error while closing is logged, not thrown.
    ~PointerRecorder() override;
    PointerRecorder(const PointerRecorder&) = delete;
    PointerRecorder& operator=(const PointerRecorder&) = delete;

    // Polls the inner source and appends the frame (flushed, so a crash keeps what came before).
    void Poll(Engine& engine, float deltaTime, PointerFrame& out) override;
    // Writes the end line and closes the file; later polls still poll the inner source but record
    // nothing. Throws EngineError when the file cannot be completed.
    void Close();

    // The wall clock as recorded: the time read when the frame's input was read, standing still
    // for the rest of the frame. Set as the engine's wall clock while recording, everything the
    // frame reads of the clock (a click's length) is the time written to the file, so a replay
    // gives the same values. While the engine reads another clock, that clock is recorded as it
    // reads at the poll.
    const WallClock& wallClock() const { return clock; }

    const std::string& path() const { return file; }
    std::int64_t framesWritten() const { return frames; }
    bool isOpen() const { return out != nullptr; }

private:
    [[noreturn]] void Fail(const std::string& what);

    class FrameClock : public WallClock {
    public:
        double NowUtcSeconds() const override { return now; }
        double now = 0;
    };

    std::string file;
    PointerSource* inner;
    const WallClock* source;
    SystemWallClock systemClock;
    FrameClock clock;
    std::FILE* out = nullptr;
    std::int64_t frames = 0;
    std::string lineText;  // the frame line being written
};

}  // namespace sg
