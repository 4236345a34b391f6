// The flying creatures: the spawn rhythm and its status gate, a fly stuck in webs and freed when
// they break, a fly reused from its pool, an enemy breaking a web, the way back to the pool.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "world_fixture.h"

namespace sg::test {
namespace {

using silkgrove::Enemy;
using silkgrove::Fly;

class FlyingObjectsTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the scene goes before the folder it was given.
    // Tests that call Spawn themselves never begin play, so the spawner's own rhythm adds nothing
    // to the list.
    sg::test::TempDir dir;
    std::unique_ptr<WorldScene> s = std::make_unique<WorldScene>(dir.Path());

    std::size_t InPlay() const { return s->spawner->SpawnedFlyingObjects().size(); }
    // Seconds of frames at 60 per second.
    void Play(float seconds) { s->Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    // The deviation stays 0 for the rest of the test, so the mesh flies on the path itself. New
    // creatures are appended, so back() is the one just spawned.
    Fly* SpawnStraightFly() {
        s->spawner->_maxStartPosDeviation = 0;
        s->spawner->SpawnFly();
        return WorldScene::Of<Fly>(s->spawner->SpawnedFlyingObjects().back().get());
    }
    static bool Flying(const Fly& fly) {
        return fly._splineFollower->follow && fly._splineFollower->followSpeed == fly.Speed &&
               !fly._highlightEffect->enabled();
    }
};

TEST_F(FlyingObjectsTest, SpawnsOneSecondAfterPlayBeginsThenEveryThreeOnlyWhileTheStatusIsGame) {
    // At 0.5 a second the 20 units of path take 40 s, longer than the whole test of about 18 s, so
    // no arrival lowers the counts below.
    s->spawner->_speed = 0.5f;  // no creature reaches the path's end meanwhile
    s->Frame();
    Play(2);
    EXPECT_EQ(InPlay(), 0u) << "nothing before play begins";

    s->game->GameBegin();
    Play(0.95f);
    EXPECT_EQ(InPlay(), 0u);
    Play(0.1f);
    EXPECT_EQ(InPlay(), 1u);
    Play(2.9f);  // 3.95 s after the begin
    EXPECT_EQ(InPlay(), 1u);
    Play(0.1f);
    EXPECT_EQ(InPlay(), 2u);

    // 3 s is one full interval, so a spawn falls due in each of the next two windows. The one held
    // back is not made up later: the count goes to 3, not 4.
    s->game->Change_Status(Status::tutorial);
    Play(3);
    EXPECT_EQ(InPlay(), 2u) << "a tutorial holds the spawns back";
    s->game->Change_Status(Status::Game);
    Play(3);
    EXPECT_EQ(InPlay(), 3u);

    s->game->Win();
    const std::size_t atWin = InPlay();
    Play(6);
    EXPECT_LE(InPlay(), atWin) << "nothing is spawned after the level has ended";
}

TEST_F(FlyingObjectsTest, CreaturesThatNeverLeaveStopAtTheCapAndTheNextBeatAfterOneGoesSpawnsAgain) {
    s->spawner->_speed = 0;  // nothing ever reaches the path's end
    s->spawner->_spawnCooldownTime = 0.01f;
    s->spawner->_maxInPlay = 7;
    s->Frame();
    s->game->GameBegin();
    Play(3);
    EXPECT_EQ(InPlay(), 7u);
    s->spawner->Despawn(s->spawner->SpawnedFlyingObjects().front().get());
    EXPECT_EQ(InPlay(), 6u);
    Play(0.1f);
    EXPECT_EQ(InPlay(), 7u);
}

TEST_F(FlyingObjectsTest, EachSpawnOffsetsTheMeshWithinTheDeviationAndStartsAtThePathsStart) {
    // No frame runs after these spawns, so the flies still sit at the path's start. The deviation
    // moves the mesh child, not the object that follows the path.
    for (int i = 0; i < 40; ++i) s->spawner->Spawn(Type::Fly);  // the pool of two grows on demand
    ASSERT_EQ(InPlay(), 40u);
    for (const auto& element : s->spawner->SpawnedFlyingObjects()) {
        Fly* fly = WorldScene::Of<Fly>(element.get());
        const sg::Vector3 offset = fly->mesh11->transform()->localPosition();
        EXPECT_LE(std::abs(offset.x), 2.5f);
        EXPECT_LE(std::abs(offset.y), 2.5f);
        EXPECT_EQ(offset.z, 0.0f);
        EXPECT_LT(sg::Vector3::Distance(fly->transform()->position(), {-10, 0, 0}), 1e-4f);
        EXPECT_EQ(fly->Speed, 3.0f);
        EXPECT_TRUE(Flying(*fly));
    }
}

// With two paths each spawn picks one of them, both are used, and each creature starts at the
// start of the path it follows.
TEST_F(FlyingObjectsTest, SpawnsSpreadOverEveryPathOfTheScene) {
    {
        sg::Engine::Construction batch(s->engine);
        auto* other = s->engine.activeScene()->CreateGameObject("Other")->AddComponent<sg::SplinePath>();
        other->type = sg::SplinePath::Type::Linear;
        other->points = {{5, -8, 0}, {5, 12, 0}};
        batch.Finish();
    }
    s->spawner->SetEnabled(false);  // the paths are gathered when it is enabled
    s->spawner->SetEnabled(true);
    s->spawner->_maxStartPosDeviation = 0;
    int onFirst = 0, onOther = 0;
    for (int i = 0; i < 20; ++i) {
        s->spawner->Spawn(Type::Fly);
        Fly* fly = WorldScene::Of<Fly>(s->spawner->SpawnedFlyingObjects().back().get());
        const sg::Vector3 at = fly->transform()->position();
        if (fly->Path.get() == s->path) {
            ++onFirst;
            EXPECT_LT(sg::Vector3::Distance(at, {-10, 0, 0}), 1e-4f);
        } else {
            ++onOther;
            EXPECT_LT(sg::Vector3::Distance(at, {5, -8, 0}), 1e-4f);
        }
    }
    EXPECT_GT(onFirst, 0);
    EXPECT_GT(onOther, 0);
}

int gCatched = 0;
void CountCatched() {
    ++gCatched;
}

TEST_F(FlyingObjectsTest, AFlyPassingThroughAWebHaltsBehindItAndFliesOnWhenTheWebBreaks) {
    TestWeb* web = s->Web(0);
    web->HoldingTime = 2;
    Fly* fly = SpawnStraightFly();
    // A plain function has no object to count into, so the count is a global and is cleared before
    // subscribing.
    gCatched = 0;
    fly->OnCatched.Add(&CountCatched);

    sg::LogCapture log;
    // In 4.5 s at 3 a second a free fly would cover 13.5 units from x = -10 and be at 3.5, so a
    // stop below 1.2 is the web's doing.
    Play(4.5f);  // through the strand at about 3.4 s
    EXPECT_EQ(gCatched, 1);
    EXPECT_EQ(web->asked, std::vector<float>{2});
    EXPECT_FALSE(fly->_splineFollower->follow);
    EXPECT_TRUE(fly->_highlightEffect->enabled());
    EXPECT_NEAR(fly->mesh11->transform()->position().z, -0.17f, 1e-5f);
    const float stoppedAt = fly->transform()->position().x;
    EXPECT_GT(stoppedAt, 0.3f) << "it halts behind the strand";
    EXPECT_LT(stoppedAt, 1.2f);
    fly->Stop();  // asked again while it hangs (as the spider's catch does): not stuck anew
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                            [](const sg::LogLine& l) { return l.text.rfind("Fly stuck", 0) == 0; }),
              1);
    Play(1);
    EXPECT_EQ(fly->transform()->position().x, stoppedAt) << "held";

