// Both level tutorials to their end, in the sandbox, through the pointer.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/box_collider.h"
#include "engine/ui/image.h"
#include "foundation/data/data_main_manager.h"
#include "foundation/hand/hand_infinity.h"
#include "foundation/hand/hand_joystick.h"
#include "foundation/hand/hand_manager.h"
#include "foundation/hand/hand_ping_pong.h"
#include "game/spider/pl_control.h"
#include "game/spider/pl_move.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/tutorial/tutorial_manager2.h"
#include "tests/support/sandbox.h"

namespace sg::test {
namespace {

using Status = silkgrove::GameManager::StatusGame;
using Foundation::DataMainPeremen;
using nlohmann::json;

json Point(const char* name, float x, float y) {
    return {{"name", name},
            {"components", {{{"type", "Transform"}, {"fields", {{"localPosition", {x, y, 0}}}}}}}};
}

// Frames stepped until `done` holds (0 when it holds at once), or -1 after `limit` frames.
template <class F>
int FramesUntil(Sandbox& s, F done, int limit) {
    for (int i = 0; i <= limit; ++i) {
        if (done()) return i;
        s.Step();
    }
    return -1;
}

int Stored(Sandbox& s, DataMainPeremen key) {
    return s.engine.FindObjectOfType<Foundation::DataMainManager>()->GetDataMainInt(key, -99);
}

// The walking tutorial: walk to x = 3 on the home branch, then swipe.
void AddWalkingTutorial(json& doc) {
    json& objects = doc["objects"];
    objects.push_back(Point("WalkHere", 3, 0));
    objects.push_back(Point("SwipeHere", 3, 3));
    objects.push_back(
        {{"name", "TutorialHand"},
         {"components", {{{"type", "MeshFilter"}, {"fields", {{"mesh", "primitive:Sphere"}}}}}}});
    objects.push_back({{"name", "Tutorial"},
                       {"components",
                        {{{"type", "TutorialManager"},
                          {"fields",
                           {{"_hand", "TutorialHand"},
                            {"_showMovementPoint", "WalkHere"},
                            {"_showSwipePoint", "SwipeHere"},
                            {"_tutorialDelayTime", 1.0}}}}}}});
}

TEST(WalkingTutorial, TakesTheLevelOverThenWinsItAtTheJump) {
    Sandbox s(&AddWalkingTutorial);
    auto* tutorial = s.engine.FindObjectOfType<silkgrove::TutorialManager>();
    ASSERT_NE(tutorial, nullptr);
    sg::GameObject* hand = tutorial->_hand.get();
    s.Step(2);
    EXPECT_FALSE(hand->activeSelf());
    s.Tap();
    EXPECT_EQ(s.game->statusGame, Status::Game);
    s.engine.SetTimeScale(0.5f);  // the first hint's delay is real time
    s.Step(55);
    EXPECT_EQ(s.game->statusGame, Status::Game);
    ASSERT_GE(FramesUntil(s, [&] { return s.game->statusGame == Status::tutorial; }, 10), 0);
    EXPECT_TRUE(hand->activeSelf());
    s.engine.SetTimeScale(1);
    // the hand takes its 2 s to reach the point
    const int arrived = FramesUntil(
        s, [&] { return (hand->transform()->position() - sg::Vector3(3, 0, 0)).magnitude() < 1e-4f; }, 180);
    EXPECT_GE(arrived, 118);
    EXPECT_LE(arrived, 121);

    // In the tutorial status nothing is spawned, however long the spider takes.
    s.Step(60 * 5);
    EXPECT_TRUE(s.spawner->SpawnedFlyingObjects().empty());
    EXPECT_NEAR(hand->transform()->position().x, 3.0f, 1e-3f);  // the hand waits at the point

    s.Stick({0.6f, 0});
    // near the point the hand rises half a unit over 1 s, then goes to the swipe point over 1 s
    auto frame = [&] { return s.engine.time().frameCount; };
    ASSERT_GE(FramesUntil(s, [&] { return hand->transform()->position().y > 1e-5f; }, 60 * 5), 0);
    const auto rose = frame();
    EXPECT_LT(std::abs(s.SpiderAt().x - 3.0f), 0.6f) << "within the walk point's reach";
    ASSERT_TRUE(s.StepUntil([&] { return s.SpiderAt().x > 2.7f; }, 60 * 5));
    s.Lift();
    s.Step(static_cast<int>(rose + 59 - frame()));
    EXPECT_NEAR(hand->transform()->position().y, 0.5f, 0.1f) << "the top of the rise";
    EXPECT_NEAR(hand->transform()->position().x, 3.0f, 1e-3f);
    ASSERT_GE(FramesUntil(
                  s, [&] { return (hand->transform()->position() - sg::Vector3(3, 3, 0)).magnitude() < 1e-3f; }, 180),
              0);
    EXPECT_NEAR(static_cast<double>(frame() - rose), 120.0, 3.0) << "at the swipe point 2 s after the rise began";
    EXPECT_GT(hand->transform()->position().y, 0.4f);
    EXPECT_EQ(s.game->statusGame, Status::tutorial);

    s.Swipe({0, 250});
    ASSERT_TRUE(s.Jumping());
    // won as the jump starts, not when it lands
    EXPECT_EQ(s.game->statusGame, Status::Win);
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_EQ(Stored(s, DataMainPeremen::tutorialWasShown), 1);
    EXPECT_EQ(Stored(s, DataMainPeremen::tutorialSceneIndex), s.scene->buildIndex());
}

// A branch the spider stands on or jumps at, as the sandbox builds them: a box on "Tree" behind
// the spider's plane.
json Surface(const char* name, float x, float y, float w, float h) {
    return {{"name", name},
            {"layer", "Tree"},
            {"components",
             {{{"type", "Transform"}, {"fields", {{"localPosition", {x, y, 0}}}}},
              {{"type", "BoxCollider"}, {"fields", {{"center", {0, 0, 0.575}}, {"size", {w, h, 0.65}}}}}}}};
}

// The whole-loop tutorial, where swipes aim sideways only: on the home branch a swipe right to a
// block, the fly it spawns falls into that web on a path from above, a swipe left back through it
// to a wall, a walk left along the home branch. The spawner's own rhythm waits far beyond the test.
void AddLoopTutorial(json& doc) {
    json& objects = doc["objects"];
    for (json& o : objects) {
        const std::string name = o.value("name", "");
        if (name == "Level")
            for (json& c : o["components"])
                if (c["type"] == "FlyingObjectManager") c["fields"]["_spawnDelayTime"] = 1000.0;
        if (name == "Tree")  // the grown parts stand aside, out of the sideways casts
            for (json& part : o["children"])
                if (part["name"] == "Trunk" || part["name"] == "Bough")
                    part["components"][0]["fields"]["localPosition"] = {-6, part["name"] == "Trunk" ? 20 : 25,
                                                                        0.575};
        if (name == "FlightPaths")
            o["children"] = {{{"name", "Down"},
                              {"components",
                               {{{"type", "SplinePath"},
                                 {"fields", {{"type", "Linear"}, {"points", {{2, 8, 0}, {2, -20, 0}}}}}}}}}};
    }
    objects.push_back(Surface("Post", 5, 0, 2, 4));
    objects.push_back(Surface("WallLeft", -0.55f, 0, 0.1f, 4));
    objects.push_back(Point("Swipe1", 3.8f, 0));
    objects.push_back(Point("Swipe2", 0.5f, 0));
    objects.push_back(Point("MoveHere", -4, 0));
    objects.push_back({{"name", "Blocker"},
                       {"components",
                        {{{"type", "Transform"}, {"fields", {{"localPosition", {30, 30, 0}}}}},
                         {{"type", "BoxCollider"}}}}});
    objects.push_back({{"name", "Tutorial"},
                       {"components",
                        {{{"type", "TutorialManager2"},
                          {"fields",
                           {{"_blockingCollider", "Blocker"},
                            {"_swipe_1_Pos", "Swipe1"},
                            {"_swipe_2_Pos", "Swipe2"},
                            {"_movePos", "MoveHere"}}}}}}});
}

TEST(LoopTutorial, WalksThePlayerThroughSwipeCatchAndWalkToItsEnd) {
    Sandbox s(&AddLoopTutorial);
    auto* hand = s.engine.FindObjectOfType<Foundation::HandManager>();
    auto* blocker = s.engine.activeScene()->Find("Blocker")->GetComponent<sg::BoxCollider>();
    silkgrove::PL_Main* spider = s.spider;
    s.Step(1);
    EXPECT_FALSE(spider->pl_Move->enabled());
    EXPECT_FALSE(spider->pl_Control->enabled());
    EXPECT_FALSE(blocker->enabled());

    // begins by itself once the opening hints are up, without a touch
    const int begun = FramesUntil(s, [&] { return s.game->statusGame == Status::Game; }, 8);
    ASSERT_GE(begun, 0);
    EXPECT_FALSE(hand->Infinity()->isShow);
    EXPECT_FALSE(hand->Joystick()->isShow);  // hidden by the first step
    EXPECT_TRUE(hand->PingPong()->isWork);   // the first swipe hint
    EXPECT_FALSE(spider->pl_CheckJump->enabled());

    // 1.5 s of game time: aiming comes back, walking does not
    const int aiming = FramesUntil(s, [&] { return spider->pl_CheckJump->enabled(); }, 120);
    EXPECT_GE(aiming, 89);
    EXPECT_LE(aiming, 91);
    s.Step(2);
    EXPECT_TRUE(spider->pl_CheckJump->enabled());
    EXPECT_TRUE(spider->pl_Control->enabled());
    EXPECT_FALSE(spider->pl_Move->enabled());
    EXPECT_TRUE(hand->Joystick()->isShow);

    s.Swipe({250, 0});
    ASSERT_TRUE(s.StepUntil([&] { return !s.Jumping(); }, 120));
    s.Step(3);
    EXPECT_GT(s.SpiderAt().x, 3.0f) << ::testing::PrintToString(s.journal);
    EXPECT_FALSE(spider->pl_CheckJump->enabled());
    EXPECT_FALSE(hand->PingPong()->isWork);
    ASSERT_EQ(s.spawner->SpawnedFlyingObjects().size(), 1u);  // the watched fly

    // the fly flies into the web: the second hint, then the controls for the second swipe
    ASSERT_TRUE(s.StepUntil([&] { return s.StuckFly() != nullptr; }, 60 * 12));
    silkgrove::Fly* watched = s.StuckFly();
    EXPECT_FALSE(spider->pl_CheckJump->enabled());
    const int second = FramesUntil(s, [&] { return spider->pl_CheckJump->enabled(); }, 120);
    EXPECT_GE(second, 88) << "the second hint's 1.5 s";
    EXPECT_LE(second, 92);
    // the first swipe's point moves to where the spider stands, keeping its own z
    const sg::Vector3 swipe1 = s.engine.activeScene()->Find("Swipe1")->transform()->position();
    EXPECT_NEAR(swipe1.x, s.SpiderAt().x, 1e-3f);
    EXPECT_NEAR(swipe1.y, s.SpiderAt().y, 1e-3f);
    EXPECT_EQ(swipe1.z, 0.0f);
    s.Step(10);
    EXPECT_TRUE(spider->pl_CheckJump->enabled());
    s.Swipe({-250, 0});
    ASSERT_TRUE(s.StepUntil([&] { return s.Carrying(); }, 120)) << ::testing::PrintToString(s.journal);
    s.Step(2);
    EXPECT_TRUE(blocker->enabled());
    EXPECT_FALSE(spider->pl_CheckJump->enabled());
    EXPECT_EQ(watched->OnCatched.Count(), 0u) << "the carried fly is no longer watched";
    // 0.5 s, then the walking hint for 1.5 s
    const int walking = FramesUntil(s, [&] { return spider->pl_Move->enabled(); }, 60 * 3);
    EXPECT_GE(walking, 2 * 60 - 2 - 2) << "counted from two frames after the catch";
    EXPECT_LE(walking, 2 * 60 - 2 + 2);
    // the walking hint's legs last 2 s: 1.8 s in, the hand is still drawn on its way out
    s.Step(18);
    EXPECT_TRUE(hand->PingPong()->isWork);
    EXPECT_TRUE(hand->handStatic->gameObject()->GetComponent<sg::Image>()->enabled());
    ASSERT_TRUE(s.StepUntil([&] { return !s.Jumping(); }, 120));
    s.Step(10);
    EXPECT_TRUE(spider->pl_Move->enabled());
    EXPECT_FALSE(spider->pl_CheckJump->enabled());
    EXPECT_EQ(Stored(s, DataMainPeremen::tutorialWasShown), 0);
    s.Stick({-0.6f, 0});
    ASSERT_TRUE(s.StepUntil([&] { return Stored(s, DataMainPeremen::tutorialWasShown) == 1; }, 60 * 8));
    s.Lift();
    EXPECT_LT(s.SpiderAt().x, -2.9f);
    EXPECT_EQ(Stored(s, DataMainPeremen::tutorialSceneIndex), s.scene->buildIndex());
    EXPECT_EQ(s.game->statusGame, Status::Game);  // the level goes on by its rules
}

}  // namespace
}  // namespace sg::test
