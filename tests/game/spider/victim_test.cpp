#include <gtest/gtest.h>

#include "foundation/elements/abstract_element.h"
#include "spider_fixture.h"

namespace sg::test {
namespace {

Fly* FlyOf(Foundation::AbstractElement* e) {
    return e->gameObject()->GetComponent<Fly>();
}

// The catch trace: a web laid by a swipe holds a fly that flies into it; jumping back through
// the fly catches it and shows the zone; walking into the zone places the fly, grows the part,
// and the grown tree wins the level.
TEST(Victims, ACaughtFlyCarriedIntoTheZoneGrowsTheTreeAndWins) {
    WaitingTree t;
    SpiderLevel l({3, false, [&t](SpiderLevel& level) { t.Build(level); }});
    l.Branch("home", {0, 0, 0}, {12, 2});
    l.Branch("above", {0, 4.5f, 0}, {12, 1});
    l.flightPath->points = {{-3, 2, 0}, {20, 2, 0}};
    l.Step(30);
    sg::LogCapture log;

    l.Swipe({0, 250});
    ASSERT_TRUE(l.jump()->IsJumping);
    l.Step(60);
    ASSERT_FALSE(l.jump()->IsJumping);
    ASSERT_EQ(l.webs->WebList().size(), 1u);
    EXPECT_EQ(l.gameManager->statusGame, GameManager::StatusGame::Game);

    // The fly crosses the strand at x = 0, halts just behind it and hangs there.
    l.spawner->Spawn(ConfigElement::TypeElement::Fly);
    ASSERT_EQ(l.spawner->SpawnedFlyingObjects().size(), 1u);
    Fly* fly = FlyOf(l.spawner->SpawnedFlyingObjects()[0].get());
    l.Step(90);
    ASSERT_EQ(fly->HoldingWebs.size(), 1u);
    const float hangX = fly->mesh11->transform()->position().x;
    EXPECT_GT(hangX, 0.0f);
    EXPECT_LT(hangX, 1.0f);
    EXPECT_FALSE(t.zone->activeSelf());

    // Jumping back down through the hanging fly takes it.
    l.Swipe({0, -250});
    ASSERT_TRUE(l.jump()->IsJumping);
    for (int i = 0; i < 60 && !l.spider->plVictimHolder->IsCarringVictim(); ++i) l.Step();
    ASSERT_TRUE(l.spider->plVictimHolder->IsCarringVictim());
    EXPECT_TRUE(fly->IsCatched);
    EXPECT_EQ(fly->transform()->parent(), l.spider->plVictimHolder->_victimHolderPoint.get());
    EXPECT_TRUE(t.zone->activeSelf());
    l.Step(60);
    ASSERT_FALSE(l.jump()->IsJumping);
    EXPECT_LT(l.position().y, 1.0f);

    // Walk right into the zone.
    l.Stick({0.6f, 0});
    for (int i = 0; i < 240 && l.spider->plVictimHolder->IsCarringVictim(); ++i) l.Step();
    EXPECT_FALSE(l.spider->plVictimHolder->IsCarringVictim());
    EXPECT_FALSE(t.zone->activeSelf());
    EXPECT_TRUE(t.waiting->IsActive);
    EXPECT_TRUE(l.spawner->SpawnedFlyingObjects().empty());
    EXPECT_FALSE(fly->gameObject()->activeSelf());
    EXPECT_EQ(l.gameManager->statusGame, GameManager::StatusGame::Win);
    l.Lift();

    // The level's events, in order, each once.
    std::vector<std::string> events;
    for (const auto& line : log.lines)
        for (const char* e : {"Web laid", "Fly caught"})
            if (line.text.rfind(e, 0) == 0) events.push_back(e);
    EXPECT_EQ(events, (std::vector<std::string>{"Web laid", "Web laid", "Fly caught"}));
}

class Holding : public ::testing::Test {
protected:
    WaitingTree t;
    SpiderLevel l{{3, false, [this](SpiderLevel& level) { t.Build(level); }}};
    PL_VictimHolder* holder() { return l.spider->plVictimHolder.get(); }
    FlyingObject* Spawn(ConfigElement::TypeElement type) {
        l.spawner->Spawn(type);
        return l.spawner->SpawnedFlyingObjects().back()->gameObject()->GetComponent<FlyingObject>();
    }
    void SetUp() override {
        l.Branch("home", {0, 0, 0}, {12, 2});
        l.flightPath->points = {{-20, 10, 0}, {20, 10, 0}};
        l.Step();
        l.gameManager->GameBegin();
    }
};

// A fly still flying is caught too: it stops, its follower, collider and highlight go off, it
// hangs at the holding point; placing it switches them back on and returns it to its pool.
TEST_F(Holding, AFlyingFlyIsTakenCarriedAndPlaced) {
    auto* fly = static_cast<Fly*>(Spawn(ConfigElement::TypeElement::Fly));
    l.Step(5);
    ASSERT_GT(fly->Speed, 0.0f);
    holder()->HoldVictim(fly);
    EXPECT_TRUE(holder()->IsCarringVictim());
    EXPECT_TRUE(fly->IsCatched);
    EXPECT_FALSE(fly->gameObject()->GetComponent<sg::PathFollower>()->enabled());
    EXPECT_FALSE(fly->mesh11->GetComponent<sg::SphereCollider>()->enabled());
    EXPECT_FALSE(
        fly->gameObject()->GetComponent<sg::Outline>()->enabled());  // Stop lit it; taken, it goes off
    EXPECT_EQ(fly->mesh11->transform()->localPosition(), Vector3{});
    EXPECT_EQ(fly->transform()->position(), holder()->_victimHolderPoint->position());
    EXPECT_TRUE(t.zone->activeSelf());
    // It travels with the spider.
    l.Place({2, 0, 0});
    l.Step();
    EXPECT_NEAR(fly->transform()->position().x, holder()->_victimHolderPoint->position().x, 1e-4f);

    holder()->PlaceVictim();
    EXPECT_FALSE(holder()->IsCarringVictim());
    EXPECT_FALSE(t.zone->activeSelf());
    EXPECT_TRUE(fly->gameObject()->GetComponent<sg::PathFollower>()->enabled());
    EXPECT_TRUE(fly->mesh11->GetComponent<sg::SphereCollider>()->enabled());
    EXPECT_EQ(fly->transform()->parent(), l.catalogue->transform());
    EXPECT_FALSE(fly->gameObject()->activeSelf());
}

TEST_F(Holding, EnemiesAndASecondFlyAreLeftAlone) {
    FlyingObject* enemy = Spawn(ConfigElement::TypeElement::Enemy);
    holder()->HoldVictim(enemy);
    holder()->HoldVictim(nullptr);
    EXPECT_FALSE(holder()->IsCarringVictim());
    EXPECT_FALSE(t.zone->activeSelf());
    EXPECT_GT(enemy->gameObject()->GetComponent<sg::PathFollower>()->followSpeed, 0.0f);

    auto* first = static_cast<Fly*>(Spawn(ConfigElement::TypeElement::Fly));
    auto* second = static_cast<Fly*>(Spawn(ConfigElement::TypeElement::Fly));
    holder()->HoldVictim(first);
    holder()->HoldVictim(second);
    EXPECT_EQ(holder()->Victim(), first);
    EXPECT_FALSE(second->IsCatched);
    EXPECT_TRUE(second->gameObject()->GetComponent<sg::PathFollower>()->enabled());
    EXPECT_GT(second->gameObject()->GetComponent<sg::PathFollower>()->followSpeed, 0.0f);
}

// Touching goes through the spider's trigger: a fly on "FlyingObject" is taken; the same
// creature on another layer is not.
TEST_F(Holding, TheSpidersTriggerTakesOnlyCreaturesOnTheFlyingObjectLayer) {
    auto* fly = static_cast<Fly*>(Spawn(ConfigElement::TypeElement::Fly));
    fly->mesh11->layer = 0;
    l.flightPath->points = {{-5, 0, 0}, {30, 0, 0}};
    fly->_splineFollower->SetPath(l.flightPath);
    l.Step(240);
    EXPECT_FALSE(holder()->IsCarringVictim());

    fly->mesh11->layer = SpiderLevel::kFlying;
    fly->_splineFollower->SetPercent(0);
    l.Step(240);
    EXPECT_TRUE(holder()->IsCarringVictim());
    EXPECT_EQ(holder()->Victim(), fly);
}

TEST_F(Holding, EatingTakesAFlyOutOfPlayAndLeavesEnemiesAlone) {
    sg::LogCapture log;
    FlyingObject* enemy = Spawn(ConfigElement::TypeElement::Enemy);
    FlyingObject* fly = Spawn(ConfigElement::TypeElement::Fly);
    l.spider->plEatVictim->EatVictim(enemy);
    l.spider->plEatVictim->EatVictim(nullptr);
    EXPECT_EQ(l.spawner->SpawnedFlyingObjects().size(), 2u);
    l.spider->plEatVictim->EatVictim(fly);
    ASSERT_EQ(l.spawner->SpawnedFlyingObjects().size(), 1u);
    EXPECT_FALSE(fly->gameObject()->activeSelf());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].text, "Spider ate victim");
}

// A fly caught while it hangs in two webs: both start breaking, and it stays with the spider.
TEST_F(Holding, AFlyTakenFromTwoWebsStaysWithTheSpiderWhenTheyBreak) {
    auto* fly = static_cast<Fly*>(Spawn(ConfigElement::TypeElement::Fly));
    auto* a = l.webs->CreateWeb(ConfigElement::TypeElement::StandartWeb, {0, 0, 0});
    auto* b = l.webs->CreateWeb(ConfigElement::TypeElement::StandartWeb, {0, 0, 0});
    for (auto* e : {a, b}) fly->OnWebEnter(*e->gameObject()->GetComponent<AbstractSpiderWeb>());
    holder()->HoldVictim(fly);
    l.Step(60 * 13);  // level 3: 6 s each, the second after 12 s
    EXPECT_TRUE(l.webs->WebList().empty());
    EXPECT_TRUE(holder()->IsCarringVictim());
    EXPECT_EQ(fly->transform()->parent(), holder()->_victimHolderPoint.get());
    EXPECT_EQ(fly->_splineFollower->followSpeed, 0.0f);
}

}  // namespace
}  // namespace sg::test
