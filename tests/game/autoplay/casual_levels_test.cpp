// Every shipped level played by a casual player (late, off its aim, drifting, missing swipes) on
// three seeds from a fresh save: none may leave the game stuck, and each is won within ten minutes
// of game time, restarts allowed (the slowest casual game of the balance run takes about six).
// One case per level, so that they run in parallel.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/scene_loader.h"
#include "engine/di/container.h"
#include "game/autoplay/skill.h"
#include "tests/app/game/game_run.h"
#include "tests/support/temp_dir.h"

namespace sg::test {
namespace {

constexpr double kTenMinutes = 600;

class CasualPlayer : public testing::TestWithParam<int> {};

TEST_P(CasualPlayer, NeverFindsTheLevelStuckAndWinsIt) {
    const int level = GetParam();
    for (const std::uint64_t seed : {1u, 2u, 3u}) {
        sg::test::TempDir dir;
        GameRun run(dir.Path(), level, seed);
        run.player.SetSkill(*silkgrove::Skill::Named("casual"), seed);
        double played = 0;
        const int won = run.player.WonLevels();
        while (run.player.WonLevels() == won && played < kTenMinutes && run.player.SoftLocks().empty())
            played += run.Play(1, kTenMinutes - played).gameSeconds;
        for (const auto& lock : run.player.SoftLocks())
            ADD_FAILURE() << "seed " << seed << ": " << lock.Line();
        ASSERT_FALSE(run.player.Records().empty()) << "seed " << seed << ": the level never started";
        EXPECT_TRUE(run.player.Records().back().won)
            << "seed " << seed << ": " << silkgrove::Autoplayer::SummaryLine(run.player.Records().back());
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, CasualPlayer, testing::Range(1, 21),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace sg::test
