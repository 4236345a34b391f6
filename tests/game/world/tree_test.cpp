// The tree: which growth zones are shown, flower time, growing a part, the win when the last part
// has grown, the spider base's zone beside the tree's.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/spider/spider_base.h"
#include "game/world/tree_manager.h"
#include "game/world/tree_part.h"
#include "world_fixture.h"

namespace silkgrove_test {
namespace {

using silkgrove::TreeManager;
using silkgrove::TreePart;

// Root (grown) with the children [A, F (a flower), B]; B has a child C.
class TreeTest : public ::testing::Test {
protected:
    sg::test::TempDir dir;
    std::unique_ptr<WorldScene> s = std::make_unique<WorldScene>(dir.Path());
    TreeManager* tree = nullptr;
    TreePart *root = nullptr, *a = nullptr, *f = nullptr, *b = nullptr, *c = nullptr;
    silkgrove::SpiderBase* base = nullptr;

    void Build(bool withBase) {
        sg::Engine::Construction batch(s->engine);
        sg::Scene& scene = *s->engine.activeScene();
        tree = scene.CreateGameObject("Tree")->AddComponent<TreeManager>();
        root = Part(tree->transform(), "Root", false, true);
        a = Part(root->transform(), "A", false, false);
        f = Part(root->transform(), "F", true, false);
        b = Part(root->transform(), "B", false, false);
        c = Part(b->transform(), "C", false, false);
        root->_childrenParts = {a, f, b};
        b->_childrenParts = {c};
        if (withBase) {
            sg::GameObject* go = scene.CreateGameObject("Base");
            base = go->AddComponent<silkgrove::SpiderBase>();
            sg::GameObject* zone = scene.CreateGameObject("Zone", go->transform());
            zone->SetActive(false);
            base->_triggerCollider = zone;
        }
        batch.Finish();
        s->Frame();
        s->game->GameBegin();
    }
    TreePart* Part(sg::Transform* parent, const char* name, bool flower, bool grown) {
        sg::Scene& scene = *s->engine.activeScene();
        sg::GameObject* go = scene.CreateGameObject(name, parent);
        auto* part = go->AddComponent<TreePart>();
        part->IsFlower = flower;
        part->_treeMesh = scene.CreateGameObject("Mesh", go->transform());
        part->_triggerCollider = scene.CreateGameObject("Zone", go->transform());
        part->_blockingCollider = scene.CreateGameObject("Obstacle", go->transform());
        part->_treeMesh->SetActive(grown);
        part->_triggerCollider->SetActive(false);
        part->_blockingCollider->SetActive(!grown);
        return part;
    }
    static bool Zone(const TreePart* p) { return p->_triggerCollider->activeSelf(); }
};

TEST_F(TreeTest, BeforeFlowerTimeAFlowerChildStopsTheWalkOverItsLaterSiblings) {
    Build(false);
    EXPECT_EQ(tree->_treeParts.size(), 5u);
    ASSERT_EQ(tree->_currentTreeParts.size(), 1u);
    tree->ShowPossibleTriggerZone();
    EXPECT_FALSE(tree->isFlowerTime);
    EXPECT_TRUE(Zone(a));
    EXPECT_FALSE(Zone(f));
    EXPECT_FALSE(Zone(b)) << "after the flower, B is not considered";
    EXPECT_FALSE(Zone(c)) << "C is a child of an ungrown part";
    tree->HidePossibleTriggerZone();
    for (TreePart* p : {a, f, b, c}) EXPECT_FALSE(Zone(p)) << p->gameObject()->name;
}

TEST_F(TreeTest, GrowingAPartSwitchesItsMeshOnAndItsZoneAndObstacleOff) {
    Build(false);
    sg::LogCapture log;
    tree->AddTreePart(a);
    EXPECT_TRUE(a->IsActive);
    EXPECT_TRUE(a->_treeMesh->activeSelf());
    EXPECT_FALSE(Zone(a));
    EXPECT_FALSE(a->_blockingCollider->activeSelf());
    EXPECT_TRUE(log.Contains(sg::LogLevel::Info, "Tree part grown: A"));
    EXPECT_EQ(s->game->statusGame, Status::Game);
}

TEST_F(TreeTest, FlowerTimeBeginsAtTheCatchAfterTheLastBranchAndTheLastPartWins) {
    Build(false);
    for (TreePart* p : {a, b, c}) tree->AddTreePart(p);
    EXPECT_FALSE(tree->isFlowerTime) << "not at the moment the last branch grows";
    EXPECT_EQ(s->game->statusGame, Status::Game);
    tree->ShowPossibleTriggerZone();
    EXPECT_TRUE(tree->isFlowerTime);
    EXPECT_TRUE(Zone(f));
    tree->HidePossibleTriggerZone();
    EXPECT_FALSE(Zone(f));

    tree->AddTreePart(f);
    EXPECT_EQ(s->game->statusGame, Status::Win);
    EXPECT_EQ(s->Level(), 2) << "the win moved the stored level on";
}

TEST_F(TreeTest, TheSpiderBasesZoneIsShownAndHiddenWithTheTreesZones) {
    Build(true);
    EXPECT_EQ(tree->_spiderBase.get(), base);
    tree->ShowPossibleTriggerZone();
    EXPECT_TRUE(base->_triggerCollider->activeSelf());
    EXPECT_TRUE(Zone(a));
    tree->HidePossibleTriggerZone();
    EXPECT_FALSE(base->_triggerCollider->activeSelf());
}

}  // namespace
}  // namespace silkgrove_test
