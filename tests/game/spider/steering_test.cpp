#include <gtest/gtest.h>

#include "spider_fixture.h"

namespace sg::test {
namespace {

// A horizontal branch 10 long and 0.6 wide around the origin; the spider in its middle.
struct Branch {
    SpiderLevel level;
    Branch() {
        level.Branch("branch", {0, 0, 0}, {10, 0.6f});
        level.Step();  // first frame: walking and turning ramp up
    }
};

TEST(Steering, TheJoystickWalksTheSpiderAlongTheBranchAndTheRailsHoldItOn) {
    Branch b;
    SpiderLevel& l = b.level;
    l.Step(30);  // the 0.5 s ramps are over
    EXPECT_FLOAT_EQ(l.move()->nowSpeed, 2.5f);

    // Push right at half deflection (no rim): 1 s of walking at 2.5 units per second.
    l.Stick({0.5f, 0});
    const float x0 = l.position().x;
    l.Step(60);
    EXPECT_NEAR(l.position().x - x0, 2.5f, 0.3f);
    EXPECT_NEAR(l.position().y, 0.0f, 0.05f);
    EXPECT_FALSE(l.control()->isDirZero);
    EXPECT_TRUE(l.animator->GetBool("isMoving"));
    // The body faces the way it walks, its back toward -Z.
    EXPECT_NEAR(l.man->transform()->forward().x, 1.0f, 1e-3f);
    EXPECT_NEAR(l.man->transform()->up().z, -1.0f, 1e-3f);

    // Drag straight up, across the branch, for a second: the rail stops the spider at the edge.
    l.pointer.Drag({SpiderLevel::kCentre.x + 0.5f * SpiderLevel::kRadius, SpiderLevel::kCentre.y},
                   {SpiderLevel::kCentre.x, SpiderLevel::kCentre.y + 0.5f * SpiderLevel::kRadius}, 3);
    l.RunUntilPointerIdle();
    l.Step(60);
    EXPECT_NEAR(l.control()->nowDir.y, 1.0f, 1e-5f);
    EXPECT_LT(l.position().y, 0.3f);
    EXPECT_GT(l.position().y, 0.0f);
    EXPECT_NEAR(l.position().z, 0.0f, 1e-4f);

    // Released: the spider stops.
    l.Lift();
    l.Step(20);
    EXPECT_TRUE(l.control()->isDirZero);
    EXPECT_LT(l.spider->pl_Mesh->rigidBody->velocity().magnitude(), 1e-4f);
    EXPECT_FALSE(l.animator->GetBool("isMoving"));
}

// The steering vector moves toward the target in a straight line at 4 per second: a full
// direction from standstill in 0.25 s; a reversal passes through short vectors, slowing the
// spider without stopping it.
TEST(Steering, TurnsAndReversalsPassThroughShortVectors) {
    Branch b;
    SpiderLevel& l = b.level;
    PL_Control* c = l.control();
    c->Do(Vector2{0.5f, 0});
    EXPECT_TRUE(c->IsChangeDir());
    EXPECT_EQ(c->NeedDir().x, 1.0f);
    l.Step(15);  // 0.25 s
    EXPECT_NEAR(c->nowDir.x, 1.0f, 1e-5f);
    EXPECT_FALSE(c->IsChangeDir());
    EXPECT_FALSE(c->isDirZero);

    c->Do(Vector2{-0.5f, 0});
    bool sawShort = false;
    for (int i = 0; i < 30; ++i) {
        l.Step();
        EXPECT_FALSE(c->isDirZero) << "frame " << i;
        if (c->nowDir.magnitude() < 0.2f) sawShort = true;
    }
    EXPECT_TRUE(sawShort);
    EXPECT_NEAR(c->nowDir.x, -1.0f, 1e-5f);

    // Release: the target is zero, and standing is reached with it.
    c->Do(Vector2{0, 0});
    l.Step(15);
    EXPECT_TRUE(c->isDirZero);
    EXPECT_EQ(c->nowDir.x, 0.0f);
}

// Joystick events that repeat the target at the rim are ignored (no second aim), a new
// direction at the rim aims again; events while jumping are ignored, the release included.
TEST(Steering, RepeatedRimEventsAndEventsDuringAJumpAreIgnored) {
    Branch b;
    SpiderLevel& l = b.level;
    // The branch ends at x = 5: at x = 4.9 nothing lies 0.35 ahead, so a rim push aims (and
    // misses: the aim sets the landing point to the origin).
    l.Place({4.9f, 0, 0});
    l.Step();
    const Vector3 marker{7, 7, 7};
    l.aim()->JumpDestination = marker;
    l.control()->Do(Vector2{1, 0});
    EXPECT_EQ(l.aim()->JumpDestination, Vector3{});
    l.aim()->JumpDestination = marker;
    l.control()->Do(Vector2{1, 0});
    EXPECT_EQ(l.aim()->JumpDestination, marker);
    l.control()->Do(Vector2{0.98f, 0.2f});
    EXPECT_EQ(l.aim()->JumpDestination, Vector3{});
    // Half way along the branch the probe finds the branch ahead: no aim.
    l.Place({0, 0, 0});
    l.Step();
    l.aim()->JumpDestination = marker;
    l.control()->Do(Vector2{-1, 0});
    EXPECT_EQ(l.aim()->JumpDestination, marker);

    l.jump()->IsJumping = true;
    l.control()->Do(Vector2{0, 0});
    EXPECT_EQ(l.control()->NeedDir().x, -1.0f);
}

// Walking and turning ramp up over 0.5 s from the spider's first frame: short of full speed just
// before, at it just after.
TEST(Steering, TheStartUpRampsTakeHalfASecond) {
    Branch b;  // its first frame has run
    SpiderLevel& l = b.level;
    auto* tern = l.man->GetComponent<PL_ManTern>();
    ASSERT_NE(tern, nullptr);
    l.Step(27);  // 0.45 s
    EXPECT_GT(l.move()->nowSpeed, 1.0f);
    EXPECT_LT(l.move()->nowSpeed, 2.5f - 1e-3f);
    EXPECT_GT(tern->nowSpeedRot, 100.0f);
    EXPECT_LT(tern->nowSpeedRot, 300.0f - 0.1f);
    l.Step(6);  // 0.55 s
    EXPECT_FLOAT_EQ(l.move()->nowSpeed, 2.5f);
    EXPECT_FLOAT_EQ(tern->nowSpeedRot, 300.0f);
}

// A joystick event aims only from a deflection of 0.95: at a branch's end (nothing ahead) 0.94
// leaves the aim alone, 0.95 and more aim.
TEST(Steering, TheRimTestBeginsAtNinetyFivePercentOfTheRadius) {
    for (const auto& [deflection, aims] : {std::pair{0.94f, false}, std::pair{0.95f, true}, std::pair{1.0f, true}}) {
        SCOPED_TRACE(deflection);
        Branch b;
        SpiderLevel& l = b.level;
        l.Place({4.9f, 0, 0});
        l.Step();
        const Vector3 marker{7, 7, 7};
        l.aim()->JumpDestination = marker;
        l.control()->Do(Vector2{deflection, 0});
        EXPECT_EQ(l.aim()->JumpDestination != marker, aims);
    }
}

// The rim aims only where nothing of the tree lies 0.35 ahead: the branch ends at x = 5, so from
// 4.6 the probe (at 4.95) still finds it and from 4.7 (at 5.05) it does not.
TEST(Steering, TheRimAimsOnlyWhereTheTreeEndsWithinThirtyFiveHundredthsAhead) {
    for (const auto& [x, aims] : {std::pair{4.6f, false}, std::pair{4.7f, true}}) {
        SCOPED_TRACE(x);
        Branch b;
        SpiderLevel& l = b.level;
        l.Place({x, 0, 0});
        l.Step();
        const Vector3 marker{7, 7, 7};
        l.aim()->JumpDestination = marker;
        l.control()->Do(Vector2{1, 0});
        EXPECT_EQ(l.aim()->JumpDestination != marker, aims);
    }
}

TEST(Steering, StopSpiderZeroesTheVectorButKeepsTheTarget) {
    Branch b;
    PL_Control* c = b.level.control();
    c->Do(Vector2{0, 0.4f});
    b.level.Step(5);
    c->StopSpider();
    EXPECT_TRUE(c->isDirZero);
    EXPECT_EQ(c->nowDir.y, 0.0f);
    EXPECT_EQ(c->NeedDir().y, 1.0f);
    EXPECT_TRUE(c->IsChangeDir());
    b.level.Step(15);
    EXPECT_NEAR(c->nowDir.y, 1.0f, 1e-5f);
}

// The idle trigger is drawn every 6 s after the first 5 s, and only while standing.
TEST(Steering, TheIdleTriggerIsNeverSetWhileWalking) {
    Branch b;
    SpiderLevel& l = b.level;
    Foundation::Rand::Seed(7);
    l.Stick({0.3f, 0});
    for (int i = 0; i < 60 * 65; ++i) {
        // Walk back and forth inside the branch.
        if (i % 120 == 0) l.control()->Do(Vector2{(i / 120) % 2 ? -0.3f : 0.3f, 0});
        l.Step();
    }
    EXPECT_EQ(l.animator->TriggerCount("isIdle"), 0);

    SpiderLevel standing;
    standing.Branch("branch", {0, 0, 0}, {10, 0.6f});
    standing.Step(60 * 65);
    EXPECT_GT(standing.animator->TriggerCount("isIdle"), 0);
    EXPECT_LE(standing.animator->TriggerCount("isIdle"), 11);
}

// The draws come 5 s after the first frame and every 6 s after that: every idle trigger of a
// standing spider falls on one of those times.
TEST(Steering, IdleTriggersFallOnTheDrawTimes) {
    Foundation::Rand::Seed(3);
    SpiderLevel l;
    l.Branch("branch", {0, 0, 0}, {10, 0.6f});
    l.Step();  // the first frame schedules the draws
    int last = 0, seen = 0;
    for (int frame = 1; frame <= 60 * 80; ++frame) {
        l.Step();
        const int n = l.animator->TriggerCount("isIdle");
        if (n == last) continue;
        last = n;
        ++seen;
        const int sinceFirst = frame - 5 * 60;
        EXPECT_GE(sinceFirst, -1) << "frame " << frame;
        const int offset = ((sinceFirst % 360) + 360) % 360;
        EXPECT_TRUE(offset <= 1 || offset >= 359) << "frame " << frame;
    }
    EXPECT_GE(seen, 2) << "the seed gives draws that set the trigger";
}

}  // namespace
}  // namespace sg::test