    // The test web only notes the delay it was asked for. About 2.1 s have passed since the catch
    // and it still holds, so the test breaks it by hand.
    web->Break();
    EXPECT_TRUE(fly->HoldingWebs.empty());
    EXPECT_TRUE(Flying(*fly));
    EXPECT_EQ(web->OnWebDestroy.Count(), 0u);
    Play(0.5f);
    EXPECT_GT(fly->transform()->position().x, stoppedAt + 1);
}

// The halt behind a strand comes 0.12 s after the fly leaves it (not yet after 7 frames, done
// after 8), on a path off the origin and with a mesh offset: the mesh goes to world z = -0.17
// (not local, the fly's own z is not 0) and keeps its world x and y.
TEST_F(FlyingObjectsTest, AFlyHaltsTwelveHundredthsOfASecondAfterLeavingAWeb) {
    s->path->points = {{-10, 1.5f, 0.4f}, {10, 1.5f, 0.4f}};
    s->spawner->_maxStartPosDeviation = 0.5f;
    s->spawner->SpawnFly();
    Fly* fly = WorldScene::Of<Fly>(s->spawner->SpawnedFlyingObjects().back().get());
    const sg::Vector3 offset = fly->mesh11->transform()->localPosition();
    ASSERT_GT(std::abs(offset.x) + std::abs(offset.y), 0.01f);
    TestWeb* web = s->Web(-3);
    Play(0.5f);  // far from the strand
    fly->OnWebEnter(*web);
    fly->OnWebExit(*web);
    s->Frames(7);  // 0.117 s
    EXPECT_TRUE(Flying(*fly)) << "not yet";
    EXPECT_TRUE(web->asked.empty());
    s->Frames(1);  // 0.133 s
    EXPECT_FALSE(fly->_splineFollower->follow);
    EXPECT_EQ(web->asked, std::vector<float>{web->HoldingTime});
    const sg::Vector3 root = fly->transform()->position();
    EXPECT_NEAR(root.z, 0.4f, 1e-4f);
    const sg::Vector3 mesh = fly->mesh11->transform()->position();
    EXPECT_NEAR(mesh.x, root.x + offset.x, 1e-4f);
    EXPECT_NEAR(mesh.y, root.y + offset.y, 1e-4f);
    EXPECT_NEAR(mesh.z, -0.17f, 1e-5f);
    s->Frames(30);
    EXPECT_EQ(fly->transform()->position(), root) << "held";
}

