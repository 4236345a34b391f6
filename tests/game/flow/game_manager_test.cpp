/*
 * Checks the game manager's rules for moving between the states of a level and what each move does
 * to the stored level, the speed factor, the save file, the analytics and the log. Most tests run
 * one frame to start the level, tap to begin play, empty the journal with Take() and then call
 * Win() or Lost(). The journal is mostly compared whole, so an extra, missing or reordered line
 * fails the test. Win and Lost are final, and tests that need another result in the same scene go
 * back to play through Change_Status().
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "flow_fixture.h"
#include "foundation/data/data_main_store.h"

namespace sg::test {
namespace {

using Lines = std::vector<std::string>;

class GameManagerTest : public ::testing::Test {
protected:
    sg::test::TempDir dir;
    // Declared after dir, so the scene is gone before its folder is removed. Replacing s with a
    // new FlowScene on the same folder acts as a restart of the game.
    std::unique_ptr<FlowScene> s = std::make_unique<FlowScene>(dir.Path());

    // Stores a level and a speed, as an earlier session would have left them.
    void Store(int level, float speed) {
        // Call this before the first frame: the level start reported there already uses the stored
        // level.
        s->store->SetDataMain(DataMainPeremen::nLevel, Foundation::DataValue(std::int32_t{level}), false);
        s->store->SetDataMain(DataMainPeremen::speed, Foundation::DataValue(speed), true);
    }
    // The speed as a new start of the game reads it from the save file.
    float SavedSpeed() {
        // A second storage and store on the same folder see nothing of what s->store holds in
        // memory, so this tells a saved value from one that was merely set. std::get throws if the
        // saved value is not a float.
        sg::DataStorage fresh(sg::PosixFileSystem::Instance(), sg::DataFolder(dir.Path()));
        Foundation::DataMainStore store(fresh, {});
        return std::get<float>(store.GetDataMain(DataMainPeremen::speed));
    }
};

// One frame and the first tap take 3/60 = 0.05 s, less than the tenth of a second before the
// opening hints, so the journal holds just the two lines of the beginning. The later taps run past
// that time and may bring hint lines, which is why only the absence of a second "begin" is checked
// there.
TEST_F(GameManagerTest, TheFirstTouchBeginsPlayOnceAndTakesTheBeforePlayStateAway) {
    s->Frame();
    EXPECT_EQ(s->game->statusGame, Status::beginScena);
    EXPECT_FALSE(s->game->isStatusGame_Game);
    EXPECT_TRUE(s->BeginOnStack());
    s->Take();

    s->Tap();
    EXPECT_EQ(s->game->statusGame, Status::Game);
    EXPECT_TRUE(s->game->isStatusGame_Game);
    EXPECT_FALSE(s->BeginOnStack());
    // begin is broadcast before the loop is hidden
    EXPECT_EQ(s->Take(), (Lines{"begin", "HideInfinity"}));
    s->Tap();
    s->Tap();
    for (const auto& line : s->Take()) EXPECT_NE(line, "begin");
    EXPECT_EQ(s->game->statusGame, Status::Game);
}

TEST_F(GameManagerTest, OpeningHintsComeATenthOfASecondAfterStartOnUnscaledTime) {
    s->engine.SetTimeScale(0);  // a paused game does not hold them back
    s->Frame();
    s->Frames(4);  // 0.083 s
    EXPECT_EQ(s->Take(), Lines{});
    // Five frames have passed, 0.083 s; seven make 0.117 s. Two steps are taken because the sixth
    // frame falls on 0.1 s itself, where rounding would decide.
    s->Frames(2);
    EXPECT_EQ(s->Take(), (Lines{"ShowInfinity", "ShowJoystick", "OnShowInfinity"}));
    // Half a second more brings no line: the hints are shown once, not repeated.
    s->Frames(30);
    EXPECT_EQ(s->Take(), Lines{});
}

// Twelve frames are 0.2 s, well past the time of the hints. With no hand bound, the HideInfinity
// that normally follows "begin" is missing too.
TEST(GameManagerHints, AreSkippedWithoutAHandAndWithoutHandlers) {
    sg::test::TempDir dir;
    FlowScene s(dir.Path(), {.hand = false, .handler = false});
    s.Frames(12);
    s.Tap();
    s.Frames(2);
    EXPECT_EQ(s.Take(), Lines{"begin"});
}

TEST_F(GameManagerTest, WinAndLostBroadcastOnceAndAreFinal) {
    Store(7, 1.0f);
    s->Frame();
    s->game->Win();  // before the first touch: refused
    EXPECT_EQ(s->game->statusGame, Status::beginScena);
    s->Tap();
    s->Take();

    s->game->Win();
    s->game->Win();
    s->game->Lost();  // after a win: ignored
    // An ended level cannot be begun again this way: the status stays Win and no "begin" line
    // appears.
    s->game->GameBegin();
    EXPECT_EQ(s->game->statusGame, Status::Win);
    EXPECT_FALSE(s->game->isStatusGame_Game);
    // observers get the old level while the store already holds the next one
    // ... and the opening's joystick hint goes once the level has ended
    EXPECT_EQ(s->Take(), (Lines{"win 7 stored 8", "HideJoystick"}));
}

TEST_F(GameManagerTest, ACallFromInsideTheWinBroadcastIsRefused) {
    // The status must already be Win when observers are called. Were the inner Win() accepted, the
    // journal would show a second "win" line and the stored level would pass 2.
    s->recorder->onWin = [](GameManager& g) {
        g.Win();
        g.Lost();
    };
    s->Frame();
    s->Tap();
    s->Take();
    s->game->Win();
    EXPECT_EQ(s->Take(), (Lines{"win 1 stored 2", "HideJoystick"}));
    EXPECT_EQ(s->Level(), 2);
}

TEST_F(GameManagerTest, LostKeepsTheLevelAndOnlyComesFromPlay) {
    Store(3, 1.0f);
    s->Frame();
    s->game->Lost();  // before play
    s->Tap();
    s->Take();
    // Lost() is accepted from Game alone, so a tutorial status blocks it just as the time before
    // the first touch does.
    s->game->Change_Status(Status::tutorial);
    s->game->Lost();  // during a tutorial: refused
    EXPECT_EQ(s->game->statusGame, Status::tutorial);
    EXPECT_EQ(s->Take(), Lines{});

    s->game->Change_Status(Status::Game);
    s->game->Lost();
    s->game->Lost();
    s->game->Win();
    EXPECT_EQ(s->game->statusGame, Status::Lost);
    EXPECT_EQ(s->Take(), (Lines{"lost 3 stored 3", "HideJoystick"}));
    EXPECT_EQ(s->Level(), 3);
}

// Unlike Lost(), Win() is taken during a tutorial, although isStatusGame_Game is false then.
TEST_F(GameManagerTest, WinDuringATutorialIsAccepted) {
    s->Frame();
    s->Tap();
    s->game->Change_Status(Status::tutorial);
    EXPECT_FALSE(s->game->isStatusGame_Game);
    s->Take();
    s->game->Win();
    EXPECT_EQ(s->game->statusGame, Status::Win);
    EXPECT_EQ(s->Take(), (Lines{"win 1 stored 2", "HideJoystick"}));
}

struct SpeedCase {
    const char* name;
    int level;
    float speed;
    bool win;
    int times;  // repeated through Change_Status(Game)
    float expected;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of the struct's raw bytes.
void PrintTo(const SpeedCase& c, std::ostream* os) {
    *os << c.name;
}

// GameManagerTest is already a testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SpeedFactor : public GameManagerTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(SpeedFactor, StaysWithinItsBounds) {
    const SpeedCase& c = GetParam();
    Store(c.level, c.speed);
    s->Frame();
    s->Tap();
    for (int i = 0; i < c.times; ++i) {
        // The result of the round before is final, so play has to be reopened or the next Win() or
        // Lost() would be ignored.
        s->game->Change_Status(Status::Game);
        if (c.win) {
            // Each win moves the stored level up by one; setting it back keeps every round at the
            // case's own level.
            s->store->SetDataMain(DataMainPeremen::nLevel, Foundation::DataValue(std::int32_t{c.level}),
                                  false);
            s->game->Win();
        } else {
            s->game->Lost();
        }
    }
    EXPECT_NEAR(s->Speed(), c.expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpeedFactor,
                         ::testing::Values(SpeedCase{"WinLevel5LeavesIt", 5, 1.0f, true, 1, 1.0f},
                                           SpeedCase{"WinLevel6RaisesIt", 6, 1.0f, true, 1, 1.05f},
                                           SpeedCase{"WinAtTheTopStays", 9, 1.5f, true, 1, 1.5f},
                                           SpeedCase{"WinsStopAtTheTop", 9, 1.4f, true, 3, 1.5f},
                                           SpeedCase{"LostLowersItAtAnyLevel", 1, 1.0f, false, 1, 0.93f},
                                           SpeedCase{"LostAtTheBottomStays", 2, 0.7f, false, 1, 0.7f},
                                           SpeedCase{"FiveLossesStopAtTheBottom", 2, 1.0f, false, 5, 0.7f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameManagerTest, AWinSavesTheRaisedSpeedAndALossWaitsForTheNextSave) {
    Store(8, 1.2f);
    s->Frame();
    s->Tap();
    s->game->Win();
    EXPECT_NEAR(SavedSpeed(), 1.25f, 1e-5f);

    // The loss lowers 1.25 to 1.18 in memory only, so until Save() runs a restart would still read
    // 1.25.
    s->game->Change_Status(Status::Game);
    s->game->Lost();
    EXPECT_NEAR(s->Speed(), 1.18f, 1e-5f);
    EXPECT_NEAR(SavedSpeed(), 1.25f, 1e-5f);  // the file keeps the previous factor
    s->store->Save();
    EXPECT_NEAR(SavedSpeed(), 1.18f, 1e-5f);
}

TEST_F(GameManagerTest, AThrowingObserverEndsTheWinBeforeSpeedAndSave) {
    Store(8, 1.0f);
    s->recorder->onWin = [](GameManager&) { throw std::runtime_error("observer failed"); };
    s->Frame();
    s->Tap();
    EXPECT_THROW(s->game->Win(), std::runtime_error);
    EXPECT_EQ(s->game->statusGame, Status::Win);
    EXPECT_NEAR(s->Speed(), 1.0f, 1e-6f);
    EXPECT_EQ(s->Level(), 9);
    EXPECT_NEAR(SavedSpeed(), 1.0f, 1e-6f);
}

// "started 4", "finished 4 completed 10".
Lines Events(const sg::RecordingAnalytics& a) {
    // Every event not named "game_started" is written as a finish, and the score is cut to a whole
    // number.
    Lines out;
    for (const auto& e : a.events)
        out.push_back(e.name == "game_started"
                          ? "started " + e.level
                          : "finished " + e.level + (e.completed ? " completed " : " failed ") +
                                std::to_string(static_cast<int>(e.score)));
    return out;
}

TEST_F(GameManagerTest, AnalyticsHearTheStartAndTheEndOfEachLevel) {
    Store(12, 1.0f);
    s->Frame();
    EXPECT_EQ(Events(s->analytics), Lines{"started 12"});
    s->Tap();
    s->game->Win();
    // A refused Lost() must not report a second end for the same level.
    s->game->Lost();
    EXPECT_EQ(Events(s->analytics), (Lines{"started 12", "finished 12 completed 10"}));

    // The new scene has its own, empty analytics recorder, and it knows of level 13 only through
    // the file that the win saved.
    s = std::make_unique<FlowScene>(dir.Path());  // the next level, as the next scene plays it
    s->Frame();
    s->Tap();
    s->game->Lost();
    EXPECT_EQ(Events(s->analytics), (Lines{"started 13", "finished 13 failed 10"}));
}

TEST_F(GameManagerTest, EachLevelEventIsOneInfoLine) {
    Store(4, 1.0f);
    // Capturing starts after Store() and before the first frame, so the whole course of the level
    // is caught; lines of other log levels are left out below.
    sg::LogCapture log;
    s->Frame();
    s->Tap();
    s->game->Win();
    Lines info;
    for (const auto& l : log.lines)
        if (l.level == sg::LogLevel::Info) info.push_back(l.text);
    EXPECT_EQ(info, (Lines{"level 4 begun", "level 4 won; next level 5"}));
}

}  // namespace
}  // namespace sg::test
