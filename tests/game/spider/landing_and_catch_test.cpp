// What a player meets after a jump and around a catch: a short jump that must not leave the
// spider walking with no finger down, a fly taken in the moment between leaving a web and
// halting behind it, a web that breaks in that moment, and a web asked to break again and again.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "foundation/elements/abstract_element.h"
#include "spider_fixture.h"

namespace sg::test {
namespace {

// A jump shorter than the steering's ramp (0.25 s): the swipe's stick direction is still being
// approached when the spider lands. With the finger up it stands; with the finger held at the
// rim (a rim jump) it walks on toward the stick.
TEST(Landing, AShortSwipeJumpLeavesTheSpiderStandingWithNoFingerDown) {
    SpiderLevel l;
    l.Branch("home", {0, 0, 0}, {10, 0.5f});
    l.Branch("above", {0, 1.0f, 0}, {10, 0.5f});  // its lower face at y = 0.75
    l.Step(30);
    l.Swipe({0, 250});
    ASSERT_TRUE(l.jump()->IsJumping);
    int frames = 0;
    while (l.jump()->IsJumping && frames < 60) {
        l.Step();
        ++frames;
    }
    ASSERT_LT(frames, 15) << "the jump is meant to be shorter than the steering's ramp";
    const Vector3 landed = l.position();
    EXPECT_NEAR(landed.y, 0.9f, 0.05f);
    l.Step(60);
    EXPECT_TRUE(l.control()->isDirZero);
    EXPECT_FALSE(l.control()->IsChangeDir());
    EXPECT_EQ(l.control()->NeedDir(), Vector2{});
    EXPECT_LT(Vector3::Distance(l.position(), landed), 0.01f) << "the spider walked on with no finger down";
}

TEST(Landing, AShortRimJumpWithTheFingerHeldWalksOnTowardTheStick) {
    SpiderLevel l;
    l.Branch("home", {0, 0, 0}, {4, 1});          // ends at x = 2
    l.Branch("next", {2.8f, 0, 0}, {0.5f, 4});    // its near face at x = 2.55
    l.Place({1.8f, 0, 0});
    l.Step(30);
    l.Stick({1.2f, 0});
    l.pointer.Hold({SpiderLevel::kCentre.x + 1.2f * SpiderLevel::kRadius, SpiderLevel::kCentre.y + 8});
    l.RunUntilPointerIdle();
    ASSERT_TRUE(l.jump()->IsJumping);
    for (int i = 0; i < 60 && l.jump()->IsJumping; ++i) l.Step();
    ASSERT_FALSE(l.jump()->IsJumping);
    const float landedX = l.position().x;
    l.Step(20);
    EXPECT_GT(l.position().x, landedX + 0.1f) << "the held stick no longer steers after landing";
    l.Lift();
}

// A branch hit closer than the strand's forward offset (0.15): the strand has no length, never a
// negative one (a web turned inside out behind the spider).
TEST(Landing, AJumpAtABranchCloserThanTheStrandsOffsetLaysAStrandOfNoLength) {
    SpiderLevel l;
    l.Branch("home", {-1, 0, 0}, {2.1f, 1}, false);  // the spider stands near its right end
    l.Branch("near", {0.6f, 0, 0}, {1, 1}, false);   // its face 0.1 ahead of the spider
    l.Step(30);
    l.Swipe({250, 0});
    ASSERT_TRUE(l.jump()->IsJumping);
    ASSERT_LT(l.aim()->WebLength, PL_CheckJump::JumpForwardOffset);
    l.Step(30);
    ASSERT_EQ(l.webs->WebList().size(), 1u);
    EXPECT_GE(l.webs->WebList()[0]->transform()->localScale().z, 0.0f);
}

// A fly stuck in a web of `l`, the web laid at x = 0 across its flight along y = -50 (far below
// the tree): it has entered and left the strand, and its "Stop" is due 0.12 s later.
struct PassedWeb {
    Fly* fly = nullptr;
    AbstractSpiderWeb* web = nullptr;