// Every kind a level's list names shows up in play: the rhythm draws over the whole list, the
// last entry included, and the shipped template of each kind flies.
TEST(ShippedCreatures, EveryKindALevelListsIsSpawnedInPlay) {
    std::set<std::vector<std::string>> lists;
    for (const auto& entry : std::filesystem::directory_iterator(WorldScene::ContentDir() / "scenes")) {
        std::ifstream file(entry.path());
        const nlohmann::json doc = nlohmann::json::parse(file);
        std::vector<const nlohmann::json*> todo{&doc};
        while (!todo.empty()) {
            const nlohmann::json& o = *todo.back();
            todo.pop_back();
            if (o.is_object() && o.value("type", "") == "FlyingObjectManager")
                lists.insert(o.at("fields").at("_flyingObjects").get<std::vector<std::string>>());
            if (o.is_structured())
                for (const auto& child : o) todo.push_back(&child);
        }
    }
    ASSERT_GE(lists.size(), 2u);
    for (const std::vector<std::string>& names : lists) {
        SCOPED_TRACE(::testing::PrintToString(names));
        sg::Random::InitState(3);
        sg::test::TempDir dir;
        WorldScene s(dir.Path(), true);
        std::set<std::string> wanted(names.begin(), names.end()), seen;
        s.spawner->_flyingObjects.clear();
        for (const std::string& n : names) {
            const auto& known = ConfigElement::TypeElementNames();
            auto it =
                std::find_if(known.begin(), known.end(), [&](const sg::EnumName& k) { return n == k.name; });
            ASSERT_NE(it, known.end()) << n;
            s.spawner->_flyingObjects.push_back(static_cast<Type>(it->value));
        }
        s.spawner->_spawnCooldownTime = 0.05f;
        s.spawner->_speed = 0.1f;
        s.Frame();
        s.game->GameBegin();
        for (int frame = 0; frame < 60 * 3 && seen != wanted; ++frame) {
            s.Frame();
            for (const auto& e : s.spawner->SpawnedFlyingObjects()) {
                auto* creature = WorldScene::Of<silkgrove::FlyingObject>(e.get());
                ASSERT_NE(creature, nullptr);
                EXPECT_TRUE(e->gameObject()->activeInHierarchy());
                seen.insert(ConfigElement::NameOf(e->typeElement));
            }
        }
        EXPECT_EQ(seen, wanted);
    }
}

TEST_F(FlyingObjectsTest, WebsHoldingAFlyBreakOneAfterAnotherAndACaughtFlyStaysPut) {
    for (bool caught : {false, true}) {
        SCOPED_TRACE(caught ? "caught" : "free");
        Fly* fly = SpawnStraightFly();
        std::vector<TestWeb*> webs{s->Web(0, "A"), s->Web(0, "B"), s->Web(0, "C")};
        for (TestWeb* w : webs) {
            w->HoldingTime = 2;
            fly->OnWebEnter(*w);
        }
        fly->Stop();
        fly->IsCatched = caught;
        // Stop asks the webs in the order they were entered, each adding its holding time to those
        // before: 2, 2 + 2 = 4, 4 + 2 = 6. So they give way in turn, not all at 2 s.
        EXPECT_EQ(webs[0]->asked, std::vector<float>{2});
        EXPECT_EQ(webs[1]->asked, std::vector<float>{4});
        EXPECT_EQ(webs[2]->asked, std::vector<float>{6});
        webs[0]->Break();
        webs[1]->Break();
        EXPECT_FALSE(fly->_splineFollower->follow) << "one web still holds it";
        webs[2]->Break();
        // The last web to break sets the fly going, but not while IsCatched is set.
        EXPECT_EQ(fly->_splineFollower->follow, !caught);
        EXPECT_TRUE(fly->HoldingWebs.empty());
    }
}

