#pragma once
// The game's command line.
#include <cstdint>
#include <optional>
#include <string>

namespace silkgrove {

struct Options {
    bool headless = false;
    bool autoplay = false;
    std::optional<int> level;
    std::string dataDir;
    std::optional<std::uint64_t> seed;
    // Frames to run; 0 runs until the game ends (a window) or 600 frames (headless).
    int frames = 0;
    // With --autoplay: levels to finish before the run ends (0: no limit); frames 0 then means no
    // frame limit.
    int levels = 0;
    // With --autoplay: how well the built-in player plays ("perfect", "good" or "casual").
    std::string skill = "perfect";
    std::string recordFile;
    std::string replayFile;
    std::string screenshotsDir;
    // A showcase scene (content/showcases/NAME.json) to play instead of the build.
    std::string scene;
    // Seconds of game time between two --screenshots frames.
    double every = 1.0;
    // "WxH": the window's (or the offscreen frames') size in pixels; "" the default.
    std::string size;
    // Prints the frame times (mean, 95th percentile, slowest) at the end.
    bool reportFrameTimes = false;
    // Prints a line at each step of the start (the first frame's among them, and each scene's
    // first frame) with the time since launch.
    bool timings = false;
    // No sound this run (the kept mute setting is left as it is).
    bool mute = false;
    // Writes the run's sound mix to this WAV file (the sound is then not played on a device).
    std::string audioOut;
    bool validateContent = false;
    std::string contentDir;
    // Writes the JSON Schema of the content files to this file and ends ("" does not).
    std::string writeSchema;
};

// Parses argv. Returns the exit code to end with at once (help shown, or a bad command line,
// with its message already printed), or nothing to go on.
std::optional<int> ParseOptions(int argc, char** argv, Options& out);

}  // namespace silkgrove
