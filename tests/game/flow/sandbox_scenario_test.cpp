// The two traces of a level, end to end in the sandbox and only through the pointer: a swipe that
// lays a web to the bough above, and a fly that sticks in it, is caught, carried into a growth
// zone and grows the tree, until the grown tree wins the level.
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/hand/hand_infinity.h"
#include "foundation/hand/hand_joystick.h"
#include "foundation/hand/hand_manager.h"
#include "game/flow/counters.h"
#include "game/world/tree_part.h"
#include "tests/support/sandbox.h"

namespace sg::test {
namespace {

using Status = silkgrove::GameManager::StatusGame;
using Lines = std::vector<std::string>;

TEST(SandboxScenario, TheFirstTouchBeginsPlayAndHidesTheFigureEight) {
    Sandbox s;
    auto* hand = s.engine.FindObjectOfType<Foundation::HandManager>();
    ASSERT_NE(hand, nullptr);
    s.Step(3);
    EXPECT_FALSE(hand->Infinity()->isShow);
    s.Step(17);  // the opening hints are up after 0.1 s
    EXPECT_EQ(s.game->statusGame, Status::beginScena);
    EXPECT_TRUE(hand->Infinity()->isShow);
    EXPECT_TRUE(hand->Joystick()->isShow);
    s.Tap();
    EXPECT_EQ(s.game->statusGame, Status::Game);
    EXPECT_FALSE(hand->Infinity()->isShow);
    EXPECT_FALSE(hand->Infinity()->gameObject()->activeSelf());
    EXPECT_TRUE(hand->Joystick()->isShow);  // the ring stays under the finger
    EXPECT_TRUE(hand->isViewUI);
    EXPECT_EQ(s.Only({"log: level"}), Lines{"log: level 1 begun"});
    ASSERT_EQ(s.analytics.events.size(), 1u);
    EXPECT_EQ(s.analytics.events[0].name, "game_started");
    // the HUD's counters read the store at their first frame
    auto* line = s.engine.FindObjectOfType<silkgrove::UI_LineLevels>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->levelText[0]->text, "1");
    EXPECT_EQ(line->levelText[3]->text, "4");
    EXPECT_EQ(line->cirkl[0]->color, line->colorNow);
    EXPECT_EQ(line->ImageTarget->sprite, line->targetSprite[0]);
    EXPECT_EQ(s.scene->Find("HUD/Level")->GetComponent<sg::Text>()->text, "1 Level");
}

TEST(SandboxScenario, ASwipeLaysAWebToTheBoughAbove) {
    Sandbox s;
    s.Step(20);
    s.Tap();
    s.Step(10);
    const float startY = s.SpiderAt().y;
    s.journal.clear();

    s.Swipe({0, 250});
    ASSERT_TRUE(s.Jumping());
    ASSERT_TRUE(s.StepUntil([&] { return !s.Jumping(); }, 120));
    EXPECT_GT(s.SpiderAt().y, startY + 3.0f);  // on the bough at y 4.5
    // the order of the trace: the lifted finger, the swipe, the aim, the jump and its web
    Lines trace = s.Only({"touch end", "swipe", "jump", "log: Web laid"});
    for (auto& line : trace) line = line.substr(0, line.find(", length"));
    EXPECT_EQ(trace, (Lines{"touch end", "swipe", "jump ready", "jump", "log: Web laid: StandartWeb"}))
        << ::testing::PrintToString(s.journal);
}

TEST(SandboxScenario, AFlyStuckInTheWebIsCaughtCarriedAndGrowsTheTreeUntilItWins) {
    Sandbox s;
    s.Step(20);
    s.Tap();
    s.Step(10);
    s.Swipe({0, 250});  // a web from the home branch to the bough
    ASSERT_TRUE(s.StepUntil([&] { return !s.Jumping(); }, 120));

    // A fly of the spawner's rhythm flies into the web and hangs there.
    ASSERT_TRUE(s.StepUntil([&] { return s.StuckFly() != nullptr; }, 60 * 12));
    s.Step(20);  // it halts just behind the strand
    // Jumping down through it takes it, and the growth zones show.
    s.Swipe({0, -250});
    ASSERT_TRUE(s.StepUntil([&] { return s.Carrying(); }, 120)) << ::testing::PrintToString(s.journal);
    ASSERT_TRUE(s.StepUntil([&] { return !s.Jumping(); }, 120));
    // Walking right into the zone of the branch at the end of the home branch places it.
    s.Stick({0.6f, 0});
    ASSERT_TRUE(s.StepUntil([&] { return !s.Carrying(); }, 60 * 8)) << ::testing::PrintToString(s.journal);
    s.Lift();
    EXPECT_EQ(s.game->statusGame, Status::Game);

    // Back under the webs, the next fly is taken on the way up to the bough, and the flower at
    // the bough's left end grows last.
    s.Stick({-0.6f, 0});
    ASSERT_TRUE(s.StepUntil([&] { return s.SpiderAt().x < 0.2f; }, 60 * 8));
    s.Lift();
    ASSERT_TRUE(s.StepUntil([&] { return s.StuckFly() != nullptr || s.Carrying(); }, 60 * 12));
    s.Step(20);
    if (!s.Carrying()) s.Swipe({0, 250});
    ASSERT_TRUE(s.StepUntil([&] { return s.Carrying(); }, 120)) << ::testing::PrintToString(s.journal);
    ASSERT_TRUE(s.StepUntil([&] { return !s.Jumping(); }, 120));
    if (s.SpiderAt().y < 2.0f) {  // taken while walking: up to the bough
        s.Swipe({0, 250});
        ASSERT_TRUE(s.StepUntil([&] { return !s.Jumping(); }, 120));
    }
    s.Stick({-0.6f, 0});
    ASSERT_TRUE(s.StepUntil([&] { return !s.Carrying(); }, 60 * 8)) << ::testing::PrintToString(s.journal);
    s.Step(5);
    EXPECT_EQ(s.game->statusGame, Status::Win);

    // The catch trace in the log, in order: stuck, caught, grown, for each of the two flies,
    // then the win (other flies may stick meanwhile).
    Lines kinds;
    for (const auto& line : s.Only({"log: Fly stuck", "log: Fly caught", "log: Tree part grown",
                                    "log: Flower grown", "log: level 1"})) {
        std::string kind = line.substr(5, line.find_first_of(":(;", 5) - 5);
        if (kind == "Flower grown") kind = "Tree part grown";
        if (kind != "Fly stuck" || kinds.empty() || kinds.back() != "Fly stuck") kinds.push_back(kind);
    }
    Lines withoutLaterStucks;
    for (const auto& k : kinds)
        if (k != "Fly stuck" || withoutLaterStucks.empty() ||
            withoutLaterStucks.back() == "Tree part grown" || withoutLaterStucks.back() == "level 1 begun")
            withoutLaterStucks.push_back(k);
    EXPECT_EQ(withoutLaterStucks, (Lines{"level 1 begun", "Fly stuck", "Fly caught", "Tree part grown",
                                         "Fly stuck", "Fly caught", "Tree part grown", "level 1 won"}))
        << ::testing::PrintToString(s.journal);
    ASSERT_EQ(s.analytics.events.size(), 2u);
    EXPECT_TRUE(s.analytics.events[1].completed);
}

TEST(SandboxScenario, TheRestartControlLosesTheLevel) {
    Sandbox s;
    s.Step(20);
    s.Tap();
    s.Step(10);
    // the HUD's restart control sits in the top-left corner: (80, 75 from the top) in canvas units
    const Vector2 restart{80, 1920 - 75};
    s.pointer.Press(restart);
    s.pointer.Release(restart);
    s.pointer.Idle(2);
    s.RunUntilPointerIdle();
    EXPECT_EQ(s.game->statusGame, Status::Lost);
    EXPECT_EQ(s.Only({"log: level"}), (Lines{"log: level 1 begun", "log: level 1 lost"}));

    // The lost panel's button shows once the panel has arrived, and loads the start scene, which
    // plays the stored level again once the load that brought it has ended.
    s.Step(60 * 2 + 10);
    sg::GameObject* button = s.scene->Find("ResultLost/Content/BG/Button");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->activeSelf());
    const Vector2 at{540, 960 - 450 + 160};
    s.pointer.Press(at);
    s.pointer.Release(at);
    s.pointer.Idle(2);
    s.RunUntilPointerIdle();
    ASSERT_TRUE(s.StepUntil(
        [&] { return s.engine.activeScene() && s.engine.activeScene()->name() == "Level1"; }, 60 * 6));
}

}  // namespace
}  // namespace sg::test
