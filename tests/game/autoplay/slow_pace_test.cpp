// The built-in player at the frame pace of a page drawn in software on a busy machine (12 to 22
// frames a second, unevenly): its flicks must still be taken as swipes, or the first level's
// tutorial, which switches walking off until the spider has jumped, never gets past its first step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/autoplay/skill.h"
#include "tests/app/game/game_run.h"
#include "tests/support/temp_dir.h"

namespace sg::test {
namespace {

TEST(AutoplayerAtASlowFramePace, WinsTheFirstLevelThroughItsTutorial) {
    const std::vector<float> frames = {0.045f, 0.07f, 0.055f, 0.085f, 0.05f, 0.062f};
    // Seed 4: several spawner flies stick in the first strand before the second swipe, and the
    // nearest hangs where no level jump passes it; the player must take another one.
    for (const int seed : {7, 4}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        sg::test::TempDir dir;
        GameRun run(dir.Path(), 1, static_cast<std::uint64_t>(seed));
        // A phone's portrait screen in device pixels, as the page has it (read at the first frame).
        run.engine->screenWidth = 780;
        run.engine->screenHeight = 1688;
        run.player.SetSkill(*silkgrove::Skill::Named("perfect"), static_cast<std::uint64_t>(seed));
        double played = 0;
        for (std::size_t i = 0; played < 120 && run.player.WonLevels() == 0 && run.player.SoftLocks().empty();
             ++i) {
            const float dt = frames[i % frames.size()];
            run.clock.Advance(dt);
            run.engine->Tick(dt);
            played += dt;
        }
        for (const auto& lock : run.player.SoftLocks()) ADD_FAILURE() << lock.Line();
        ASSERT_FALSE(run.player.Records().empty()) << "the level never started";
        EXPECT_TRUE(run.player.Records().back().won)
            << silkgrove::Autoplayer::SummaryLine(run.player.Records().back());
    }
}

}  // namespace
}  // namespace sg::test
