#pragma once
// What the record-and-replay tests share: a recording file that cleans up after itself, and a
// replay played to its end the way the game plays one (frame lengths and wall clock from the file).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "engine/core/engine.h"
#include "engine/platform/pointer_replay.h"

namespace sg::test {

// A file name under the temporary folder, removed at the end.
class TempRecording {
public:
    TempRecording() {
        std::random_device rd;
        path = (std::filesystem::temp_directory_path() /
                ("silkgrove-recording-" + std::to_string(rd()) + "-" + std::to_string(rd()) + ".rec"))
                   .string();
    }
    ~TempRecording() { std::remove(path.c_str()); }
    TempRecording(const TempRecording&) = delete;
    TempRecording& operator=(const TempRecording&) = delete;

    std::string Read() const {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void Write(const std::string& text) const { std::ofstream(path, std::ios::binary) << text; }

    std::string path;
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
