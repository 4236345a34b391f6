// The growth zones with the spider's own victim holder: the zones are shown only while it carries a
// fly, walking into one places the fly and grows the part, walking in empty-handed or from another
// layer does nothing, and the spider base's zone upgrades the web instead.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/spider/pl_data.h"
#include "game/spider/pl_main.h"
#include "game/spider/pl_victim_holder.h"
#include "game/world/spider_base.h"
#include "game/world/tree_manager.h"
#include "game/world/tree_part.h"
#include "game/world/trigger_zone_script.h"
#include "world_fixture.h"

namespace sg::test {
namespace {

using silkgrove::Fly;
using silkgrove::TreePart;

// The layer number the spider object is put on. The tree test expects a zone's _playerMask to be
// this same 9, so the two have to change together.
inline constexpr int kPlayerLayer = 9;

class ZoneTest : public ::testing::Test {
protected:
    sg::test::TempDir dir;
    std::unique_ptr<WorldScene> s = std::make_unique<WorldScene>(dir.Path());
    silkgrove::TreeManager* tree = nullptr;
    TreePart *root = nullptr, *a = nullptr, *b = nullptr;
    silkgrove::SpiderBase* base = nullptr;
    sg::GameObject* spider = nullptr;
    silkgrove::PL_VictimHolder* holder = nullptr;
    silkgrove::PL_Data* data = nullptr;

