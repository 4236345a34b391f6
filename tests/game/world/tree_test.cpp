// The tree: which growth zones are shown, flower time, growing a part, the win when the last part
// has grown, the spider base's zone beside the tree's.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/world/spider_base.h"
#include "game/world/tree_manager.h"
#include "game/world/tree_part.h"
#include "game/world/trigger_zone_script.h"
#include "world_fixture.h"

namespace sg::test {
namespace {

using silkgrove::TreeManager;
using silkgrove::TreePart;

// Root (grown) with the children [A, F (a flower), B]; B has a child C.
class TreeTest : public ::testing::Test {
protected:
    // Declared before the scene, which is given its path: members are destroyed in reverse order,
    // so the scene goes before the directory does.
    sg::test::TempDir dir;
    std::unique_ptr<WorldScene> s = std::make_unique<WorldScene>(dir.Path());
    TreeManager* tree = nullptr;
    TreePart *root = nullptr, *a = nullptr, *f = nullptr, *b = nullptr, *c = nullptr;
    silkgrove::SpiderBase* base = nullptr;

    // Builds the whole tree, and the base if asked, in one construction batch. Flags, child lists
    // and colliders are filled in before Finish; then a frame runs and the game begins, so each
    // test starts from a running game.
    void Build(bool withBase) {
        sg::Engine::Construction batch(s->engine);
        sg::Scene& scene = *s->engine.activeScene();
        tree = scene.CreateGameObject("Tree")->AddComponent<TreeManager>();
        root = Part(tree->transform(), "Root", false, true);
        a = Part(root->transform(), "A", false, false);
        f = Part(root->transform(), "F", true, false);
        b = Part(root->transform(), "B", false, false);
        c = Part(b->transform(), "C", false, false);
        // F stands between A and B on purpose. With the flower last, a walk that stops at it and a
        // walk that only skips it would show the same zones.
        root->_childrenParts = {a, f, b};
        b->_childrenParts = {c};
        if (withBase) {
            sg::GameObject* go = scene.CreateGameObject("Base");
            base = go->AddComponent<silkgrove::SpiderBase>();
            sg::GameObject* zone = scene.CreateGameObject("Zone", go->transform());
            // The base's zone starts hidden, so a test that finds it active knows the tree's call
            // switched it on.
            zone->SetActive(false);
            base->_triggerCollider = zone;
        }
        batch.Finish();
        s->Frame();
        s->game->GameBegin();
    }
    // Makes one part with a mesh, a zone and an obstacle as child objects. The caller links it
    // into its parent's _childrenParts afterwards, because the transform parent alone does not
    // fill that list.
    TreePart* Part(sg::Transform* parent, const char* name, bool flower, bool grown) {
        sg::Scene& scene = *s->engine.activeScene();
        sg::GameObject* go = scene.CreateGameObject(name, parent);
        auto* part = go->AddComponent<TreePart>();
        part->IsFlower = flower;
        part->_treeMesh = scene.CreateGameObject("Mesh", go->transform());
        part->_triggerCollider = scene.CreateGameObject("Zone", go->transform());
        part->_blockingCollider = scene.CreateGameObject("Obstacle", go->transform());
        // Grown is expressed only through the mesh being active; IsActive is not set here. The
        // obstacle is the opposite of the mesh, and the zone starts off for grown and ungrown
        // parts alike.
        part->_treeMesh->SetActive(grown);
        part->_triggerCollider->SetActive(false);
        part->_blockingCollider->SetActive(!grown);
        return part;
    }
    static bool Zone(const TreePart* p) { return p->_triggerCollider->activeSelf(); }
};

TEST_F(TreeTest, BeforeFlowerTimeAFlowerChildStopsTheWalkOverItsLaterSiblings) {
    Build(false);
    // Five parts are Root, A, F, B and C. The current list holds only Root, the one part built
    // with its mesh on.
    EXPECT_EQ(tree->_treeParts.size(), 5u);
    ASSERT_EQ(tree->_currentTreeParts.size(), 1u);
    tree->ShowPossibleTriggerZone();
    EXPECT_FALSE(tree->isFlowerTime);
    EXPECT_TRUE(Zone(a));
    EXPECT_FALSE(Zone(f));
    EXPECT_FALSE(Zone(b)) << "after the flower, B is not considered";
    EXPECT_FALSE(Zone(c)) << "C is a child of an ungrown part";
    // Hiding has to reach all four ungrown parts, including those whose zones were never shown.
    tree->HidePossibleTriggerZone();
    for (TreePart* p : {a, f, b, c}) EXPECT_FALSE(Zone(p)) << p->gameObject()->name;
}

TEST_F(TreeTest, GrowingAPartSwitchesItsMeshOnAndItsZoneAndObstacleOff) {
    Build(false);
    // Started after Build, so that the message looked for comes from the growth below.
    sg::LogCapture log;
    tree->AddTreePart(a);
    EXPECT_TRUE(a->IsActive);
    EXPECT_TRUE(a->_treeMesh->activeSelf());
    EXPECT_FALSE(Zone(a));
    EXPECT_FALSE(a->_blockingCollider->activeSelf());
    EXPECT_TRUE(log.Contains(sg::LogLevel::Info, "Tree part grown: A"));
    // Two of the five parts are grown now, so the game has to go on.
    EXPECT_EQ(s->game->statusGame, Status::Game);
}

TEST_F(TreeTest, FlowerTimeBeginsAtTheCatchAfterTheLastBranchAndTheLastPartWins) {
    Build(false);
    // C comes after its parent B. Afterwards four of the five parts are grown and only the flower
    // F is left.
    for (TreePart* p : {a, b, c}) tree->AddTreePart(p);
    EXPECT_FALSE(tree->isFlowerTime) << "not at the moment the last branch grows";
    EXPECT_EQ(s->game->statusGame, Status::Game);
    // The flag changes in this call, not in AddTreePart: it was still false just above with the
    // same parts grown. A change that moves the switch to the moment of growth breaks the earlier
    // expectation.
    tree->ShowPossibleTriggerZone();
    EXPECT_TRUE(tree->isFlowerTime);
    EXPECT_TRUE(Zone(f));
    tree->HidePossibleTriggerZone();
    EXPECT_FALSE(Zone(f));

    // F is the fifth of five parts, so this growth ends the game with a win.
    tree->AddTreePart(f);
    EXPECT_EQ(s->game->statusGame, Status::Win);
    EXPECT_EQ(s->Level(), 2) << "the win moved the stored level on";
}

// Every grown part with children offers their zones, a part with a single child too; hiding takes
// every one of them away again; each growth is counted among all the parts, flowers included.
TEST_F(TreeTest, ZonesOfEveryGrownPartComeAndGoAndEachGrowthIsCounted) {
    Build(false);
    sg::LogCapture log;
    tree->AddTreePart(b);
    // Root was built grown and counts as the first, so B is the second of five even though it is
    // the first part added here.
    EXPECT_TRUE(log.Contains(sg::LogLevel::Info, "Tree part grown: B (2 of 5)"));
    tree->ShowPossibleTriggerZone();
    EXPECT_TRUE(Zone(a));
    EXPECT_TRUE(Zone(c)) << "B is grown: its only child shows";
    // A and C are still ungrown, so flower time has not come and F stays hidden. B's own zone
    // stays off for another reason: B has already grown.
    EXPECT_FALSE(Zone(f));
    EXPECT_FALSE(Zone(b));
    tree->HidePossibleTriggerZone();
    for (TreePart* p : {a, f, b, c}) EXPECT_FALSE(Zone(p)) << p->gameObject()->name;

    // A grows last of the branches, which makes it number four and leaves only F for the next call
    // to show.
    tree->AddTreePart(c);
    tree->AddTreePart(a);
    EXPECT_TRUE(log.Contains(sg::LogLevel::Info, "Tree part grown: C (3 of 5)"));
    EXPECT_TRUE(log.Contains(sg::LogLevel::Info, "Tree part grown: A (4 of 5)"));
    tree->ShowPossibleTriggerZone();
    EXPECT_TRUE(Zone(f));
    // F grows while its zone is still shown, with no hide call in between. Its message begins with
    // "Flower grown" instead of "Tree part grown", but it shares the same count.
    tree->AddTreePart(f);
    EXPECT_TRUE(log.Contains(sg::LogLevel::Info, "Flower grown: F (5 of 5)"));
}

TEST_F(TreeTest, TheSpiderBasesZoneIsShownAndHiddenWithTheTreesZones) {
    Build(true);
    // Build never hands the base to the tree, so this checks that the tree has found it by itself.
    EXPECT_EQ(tree->_spiderBase.get(), base);
    tree->ShowPossibleTriggerZone();
    EXPECT_TRUE(base->_triggerCollider->activeSelf());
    EXPECT_TRUE(Zone(a));
    tree->HidePossibleTriggerZone();
    EXPECT_FALSE(base->_triggerCollider->activeSelf());
}

}  // namespace
}  // namespace sg::test

