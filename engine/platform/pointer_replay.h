#pragma once
// Plays a pointer recording back (pointer_recording_format.h): each engine frame gets the next
// recorded frame's pointer state and screen size. For the replay to be the same session, the
// main loop runs each frame with the recorded length and reads dates from the recorded clock:
//
//     PointerReplay replay("session.rec");
//     replay.SetPlatform(&window);  // optional: keep the window's events flowing
//     Input::Of(engine).SetSource(&replay);
//     engine.SetWallClock(&replay.wallClock());
//     while (!replay.Finished()) engine.Tick(replay.NextDeltaTime());
//
// The whole file is read and checked when the replay is made: a broken or truncated file is an
// EngineError naming the file, the line and what is wrong, before any frame is played.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/pointer_recording_format.h"
#include "engine/ui/pointer.h"

namespace sg {

class PointerReplay : public PointerSource {
public:
    using Frame = pointer_recording::Frame;

    // Reads `path`. With `acceptUnfinished`, a file that lacks its end line (a session that
    // crashed) is played up to its last complete frame line instead of being refused.
    explicit PointerReplay(std::string path, bool acceptUnfinished = false);
    // Reads a recording from text; `name` stands for the file in error messages.
    static PointerReplay FromText(const std::string& text, std::string name, bool acceptUnfinished = false);

    // Hands out the next recorded frame; after the last one the pointer keeps its last state.
    void Poll(Engine& engine, float deltaTime, PointerFrame& out) override;
    // A platform polled every frame before the recorded frame is handed out, so that a window
    // keeps handling its events (and can be closed) during a replay; what it reports of the
    // pointer and the screen is replaced by the recording. Not owned; nullptr: none.
    void SetPlatform(PointerSource* source) { platform = source; }

    // Seconds: the recorded length of the frame the next Poll hands out, or `fallback` after the end.
    float NextDeltaTime(float fallback = 1.0f / 60.0f) const {
        return next < frames.size() ? frames[next].deltaTime : fallback;
    }
    // Every recorded frame has been handed out.
    bool Finished() const { return next >= frames.size(); }
    std::size_t FrameCount() const { return frames.size(); }
    std::size_t FramesPlayed() const { return next; }
    const std::vector<Frame>& Frames() const { return frames; }
    const std::string& path() const { return file; }
    // The random seed the recorded session ran with, when it had one (recordings of version 3).
    std::optional<std::uint64_t> seed() const { return recordedSeed; }

    // The wall clock as recorded: the time of the frame handed out last (before the first, the
    // first frame's time). Reads the same when the replay ran out. It lives in the replay.
    const WallClock& wallClock() const { return clock; }

private:
    class RecordedClock : public WallClock {
    public:
        double NowUtcSeconds() const override { return now; }
        double now = 0;
    };

    PointerReplay(std::string name, std::vector<Frame> frames);

    std::string file;
    std::vector<Frame> frames;
    std::size_t next = 0;
    RecordedClock clock;
    PointerSource* platform = nullptr;
    PointerFrame platformFrame;  // what the platform reported; not used
    bool warnedDelta = false;
    std::optional<std::uint64_t> recordedSeed;
};

}  // namespace sg
