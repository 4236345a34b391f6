/*
 * Steps the engine in fixed increments and returns the frames, game seconds and wall seconds the
 * loop took.
 */
#include "game/autoplay/autoplay_run.h"

#include <chrono>

namespace silkgrove {

AutoplayResult RunAutoplay(sg::Engine& engine, const Autoplayer& player, const AutoplayLimits& limits) {
    AutoplayResult result;
    const double startGame = engine.time().time;
    const auto startWall = std::chrono::steady_clock::now();
    // Both counts are taken relative to entry, so levels and stuck games from an earlier run with
    // the same player do not end this one.
    const int firstFinished = player.FinishedLevels();
    const std::size_t firstLocks = player.SoftLocks().size();
    // With levels = 3 and frames = 0 the cap is INT64_MAX and the level count ends the loop; with
    // both 0 it is 1.
    const std::int64_t frameLimit = limits.frames > 0 ? limits.frames : (limits.levels > 0 ? INT64_MAX : 1);
    while (result.frames < frameLimit) {
        if (limits.levels > 0 && player.FinishedLevels() - firstFinished >= limits.levels) break;
        if (player.SoftLocks().size() > firstLocks) break;
        if (limits.clock) limits.clock->Advance(limits.frameSeconds);
        engine.Tick(limits.frameSeconds);
        ++result.frames;
    }
    result.gameSeconds = engine.time().time - startGame;
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - startWall).count();
    return result;
}

}  // namespace silkgrove