    explicit PassedWeb(SpiderLevel& l) {
        l.Step();
        l.spawner->Spawn(ConfigElement::TypeElement::Fly);
        fly = l.spawner->SpawnedFlyingObjects().back()->gameObject()->GetComponent<Fly>();
        auto* element = l.webs->CreateWeb(ConfigElement::TypeElement::StandartWeb, {0, -45, 0});
        web = element->gameObject()->GetComponent<AbstractSpiderWeb>();
        l.Step(3);
        fly->OnWebEnter(*web);
        fly->OnWebExit(*web);
    }
};

TEST(CarriedFly, TakenBeforeItHaltsStaysDarkOnTheSpidersHolder) {
    SpiderLevel l({1});
    PassedWeb passed(l);
    Fly* fly = passed.fly;
    l.Step(2);
    l.spider->plVictimHolder->HoldVictim(fly);
    ASSERT_TRUE(l.spider->plVictimHolder->IsCarringVictim());
    EXPECT_FALSE(fly->_highlightEffect->enabled());
    l.Step(30);  // past the 0.12 s of the stop asked for when it left the web
    EXPECT_FALSE(fly->_highlightEffect->enabled()) << "a carried fly lit up again";
    EXPECT_EQ(fly->mesh11->transform()->localPosition(), Vector3{}) << "its mesh jumped to the web's depth";
    EXPECT_EQ(fly->transform()->parent(), l.spider->plVictimHolder->_victimHolderPoint.get());
    // The web it hung in still breaks on the holding time (the spider's catch asked it to).
    EXPECT_EQ(l.webs->WebList().size(), 1u);
}

TEST(StuckFly, AWebBrokenBeforeTheFlyHaltsLetsItFlyOn) {
    SpiderLevel l;
    PassedWeb passed(l);
    Fly* fly = passed.fly;
    passed.web->BreakWeb(0);  // an enemy, in the 0.12 s between leaving the strand and halting
    l.Step(2);
    ASSERT_TRUE(l.webs->WebList().empty());
    EXPECT_TRUE(fly->HoldingWebs.empty());
    l.Step(30);
    EXPECT_TRUE(fly->_splineFollower->follow) << "the fly halted with no web holding it";
    EXPECT_EQ(fly->_splineFollower->followSpeed, fly->Speed);
    EXPECT_FALSE(fly->_highlightEffect->enabled());
    const float x = fly->transform()->position().x;
    l.Step(30);
    EXPECT_GT(fly->transform()->position().x, x + 0.5f);
}

// Every stop of a fly asks its webs again with running totals that only grow (1000, 2000, 4000 s
// on level 1): the web keeps one pending break, at the earliest time asked, and an earlier ask
// moves it.
TEST(WebBreak, AWebKeepsOnePendingBreakAtTheEarliestTimeAsked) {
    SpiderLevel l({1});
    l.Step();
    auto* element = l.webs->CreateWeb(ConfigElement::TypeElement::StandartWeb, {0, -45, 0});
    auto* web = element->gameObject()->GetComponent<AbstractSpiderWeb>();
    const std::size_t before = l.engine.InvokeCount();
    for (float seconds : {1000.0f, 2000.0f, 4000.0f, 8000.0f}) web->BreakWeb(seconds);
    EXPECT_EQ(l.engine.InvokeCount(), before + 1) << "each ask scheduled an invoke of its own";
    web->BreakWeb(0.5f);
    EXPECT_EQ(l.engine.InvokeCount(), before + 1);
    web->BreakWeb(3.0f);
    l.Step(27);
    EXPECT_EQ(l.webs->WebList().size(), 1u);
    l.Step(6);
    EXPECT_TRUE(l.webs->WebList().empty()) << "the earliest time asked (0.5 s) did not win";
    EXPECT_EQ(l.engine.InvokeCount(), before);
}

// A fly stuck in three webs of 2 s each breaks them 2, 4 and 6 s after its stop, also when it
// is stopped again (a second pass asks every web once more with the grown totals).
TEST(WebBreak, RepeatedStopsKeepTheFirstStopsSchedule) {
    SpiderLevel l({3});
    l.Step();
    l.spawner->Spawn(ConfigElement::TypeElement::Fly);
    Fly* fly = l.spawner->SpawnedFlyingObjects().back()->gameObject()->GetComponent<Fly>();
    std::vector<AbstractSpiderWeb*> webs;
    for (float x : {-2.0f, 0.0f, 2.0f}) {
        auto* e = l.webs->CreateWeb(ConfigElement::TypeElement::StandartWeb, {x, -45, 0});
        webs.push_back(e->gameObject()->GetComponent<AbstractSpiderWeb>());
        webs.back()->HoldingTime = 2;
        fly->OnWebEnter(*webs.back());
    }
    fly->Stop();
    l.Step(30);
    fly->Stop();
    fly->Stop();
    auto standing = [&] { return l.webs->WebList().size(); };
    l.Step(60 + 27);  // 1.95 s after the first stop
    EXPECT_EQ(standing(), 3u);
    l.Step(6);
    EXPECT_EQ(standing(), 2u);
    l.Step(114);  // 3.95 s
    EXPECT_EQ(standing(), 2u);
    l.Step(6);
    EXPECT_EQ(standing(), 1u);
    l.Step(120);  // 6.05 s
    EXPECT_EQ(standing(), 0u);
    EXPECT_TRUE(fly->_splineFollower->follow) << "the fly flies on after its last web";
}

}  // namespace
}  // namespace sg::test