    // Root (grown) with two branches, A with its zone at (0, 10), B at (10, 10); the spider base's
    // zone at (-10, 10); the spider far away at (0, -20).
    void SetUp() override {
        // Parts, zones and spider are created in one batch, and their references are assigned
        // before Finish.
        sg::Engine::Construction batch(s->engine);
        sg::Scene& scene = *s->engine.activeScene();
        tree = scene.CreateGameObject("Tree")->AddComponent<silkgrove::TreeManager>();
        root = Part("Root", true, {0, 0, 0});
        a = Part("A", false, {0, 10, 0});
        b = Part("B", false, {10, 10, 0});
        root->_childrenParts = {a, b};
        sg::GameObject* baseObject = scene.CreateGameObject("Base");
        base = baseObject->AddComponent<silkgrove::SpiderBase>();
        base->_triggerCollider = Zone(baseObject->transform(), {-10, 10, 0});
        // Zone() makes the same trigger for parts and base; this flag alone marks the one that
        // upgrades the web.
        base->_triggerCollider->GetComponent<silkgrove::TriggerZoneScript>()->isSpiderBaseTrigger = true;

        spider = scene.CreateGameObject("Spider");
        spider->layer = kPlayerLayer;
        spider->transform()->SetPosition({0, -20, 0});
        // Kinematic, since the tests move the spider by setting its position and no force should
        // carry it off.
        spider->AddComponent<sg::Rigidbody>()->isKinematic = true;
        spider->AddComponent<sg::SphereCollider>()->radius = 0.5f;
        spider->AddComponent<silkgrove::PL_Main>();
        holder = spider->AddComponent<silkgrove::PL_VictimHolder>();
        holder->_victimHolderPoint = scene.CreateGameObject("Holder", spider->transform())->transform();
        data = spider->AddComponent<silkgrove::PL_Data>();
        // Two entries in order: an upgrade leads to the second, and a further one has nowhere to
        // go.
        data->_availableWebtypes = {Type::StandartWeb, Type::DoubleWeb};
        batch.Finish();
        s->Frame();
        s->game->GameBegin();
    }
    // Makes a part under the tree with a mesh and a zone, but no obstacle and no flower flag. The
    // zone has its own position, so parts can share a place while their zones lie apart.
    TreePart* Part(const char* name, bool grown, sg::Vector3 zoneAt) {
        sg::Scene& scene = *s->engine.activeScene();
        sg::GameObject* go = scene.CreateGameObject(name, tree->transform());
        auto* part = go->AddComponent<TreePart>();
        part->_treeMesh = scene.CreateGameObject("Mesh", go->transform());
        part->_treeMesh->SetActive(grown);
        part->_triggerCollider = Zone(go->transform(), zoneAt);
        return part;
    }
    sg::GameObject* Zone(sg::Transform* parent, sg::Vector3 at) {
        sg::GameObject* zone = s->engine.activeScene()->CreateGameObject("Zone", parent);
        zone->transform()->SetPosition(at);
        auto* box = zone->AddComponent<sg::BoxCollider>();
        box->isTrigger = true;
        // Two units on a side: A's zone at (0, 10) covers x from -1 to 1 and y from 9 to 11. A
        // spider of radius 0.5 at its centre is well inside, and neighbouring zones 10 units apart
        // do not touch.
        box->size = {2, 2, 2};
        zone->AddComponent<silkgrove::TriggerZoneScript>();
        zone->SetActive(false);
        return zone;
    }
    // Skips flight and web: it spawns a fly and hands it straight to the holder. The newest fly is
    // taken from the back of the spawned list, which works since the fixture's spawner lists only
    // Type::Fly.
    Fly* Catch() {
        s->spawner->SpawnFly();
        Fly* fly = WorldScene::Of<Fly>(s->spawner->SpawnedFlyingObjects().back().get());
        holder->HoldVictim(fly);
        return fly;
    }
    // Jumps to the place without crossing anything between, then runs three frames so that physics
    // can notice the overlap and the zone can react.
    void WalkTo(sg::Vector3 at) {
        spider->transform()->SetPosition(at);
        s->Frames(3);
    }
    static bool Shown(const sg::Ref<sg::GameObject>& zone) { return zone->activeSelf(); }
};

TEST_F(ZoneTest, ZonesAreShownOnlyWhileTheSpiderCarriesAFly) {
    EXPECT_FALSE(Shown(a->_triggerCollider));
    Fly* fly = Catch();
    // Everything below depends on the fly being held, so the test stops here if it is not.
    ASSERT_TRUE(holder->IsCarringVictim());
    EXPECT_TRUE(fly->IsCatched);
    EXPECT_TRUE(Shown(a->_triggerCollider));
    EXPECT_TRUE(Shown(b->_triggerCollider));
    EXPECT_TRUE(Shown(base->_triggerCollider));

    sg::LogCapture log;
    WalkTo({0, 10, 0});
    EXPECT_FALSE(holder->IsCarringVictim());
    EXPECT_TRUE(a->IsActive) << "A grew";
    // B's zone was shown as well, but the spider never entered it: one fly grows one part.
    EXPECT_FALSE(b->IsActive);
    EXPECT_FALSE(Shown(b->_triggerCollider)) << "every zone is hidden again";
    EXPECT_FALSE(Shown(base->_triggerCollider));
    EXPECT_TRUE(s->spawner->SpawnedFlyingObjects().empty()) << "the fly went back to its pool";
    EXPECT_FALSE(fly->gameObject()->activeSelf());
    EXPECT_TRUE(log.Contains(sg::LogLevel::Info, "Tree part grown: A"));
}

TEST_F(ZoneTest, AZoneIgnoresTheSpiderEmptyHandedAndOtherLayers) {
    tree->ShowPossibleTriggerZone();  // shown without a victim
    // B's zone is active and the spider is on the right layer, so only the missing fly can keep B
    // from growing.
    WalkTo({10, 10, 0});
    EXPECT_FALSE(b->IsActive);

    Catch();
    // The fly was caught while the spider stood in B's zone. It walks out first, so that the next
    // entry is a fresh one made with the layer changed.
    WalkTo({0, -20, 0});
    spider->layer = 0;  // not the spider's layer
    WalkTo({10, 10, 0});
    EXPECT_FALSE(b->IsActive);
    // The fly is still held, so the refused entry has not used it up.
    EXPECT_TRUE(holder->IsCarringVictim());
}

TEST_F(ZoneTest, TheSpiderBaseUpgradesTheWebOncePerVictimUpToTheLastType) {
    // The first round goes from StandartWeb to DoubleWeb; the second starts at the last type and
    // stays there. Even then the message is logged and the fly is used up, so each round needs a
    // new catch.
    for (Type expected : {Type::DoubleWeb, Type::DoubleWeb}) {
        Catch();
        sg::LogCapture log;
        WalkTo({-10, 10, 0});
        EXPECT_TRUE(log.Contains(sg::LogLevel::Info, "Spider improoved"));
        EXPECT_EQ(data->CurrentWeb, expected);
        EXPECT_FALSE(holder->IsCarringVictim());
        // Leaving the zone lets the next round enter it again.
        WalkTo({0, -20, 0});
    }
    // Flies given to the base grow no part and do not end the game.
    EXPECT_FALSE(a->IsActive);
    EXPECT_FALSE(b->IsActive);
    EXPECT_EQ(s->game->statusGame, Status::Game);
}

}  // namespace
}  // namespace sg::test
