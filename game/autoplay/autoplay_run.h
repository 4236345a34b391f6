#pragma once
// Runs the engine under the autoplayer until it has finished a number of levels or a number of
// frames has passed, whichever comes first, and measures how much faster than real time it
// played. The engine is set up by the caller (content, save folder, the autoplayer as its pointer).
#include <cstdint>

#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "game/autoplay/autoplayer.h"

namespace silkgrove {

struct AutoplayLimits {
    // Levels to finish (won or lost); 0: no limit.
    int levels = 0;
    // Frames to run; 0: no limit (only with a level limit).
    std::int64_t frames = 0;
    // Seconds of game time per frame.
    float frameSeconds = 1.0f / 60.0f;
    // A clock that stands still: moved on by each frame's seconds (repeatable runs), or nullptr.
    sg::ManualWallClock* clock = nullptr;
};

struct AutoplayResult {
    std::int64_t frames = 0;
    double gameSeconds = 0;
    double wallSeconds = 0;
    // Game time over wall time.
    double SpeedRatio() const { return wallSeconds > 0 ? gameSeconds / wallSeconds : 0; }
};

// Ticks the engine until the limits are reached or the player finds the game stuck. With neither
// limit set it runs one frame.
AutoplayResult RunAutoplay(sg::Engine& engine, const Autoplayer& player, const AutoplayLimits& limits);

}  // namespace silkgrove
