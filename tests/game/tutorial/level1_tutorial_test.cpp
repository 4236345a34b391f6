// The level-1 tutorial in the shipped Level1 scene, its spawner running, played by a player who
// takes a while over the first swipe: the tutorial follows the fly it spawned, lets go of it, its
// swipe hint stays on the screen, and its hints end with the level.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "foundation/data/data_main_manager.h"
#include "foundation/hand/hand_joystick.h"
#include "foundation/hand/hand_manager.h"
#include "foundation/hand/hand_ping_pong.h"
#include "game/spider/pl_check_jump.h"
#include "game/spider/pl_control.h"
#include "game/spider/pl_move.h"
#include "tests/support/game_scene.h"

namespace sg::test {
namespace {

using Status = silkgrove::GameManager::StatusGame;

// Frames of the next `frames` in which the whole swipe hand is drawn on the screen.
int FramesOnScreen(ShippedLevel& l, Foundation::HandManager& hand, int frames) {
    sg::RectTransform* image = hand.handStatic.get();
    const sg::Canvas* canvas = image->gameObject()->GetComponentInParent<sg::Canvas>(true);
    const Vector2 screen = canvas->pixelSize() / canvas->scaleFactor();
    int seen = 0;
    for (int i = 0; i < frames; ++i) {
        l.Step();
        const sg::Rect r = image->rect();
        const Vector2 p = image->anchoredPosition();
        const bool inside = p.x + r.x >= 0 && p.y + r.y >= 0 && p.x + r.x + r.width <= screen.x &&
                            p.y + r.y + r.height <= screen.y;
        seen += image->gameObject()->activeInHierarchy() &&
                image->gameObject()->GetComponent<sg::Image>()->enabled() && inside;
    }
    return seen;
}

TEST(Level1Tutorial, TheFirstSwipeHintIsOnTheScreenForTheWholeOfEachSwipe) {
    ShippedLevel l(1);
    auto* hand = l.engine.FindObjectOfType<Foundation::HandManager>();
    ASSERT_TRUE(l.StepUntil([&] { return hand->PingPong()->isWork; }, 60));
    // Each swipe of 0.25 s is shown, each way back of 0.25 s is not: 30 of 60 frames.
    EXPECT_GE(FramesOnScreen(l, *hand, 60), 28);
}

TEST(Level1Tutorial, FollowsTheFlyItSpawnedAndItsHintsEndWithTheLevel) {
    ShippedLevel l(1);
    silkgrove::PL_Main* spider = l.spider;
    auto* hand = l.engine.FindObjectOfType<Foundation::HandManager>();
    auto* data = l.engine.FindObjectOfType<Foundation::DataMainManager>();
    ASSERT_TRUE(l.StepUntil([&] { return spider->pl_CheckJump->enabled(); }, 60 * 3));
    // A slow first swipe: the level's spawner has sent flies meanwhile, the first of them already
    // above the strand's height before there is a strand.
    l.Step(60 * 8);
    ASSERT_GE(l.spawner->SpawnedFlyingObjects().size(), 2u);
    auto inPlay = [&] {
        std::vector<silkgrove::Fly*> out;
        for (const auto& e : l.spawner->SpawnedFlyingObjects()) out.push_back(e->gameObject()->GetComponent<silkgrove::Fly>());
        return out;
    };
    const std::vector<silkgrove::Fly*> before = inPlay();

    l.Swipe({300, 0});
    ASSERT_TRUE(l.Jumping());
    ASSERT_TRUE(l.StepUntil([&] { return !l.Jumping(); }, 120));
    // Near the first target the controls go and the tutorial's fly is spawned.
    silkgrove::Fly* watched = nullptr;
    ASSERT_TRUE(l.StepUntil(
        [&] {
            for (silkgrove::Fly* f : inPlay())
                if (std::find(before.begin(), before.end(), f) == before.end()) watched = f;
            return watched != nullptr;
        },
        30));
    EXPECT_FALSE(spider->pl_CheckJump->enabled());
    EXPECT_FALSE(watched->OnCatched.Empty());

    // The moment it flies into the strand the second hint starts and the controls come back.
    ASSERT_TRUE(l.StepUntil([&] { return !watched->HoldingWebs.empty(); }, 60 * 10));
    l.Step(2);
    EXPECT_TRUE(hand->PingPong()->isWork) << "no hint for the fly the tutorial spawned";
    ASSERT_TRUE(l.StepUntil([&] { return spider->pl_CheckJump->enabled(); }, 100));

    // The second swipe, back through the stuck fly, catches it; the tutorial lets go of it.
    l.Swipe({-300, 0});
    ASSERT_TRUE(l.StepUntil([&] { return l.Carrying(); }, 120));
    l.Step(2);
    EXPECT_TRUE(watched->OnCatched.Empty()) << "the tutorial's handler stays on a pooled fly";

    // The walk to the flower wins the level; the hints end with it.
    ASSERT_TRUE(l.StepUntil([&] { return spider->pl_Move->enabled(); }, 60 * 4));
    EXPECT_FALSE(spider->pl_CheckJump->enabled()) << "on the flower's trunk the walking step only walks";
    l.Stick({0, 0.6f});
    ASSERT_TRUE(l.StepUntil([&] { return l.game->statusGame == Status::Win; }, 60 * 10));
    l.Lift();
    l.Step(30);
    EXPECT_FALSE(hand->PingPong()->isWork) << "the swipe hint is drawn over the result screen";
    EXPECT_FALSE(hand->Joystick()->isShow) << "the joystick ring is drawn over the result screen";
    EXPECT_EQ(data->GetDataMainInt(Foundation::DataMainPeremen::tutorialWasShown, 0), 1);
}

// The first jump catches one of the level's own flies on the way: the spider carries a victim on
// the far trunk before the tutorial's fly is even stuck, and the walking step comes at once. It
// lets the spider jump back to the flower's trunk (walking alone never gets there), then only
// walk, and the level is won at the flower.
TEST(Level1Tutorial, ASpiderThatCaughtAFlyOnTheFarTrunkIsLetJumpBackToTheFlower) {
    ShippedLevel l(1);
    silkgrove::PL_Main* spider = l.spider;
    ASSERT_TRUE(l.StepUntil([&] { return spider->pl_CheckJump->enabled(); }, 60 * 3));
    l.Step(60 * 8);
    ASSERT_FALSE(l.spawner->SpawnedFlyingObjects().empty());
    auto* caught = l.spawner->SpawnedFlyingObjects().front()->gameObject()->GetComponent<silkgrove::Fly>();
    ASSERT_NE(caught, nullptr);

    l.Swipe({300, 0});
    ASSERT_TRUE(l.Jumping());
    l.Step(5);
    spider->plVictimHolder->HoldVictim(caught);
    ASSERT_TRUE(l.Carrying());
    ASSERT_TRUE(l.StepUntil([&] { return !l.Jumping(); }, 120));
    const float farSide = l.SpiderAt().x;

    ASSERT_TRUE(l.StepUntil([&] { return spider->pl_Move->enabled(); }, 60 * 15)) << "no walking step";
    EXPECT_TRUE(spider->pl_CheckJump->enabled()) << "cut off from the flower with walking only";
    l.Swipe({-300, 0});
    ASSERT_TRUE(l.Jumping());
    ASSERT_TRUE(l.StepUntil([&] { return !l.Jumping(); }, 120));
    EXPECT_LT(l.SpiderAt().x, farSide - 1) << "the jump went the wrong way";
    l.Step(2);
    EXPECT_FALSE(spider->pl_CheckJump->enabled()) << "back on the flower's trunk the step is walking again";
    EXPECT_TRUE(spider->pl_Move->enabled());

    l.Stick({0, 0.6f});
    EXPECT_TRUE(l.StepUntil([&] { return l.game->statusGame == Status::Win; }, 60 * 10))
        << "the spider never reached the flower";
    l.Lift();
}

}  // namespace
}  // namespace sg::test
