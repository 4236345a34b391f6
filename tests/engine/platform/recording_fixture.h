#pragma once
// What the record-and-replay tests share: a recording file that cleans up after itself, and a
// replay played to its end the way the game plays one (frame lengths and wall clock from the file).
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/engine.h"
#include "engine/platform/pointer_replay.h"
#include "tests/support/temp_dir.h"

namespace sg::test {

// A recording file in a temporary folder of its own, removed with it at the end.
class TempRecording {
public:
    std::string Read() const {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void Write(const std::string& text) const { WriteText(path, text); }

    TempDir dir{"recording"};
    std::string path = (dir.Path() / "input.rec").string();  // not made until written
};

// Ticks `engine` through every frame of `replay`, with the recorded frame lengths and wall clock,
// calling `afterFrame()` after each frame. The replay must already be the engine's input source.
template <class AfterFrame>
void ReplayToEnd(Engine& engine, PointerReplay& replay, AfterFrame afterFrame) {
    engine.SetWallClock(&replay.wallClock());
    while (!replay.Finished()) {
        engine.Tick(replay.NextDeltaTime());
        afterFrame();
    }
}

}  // namespace sg::test
