// A part growing in play: its look grows out from the part's base along its length and comes to
// rest at its authored size, what carries a collider is there at once, leaves burst from it; the
// tree's last part grows quicker and bursts more. The tree tells its observers each part grown
// with the count and the total.
#include "game/world/part_growth.h"

#include <gtest/gtest.h>

#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/particle_system.h"
#include "engine/physics/box_collider.h"
#include "game/world/tree_manager.h"
#include "game/world/tree_part.h"
#include "world_fixture.h"

namespace sg::test {
namespace {

using silkgrove::PartGrowth;
using silkgrove::TreeManager;
using silkgrove::TreePart;

struct Grown : silkgrove::IOnPartGrown, Foundation::IObserverBase {
    std::vector<std::pair<int, int>> counts;
    void Do(TreePart&, int grown, int total) override { counts.emplace_back(grown, total); }
};

class PartGrowthTest : public ::testing::Test {
protected:
    sg::test::TempDir dir;
    std::unique_ptr<WorldScene> s = std::make_unique<WorldScene>(dir.Path());
    TreeManager* tree = nullptr;
    TreePart *a = nullptr, *b = nullptr;

    // A grown root with two waiting children, A and B.
    void SetUp() override {
        sg::Engine::Construction batch(s->engine);
        sg::Scene& scene = *s->engine.activeScene();
        tree = scene.CreateGameObject("Tree")->AddComponent<TreeManager>();
        TreePart* root = Part("Root", true);
        a = Part("A", false);
        b = Part("B", false);
        root->_childrenParts = {a, b};
        batch.Finish();
        s->Frame();
        s->game->GameBegin();
    }
    TreePart* Part(const char* name, bool grown) {
        sg::Scene& scene = *s->engine.activeScene();
        sg::GameObject* go = scene.CreateGameObject(name, tree->transform());
        auto* part = go->AddComponent<TreePart>();
        sg::GameObject* mesh = scene.CreateGameObject("Mesh", go->transform());
        part->_treeMesh = mesh;
        part->_triggerCollider = scene.CreateGameObject("Zone", go->transform());
        part->_triggerCollider->SetActive(false);
        // The look along the part (its centre 2 along, 4 long), leaves off to its side, and what
        // the spider stands on.
        Child(mesh, "Look", {2, 0, 0.5f}, {4, 0.5f, 0.6f})->AddComponent<sg::MeshRenderer>();
        Child(mesh, "Leaves", {2.4f, 0.6f, 0.4f}, {2, 0.9f, 0.2f})->AddComponent<sg::MeshRenderer>();
        sg::GameObject* solid = Child(mesh, "Solid", {2, 0, 0.5f}, {4.5f, 0.5f, 0.6f});
        solid->AddComponent<sg::MeshRenderer>();
        solid->AddComponent<sg::BoxCollider>();
        mesh->SetActive(grown);
        if (grown) return part;
        auto* burst = Child(go, "Burst", {4, 0, 0}, {1, 1, 1})->AddComponent<sg::ParticleSystem>();
        burst->playOnAwake = false;
        burst->looping = false;
        burst->rateOverTime = 0;
        burst->maxParticles = 64;
        go->AddComponent<PartGrowth>()->burst = burst;
        return part;
    }
    sg::GameObject* Child(sg::GameObject* parent, const char* name, sg::Vector3 at, sg::Vector3 scale) {
        sg::GameObject* g = s->engine.activeScene()->CreateGameObject(name, parent->transform());
        g->transform()->SetLocalPosition(at);
        g->transform()->SetLocalScale(scale);
        return g;
    }
    static sg::Transform* Of(TreePart* p, const char* child) {
        for (sg::Transform* t : p->_treeMesh->transform()->Children())
            if (t->gameObject()->name == child) return t;
        return nullptr;
    }
    static int Leaves(TreePart* p) {
        return p->gameObject()->GetComponent<PartGrowth>()->burst->particleCount();
    }
};

TEST_F(PartGrowthTest, ALookGrowsOutFromTheBaseTheSolidIsThereAtOnceAndLeavesBurst) {
    Grown grown;
    Foundation::ObserverHandlePtr handle;
    tree->OnPartGrown().Add(handle, &grown);

    sg::Transform* look = Of(a, "Look");
    tree->AddTreePart(a);
    EXPECT_LT(look->localScale().x, 0.5f) << "short from the moment the mesh is on";
    s->Frame();
    // Early on: short along the part, its centre near the base, nearly as thick as authored.
    EXPECT_LT(look->localScale().x, 1.0f);
    EXPECT_LT(look->localPosition().x, 0.5f);
    EXPECT_LT(Of(a, "Leaves")->localPosition().y, 0.6f);
    EXPECT_EQ(Of(a, "Solid")->localScale(), (sg::Vector3{4.5f, 0.5f, 0.6f}))
        << "the collider's object never moves";
    EXPECT_EQ(Leaves(a), 14);
    EXPECT_TRUE(a->gameObject()->GetComponent<PartGrowth>()->Growing());

    // About half a second, overshooting its length on the way.
    float longest = 0;
    for (int i = 0; i < 30; ++i) {
        s->Frame();
        longest = std::max(longest, look->localScale().x);
    }
    EXPECT_FALSE(a->gameObject()->GetComponent<PartGrowth>()->Growing());
    EXPECT_GT(longest, 4.0f);
    EXPECT_EQ(look->localScale(), (sg::Vector3{4, 0.5f, 0.6f}));
    EXPECT_EQ(look->localPosition(), (sg::Vector3{2, 0, 0.5f}));
    EXPECT_EQ(Of(a, "Leaves")->localPosition(), (sg::Vector3{2.4f, 0.6f, 0.4f}));

    // The last part: quicker, and more leaves.
    tree->AddTreePart(b);
    s->Frame();
    EXPECT_EQ(Leaves(b), 40);
    s->Frames(18);
    EXPECT_FALSE(b->gameObject()->GetComponent<PartGrowth>()->Growing()) << "done within 0.3 s";
    EXPECT_EQ(grown.counts, (std::vector<std::pair<int, int>>{{2, 3}, {3, 3}}));
    handle->Dispose();
}

}  // namespace
}  // namespace sg::test