namespace sg::test {
namespace {

// The shipped tree templates: a grown trunk with a branch and a flower, and the spider base.
TEST(ShippedTree, TheTemplatesGrowIntoAWinningTree) {
    sg::test::TempDir dir;
    WorldScene s(dir.Path());
    sg::TemplateStore store(s.engine, WorldScene::ContentDir(),
                            sg::ProjectSettings::Load(WorldScene::ContentDir() / "project.json"));
    sg::GameObject* level = nullptr;
    TreeManager* tree = nullptr;
    {
        // The batch has a scope of its own and is finished before the templates are instantiated
        // below.
        sg::Engine::Construction batch(s.engine);
        level = s.engine.activeScene()->CreateGameObject("Level");
        level->SetActive(false);  // the tree wakes once its parts are in
        tree = level->AddComponent<TreeManager>();
        batch.Finish();
    }
    // Copies a template under the level object and returns the TreePart found on the copy's own
    // top object.
    auto place = [&](const char* name) {
        return s.engine.Instantiate(*store.Get(name), level->transform())->GetComponent<TreePart>();
    };
    TreePart* trunk = place("tree_branch_grown");
    TreePart* branch = place("tree_branch");
    TreePart* flower = place("flower");
    sg::GameObject* base = s.engine.Instantiate(*store.Get("spider_base"), level->transform());
    // The copies come from separate templates, so the trunk's children are linked by hand. This
    // has to precede SetActive, which wakes the tree, so that it finds the list complete.
    trunk->_childrenParts = {branch, flower};
    level->SetActive(true);
    s.Frame();
    s.game->GameBegin();

    // Three parts are trunk, branch and flower; the base is not counted among them. Only the trunk
    // is grown and current.
    ASSERT_EQ(tree->_treeParts.size(), 3u);
    EXPECT_EQ(tree->_currentTreeParts.size(), 1u);
    EXPECT_TRUE(trunk->IsActive);
    EXPECT_FALSE(branch->IsActive);
    EXPECT_TRUE(branch->_blockingCollider->activeSelf());
    auto* baseZone = base->GetComponent<silkgrove::SpiderBase>()->_triggerCollider.get();
    EXPECT_TRUE(baseZone->GetComponent<silkgrove::TriggerZoneScript>()->isSpiderBaseTrigger);

    // The branch is the only ungrown part that is not a flower, so its zone shows while the
    // flower's waits.
    tree->ShowPossibleTriggerZone();
    EXPECT_TRUE(branch->_triggerCollider->activeSelf());
    EXPECT_FALSE(flower->_triggerCollider->activeSelf());
    EXPECT_TRUE(baseZone->activeSelf());
    // A zone wakes when it is first shown and finds its part and the spider's layer.
    auto* zone = branch->_triggerCollider->GetComponent<silkgrove::TriggerZoneScript>();
    // An ASSERT, because the next lines dereference the zone.
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->_currentTreePart.get(), branch);
    EXPECT_EQ(zone->_playerMask, 9);
    tree->HidePossibleTriggerZone();
    // Two of three parts are grown after this and only the flower remains, so the next show call
    // offers it.
    tree->AddTreePart(branch);
    EXPECT_TRUE(branch->_treeMesh->activeSelf());
    EXPECT_FALSE(branch->_blockingCollider->activeSelf());
    tree->ShowPossibleTriggerZone();
    EXPECT_TRUE(flower->_triggerCollider->activeSelf());
    tree->HidePossibleTriggerZone();
    tree->AddTreePart(flower);
    EXPECT_EQ(s.game->statusGame, Status::Win);
}

}  // namespace
}  // namespace sg::test