TEST_F(FlyingObjectsTest, AFlyTakenFromItsPoolStartsCleanOfItsLastFlight) {
    Fly* fly = SpawnStraightFly();
    TestWeb* old = s->Web(0, "old");
    fly->OnWebEnter(*old);
    fly->Stop();
    fly->OnWebExit(*old);  // a halt is pending
    fly->IsCatched = true;
    // Despawn has to drop the fly's handler from the web; otherwise the break below would reach a
    // fly already on its next flight.
    s->spawner->Despawn(fly->AbstractElement.get());  // placed by the spider before the web broke
    EXPECT_EQ(InPlay(), 0u);
    EXPECT_EQ(old->OnWebDestroy.Count(), 0u) << "the old web no longer reaches the fly";

    Fly* again = SpawnStraightFly();
    ASSERT_EQ(again, fly) << "last returned, first reused";
    EXPECT_TRUE(fly->HoldingWebs.empty());
    EXPECT_FALSE(fly->IsCatched);
    EXPECT_TRUE(Flying(*fly));
    EXPECT_EQ(fly->_splineFollower->onEndReached.Count(), 1u);
    EXPECT_EQ(fly->_splineFollower->percent(), 0.0);

    old->Break();
    // 0.5 s at 3 a second is 1.5 units, so getting past -9 shows that the pending halt did not
    // fire.
    Play(0.5f);
    EXPECT_TRUE(Flying(*fly)) << "neither the old web nor the old halt acts on the new flight";
    EXPECT_GT(fly->transform()->position().x, -10 + 1);
}

TEST_F(FlyingObjectsTest, AnEnemyBreaksAWebAtOnceAndFliesOn) {
    TestWeb* web = s->Web(0);
    s->spawner->_maxStartPosDeviation = 0;
    s->spawner->Spawn(Type::Enemy);
    auto* enemy = WorldScene::Of<Enemy>(s->spawner->SpawnedFlyingObjects().back().get());
    Play(4.5f);
    // Delay 0 asks for a break at once. The test web only records it, and the enemy still gets to
    // about 3.5.
    EXPECT_EQ(web->asked, std::vector<float>{0});
    EXPECT_GT(enemy->transform()->position().x, 2.5f) << "never stopped";
}

TEST_F(FlyingObjectsTest, ACreatureAtItsPathsEndGoesBackToItsPoolOnce) {
    s->spawner->Spawn(Type::Enemy);
    s->spawner->Spawn(Type::Fly);
    auto* enemy = WorldScene::Of<Enemy>(s->spawner->SpawnedFlyingObjects()[0].get());
    sg::LogCapture log;
    // 20 / 3 is about 6.7 s, so both have arrived. Free counts of 2 match the size of each pool,
    // so neither creature was added twice.
    Play(7.5f);  // 20 units at 3 per second
    EXPECT_EQ(InPlay(), 0u);
    EXPECT_EQ(s->Free(Type::Enemy), 2u);
    EXPECT_EQ(s->Free(Type::Fly), 2u);
    EXPECT_FALSE(enemy->gameObject()->activeSelf());
    EXPECT_EQ(enemy->_splineFollower->onEndReached.Count(), 0u);
    EXPECT_EQ(log.Count(sg::LogLevel::Warning), 0);
}

}  // namespace
}  // namespace sg::test

namespace sg::test {
namespace {

// The shipped templates carry what their triggers need: a fly sticks in a web, an enemy breaks one.
TEST(ShippedCreatures, TheFlyStickAndTheEnemyBreaksAWeb) {
    for (Type type : {Type::Fly, Type::Enemy}) {
        SCOPED_TRACE(ConfigElement::NameOf(type));
        sg::test::TempDir dir;
        // A new scene for each type, so the web's list holds only this creature's request.
        WorldScene s(dir.Path(), true);
        TestWeb* web = s.Web(0);
        web->HoldingTime = 5;
        s.spawner->_maxStartPosDeviation = 0;
        s.spawner->Spawn(type);
        s.Frames(270);
        EXPECT_EQ(web->asked, std::vector<float>{type == Type::Fly ? 5.0f : 0.0f});
        auto* creature =
            WorldScene::Of<silkgrove::FlyingObject>(s.spawner->SpawnedFlyingObjects().at(0).get());
        // After 270 frames, 4.5 s, free flight would reach about 3.5, so the limits 1.5 and 2.5
        // tell held from free with room to spare.
        if (type == Type::Fly) {
            EXPECT_LT(creature->transform()->position().x, 1.5f) << "held behind the strand";
            EXPECT_TRUE(creature->gameObject()->GetComponent<sg::Outline>()->enabled());
        } else {
            EXPECT_GT(creature->transform()->position().x, 2.5f);
        }
    }
}

}  // namespace
}  // namespace sg::test