namespace sg::test {
namespace {

// What the tutorials rely on: switched off, the steering, walking and aiming hear nothing (the
// body keeps the velocity last written), while the jump stays subscribed to the aim; switched
// back on, they work again.
TEST(Steering, SwitchedOffPartsFreezeTheSpiderAndComeBackWhenSwitchedOn) {
    SpiderLevel l;
    l.Branch("home", {0, 0, 0}, {10, 2});
    l.Branch("above", {0, 4.5f, 0}, {10, 1});
    l.Step(30);
    for (sg::Component* c : std::initializer_list<sg::Component*>{l.move(), l.control(), l.aim(), l.jump()})
        c->SetEnabled(false);
    l.Stick({0.5f, 0});
    l.Step(30);
    l.Lift();
    EXPECT_TRUE(l.control()->isDirZero);
    EXPECT_NEAR(l.position().x, 0.0f, 1e-4f);
    l.Swipe({0, 250});
    EXPECT_FALSE(l.jump()->IsJumping);
    EXPECT_TRUE(l.webs->WebList().empty());

    // The aim asked directly still starts the jump: the jump's handler outlives its disabling.
    l.aim()->FingerSwipe({0, 1, 0});
    EXPECT_TRUE(l.jump()->IsJumping);
    l.Step(60);

    for (sg::Component* c : std::initializer_list<sg::Component*>{l.move(), l.control(), l.aim(), l.jump()})
        c->SetEnabled(true);
    const float x0 = l.position().x;
    l.Stick({0.5f, 0});
    l.Step(30);
    EXPECT_GT(l.position().x - x0, 0.5f);
}

}  // namespace
}  // namespace sg::test
