/*
 * Checks how long webs hold, which kind the spider lays, how a web breaks and how it returns to
 * its pool. A web comes from the web service's CreateWeb as a pooled element, and the tests reach
 * its AbstractSpiderWeb component through the game object. BreakWeb only asks for a break: the web
 * goes during a later Step, which fires OnWebDestroy, empties WebList and frees the element for
 * the next CreateWeb. Each test therefore steps the level between asking for a change and checking
 * it.
 */
#include <gtest/gtest.h>

#include "foundation/elements/abstract_element.h"
#include "spider_fixture.h"

namespace sg::test {
namespace {

TEST(Webs, HoldingTimeFollowsTheLevel) {
    // The times don't fall steadily: level 5 holds for 3 s, but level 6 goes back up to 5 s. The
    // pairs 1 and 2, and 30 and 31, pin both sides of a change, and level 0 shares level 1's time.
    const std::pair<int, float> table[] = {{0, 1000}, {1, 1000}, {2, 10}, {3, 6},  {4, 6},  {5, 3},
                                           {6, 5},    {7, 4},    {8, 3},  {30, 3}, {31, 2}, {100, 2}};
    for (auto [level, seconds] : table)
        EXPECT_EQ(SpiderWebManager::HoldingTimeForLevel(level), seconds) << level;
}

// The level number is read from the progress store when the web service is created, and every
// web handed out carries that holding time.
TEST(Webs, EveryWebOfTheLevelHoldsForTheLevelsTime) {
    for (auto [level, seconds] : {std::pair{1, 1000.0f}, std::pair{5, 3.0f}, std::pair{40, 2.0f}}) {
        LevelOptions options;
        options.nLevel = level;
        // The level number has to be in the options before this construction, so each row builds a
        // level of its own.
        SpiderLevel l(options);
        l.Step();
        auto* element = l.webs->CreateWeb(ConfigElement::TypeElement::DoubleWeb, {1, 2, 0});
        auto* web = element->gameObject()->GetComponent<AbstractSpiderWeb>();
        EXPECT_EQ(web->HoldingTime, seconds) << level;
        EXPECT_EQ(web->BeginPoint, (Vector3{1, 2, 0}));
        EXPECT_EQ(web->Web.get(), web);
        EXPECT_EQ(web->AbstractElement.get(), element);
        EXPECT_EQ(element->typeElement, ConfigElement::TypeElement::DoubleWeb);
        EXPECT_EQ(element->transform()->position(), (Vector3{1, 2, 0}));
    }
}

TEST(Webs, TheSpiderLaysItsCurrentKindAndUpgradesAlongItsLadder) {
    using T = ConfigElement::TypeElement;
    struct Case {
        std::vector<T> ladder;
        T current, after;
    };
    const Case cases[] = {
        {{T::StandartWeb, T::DoubleWeb, T::TripleWeb}, T::StandartWeb, T::DoubleWeb},
        {{T::StandartWeb, T::DoubleWeb, T::TripleWeb}, T::DoubleWeb, T::TripleWeb},
        {{T::StandartWeb, T::DoubleWeb, T::TripleWeb}, T::TripleWeb, T::TripleWeb},  // last rung
        {{T::DoubleWeb, T::TripleWeb}, T::StandartWeb, T::DoubleWeb},                // not on it
        {{}, T::DoubleWeb, T::DoubleWeb},                                            // empty
    };
    for (const Case& c : cases) {
        PL_Data data;
        data._availableWebtypes = c.ladder;
        data.CurrentWeb = c.current;
        data.UpgradeWeb();
        EXPECT_EQ(data.CurrentWeb, c.after) << ConfigElement::NameOf(c.current);
    }

    SpiderLevel l;
    l.Branch("home", {0, 0, 0}, {2, 2});
    l.Branch("right", {4.05f, 0, 0}, {0.1f, 4}, false);
    l.Step();
    // No Step follows the swipe below, so the web must be laid within the FingerSwipe call itself,
    // already of the upgraded kind.
    l.data()->UpgradeWeb();
    l.data()->UpgradeWeb();
    l.aim()->FingerSwipe({1, 0, 0});
    ASSERT_EQ(l.webs->WebList().size(), 1u);
    EXPECT_EQ(l.webs->WebList()[0]->typeElement, ConfigElement::TypeElement::TripleWeb);
}

struct DestroyCounter {
    int calls = 0;
    AbstractSpiderWeb* last = nullptr;
    void OnDestroyed(AbstractSpiderWeb* web) {
        ++calls;
        last = web;
    }
};

// A fly's timer and an enemy passing: the web goes at the earliest time asked, once, and back to
// its pool.
TEST(Webs, TwoBreaksDestroyTheWebOnceAtTheEarliestTime) {
    SpiderLevel l;
    l.Step();
    auto* element = l.webs->CreateWeb(ConfigElement::TypeElement::StandartWeb, {0, 0, 0});
    auto* web = element->gameObject()->GetComponent<AbstractSpiderWeb>();
    DestroyCounter counter;
    web->OnWebDestroy.Add<&DestroyCounter::OnDestroyed>(&counter);
    sg::LogCapture log;
    // At 60 frames a second, 55 frames are about 0.92 s, so the web still stands; 10 more make
    // 1.08 s, past the shorter request. The 180 after that run beyond the 3 s of the first
    // request, which must not fire a second time.
    web->BreakWeb(3.0f);
    web->BreakWeb(1.0f);
    l.Step(55);
    EXPECT_EQ(counter.calls, 0);
    EXPECT_TRUE(element->gameObject()->activeSelf());
    l.Step(10);
    EXPECT_EQ(counter.calls, 1);
    EXPECT_EQ(counter.last, web);
    EXPECT_FALSE(element->gameObject()->activeSelf());
    EXPECT_TRUE(element->IsFree());
    EXPECT_TRUE(l.webs->WebList().empty());
    l.Step(180);
    EXPECT_EQ(counter.calls, 1);

    // An enemy's break (no delay) goes within the frame.
    auto* second = l.webs->CreateWeb(ConfigElement::TypeElement::StandartWeb, {0, 0, 0});
    second->gameObject()->GetComponent<AbstractSpiderWeb>()->BreakWeb(4.0f);
    second->gameObject()->GetComponent<AbstractSpiderWeb>()->BreakWeb(0);
    l.Step();
    EXPECT_FALSE(second->gameObject()->activeSelf());
    std::vector<std::string> broken;
    for (const auto& line : log.lines)
        if (line.text.rfind("Web broken", 0) == 0) broken.push_back(line.text);
    // The logged reason follows the delay that won: 1 s reads as holding a fly, 0 as an enemy,
    // even though a 4 s break was already pending on the second web.
    EXPECT_EQ(broken, (std::vector<std::string>{"Web broken: StandartWeb, after holding a fly",
                                                "Web broken: StandartWeb, by an enemy"}));
}

// A web taken from the pool again starts clean: handlers of its last use are gone and a growth
// cut short by a break does not go on.
TEST(Webs, AWebFromThePoolStartsClean) {
    SpiderLevel l;
    l.Step();
    auto* element = l.webs->CreateWeb(ConfigElement::TypeElement::StandartWeb, {0, 0, 0});
    auto* web = element->gameObject()->GetComponent<AbstractSpiderWeb>();
    DestroyCounter stale;
    web->OnWebDestroy.Add<&DestroyCounter::OnDestroyed>(&stale);
    // Half a second of stepping leaves this growth towards 10 unfinished when the break comes.
    web->ChangeEndPoint(10.0f, 5.0f);
    l.Step(30);
    web->BreakWeb(0);
    l.Step();
    ASSERT_EQ(stale.calls, 1);

    auto* again = l.webs->CreateWeb(ConfigElement::TypeElement::StandartWeb, {3, 0, 0});
    // The checks below go on using the old web pointer, which is only meaningful if the pool hands
    // back the same element.
    ASSERT_EQ(again, element);  // last returned, first reused
    EXPECT_TRUE(web->OnWebDestroy.Empty());
    web->ChangeEndPoint(Vector3{3, 2, 0}, 5.0f);
    l.Step(60);
    // The length is carried by the z scale: from (3, 0, 0) to (3, 2, 0) is 2. A leftover growth
    // towards 10 would push it off that value.
    EXPECT_NEAR(element->transform()->localScale().z, 2.0f, 1e-4f);
    web->BreakWeb(0);
    l.Step();
    EXPECT_EQ(stale.calls, 1);
}

}  // namespace
}  // namespace sg::test
