// The shipped levels, played by the autoplayer headless from a fresh save.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/content/scene_loader.h"
#include "foundation/data/data_main_manager.h"
#include "game/flow/ui_state_panel.h"
#include "tests/app/game/game_run.h"
#include "tests/support/temp_dir.h"

namespace sg::test {
namespace {

using Foundation::DataMainPeremen;

constexpr double kTenMinutes = 600;

float StoredSpeed(GameRun& run) {
    const auto v = run.Stored(DataMainPeremen::speed);
    const auto* f = std::get_if<float>(&v);
    return f ? *f : -1;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

class EveryLevel : public testing::TestWithParam<int> {};

// Won within ten minutes of game time, and the save then holds the next level.
TEST_P(EveryLevel, IsWonByTheAutoplayerFromAFreshSave) {
    const int level = GetParam();
    sg::test::TempDir dir;
    GameRun run(dir.Path(), level);
    const double played = run.PlayUntilWon(kTenMinutes);
    ASSERT_FALSE(run.player.Records().empty()) << "the level never started";
    const auto& record = run.player.Records().back();
    EXPECT_EQ(record.level, level);
    EXPECT_EQ(record.scene, "Level" + std::to_string(level));
    EXPECT_TRUE(record.won) << silkgrove::Autoplayer::SummaryLine(record) << "\n" << Lines(run.events);
    EXPECT_LE(played, kTenMinutes);
    EXPECT_EQ(run.StoredLevel(), level + 1);
}

INSTANTIATE_TEST_SUITE_P(Shipped, EveryLevel, testing::Range(1, 21),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

// After the last scene the levels wrap: level 21 is the scene at build index 7. The win of a level
// past the fifth raises the speed factor by 0.05 (a loss lowers it by 0.07).
TEST(LevelsWrap, Level20WonThenTheStartSceneLoadsBuildIndex7) {
    sg::test::TempDir dir;
    GameRun run(dir.Path(), 20);
    run.PlayUntilWon(kTenMinutes);
    ASSERT_TRUE(!run.player.Records().empty() && run.player.Records().back().won) << Lines(run.events);
    EXPECT_EQ(run.StoredLevel(), 21);
    // Each restart on the way lost the level once (-0.07), the win added 0.05.
    const int restarts = run.player.Records().back().restarts;
    EXPECT_NEAR(StoredSpeed(run), 1.05f - 0.07f * static_cast<float>(restarts), 1e-5f);
    // The autoplayer presses the result screen's button; the start scene picks the level.
    for (int i = 0; i < 60 * 30 && run.loader->activeSceneBuildIndex() != 7; ++i) run.Play(0, 1.0 / 60);
    EXPECT_EQ(run.loader->activeSceneBuildIndex(), 7);
    EXPECT_EQ(run.loader->activeSceneName(), "Level7");
}

// A level given up through the HUD's restart control is lost: the lost panel comes up and the
// speed factor falls by 0.07 in the store (saved only with the next save), and the level stays.
TEST(LosingALevel, ShowsTheLostPanelAndLowersTheSpeed) {
    sg::test::TempDir dir;
    GameRun run(dir.Path(), 4);
    run.player.SetRestartAfter(4.0f);
    run.Play(1, 120);
    ASSERT_FALSE(run.player.Records().empty());
    const auto& record = run.player.Records().back();
    ASSERT_TRUE(record.lost) << Lines(run.events);
    EXPECT_EQ(record.restarts, 1);
    auto* lost = run.engine->FindObjectOfType<silkgrove::UI_stateLost_C>();
    ASSERT_NE(lost, nullptr);
    ASSERT_NE(lost->State(), nullptr);
    EXPECT_TRUE(lost->State()->IsVisible());
    auto* store = run.engine->FindObjectOfType<Foundation::DataMainManager>();
    ASSERT_NE(store, nullptr);
    EXPECT_FLOAT_EQ(store->GetDataMainFloat(DataMainPeremen::speed), 0.93f);
    EXPECT_FLOAT_EQ(StoredSpeed(run), 1.0f);
    EXPECT_EQ(run.StoredLevel(), 4);
    EXPECT_NE(std::find(run.events.begin(), run.events.end(), "level 4 restart"), run.events.end());
}

// The same seed twice: the same events and byte-identical save files.
TEST(RepeatableRuns, TheSameSeedWritesTheSameSaveFiles) {
    sg::test::TempDir a, b;
    std::vector<std::string> eventsA;
    {
        GameRun run(a.Path(), 3, 42);
        run.Play(1, kTenMinutes);
        eventsA = run.events;
    }
    GameRun run(b.Path(), 3, 42);
    run.Play(1, kTenMinutes);
    EXPECT_EQ(run.events, eventsA);
    for (const char* file : {"DataMain.bin", "DataMain_new.bin", "DataMain_old.bin"}) {
        const auto pa = a.Path() / file, pb = b.Path() / file;
        ASSERT_EQ(std::filesystem::exists(pa), std::filesystem::exists(pb)) << file;
        if (std::filesystem::exists(pa)) {
            EXPECT_EQ(sg::test::ReadBytes(pa), sg::test::ReadBytes(pb)) << file;
        }
    }
}

}  // namespace
}  // namespace sg::test
