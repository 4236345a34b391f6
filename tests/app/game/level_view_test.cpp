// The level's view in shipped levels the autoplayer plays: the opening shot on the whole tree, the
// play framing, the zones kept in view while the spider carries a victim, the growth counter.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/graphics/camera.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/box_collider.h"
#include "engine/graphics/virtual_camera.h"
#include "game/spider/pl_main.h"
#include "game/spider/pl_victim_holder.h"
#include "game/view/growth_counter.h"
#include "game/view/offscreen_markers.h"
#include "game/view/play_targets.h"
#include "game/world/tree_manager.h"
#include "game/world/tree_part.h"
#include "tests/app/game/game_run.h"
#include "tests/support/temp_dir.h"

namespace sg::test {
namespace {

bool InView(const sg::Camera& camera, sg::Vector3 p, float slack = 0.0f) {
    const sg::Vector3 v = camera.WorldToViewportPoint(p);
    return v.z > 0 && v.x >= -slack && v.x <= 1 + slack && v.y >= -slack && v.y <= 1 + slack;
}

struct Portrait : GameRun {
    using GameRun::GameRun;
    void Size(int w, int h) {
        engine->screenWidth = w;
        engine->screenHeight = h;
    }
    sg::Camera& camera() { return *sg::Camera::main(*engine); }
    silkgrove::TreeManager& tree() { return *engine->FindObjectOfType<silkgrove::TreeManager>(); }
    // Plays until the level's scene is the active one, and a few frames on.
    void Enter(const std::string& scene) {
        for (int i = 0; i < 600 && loader->activeSceneName() != scene; ++i) Play(0, 1.0 / 60);
        Play(0, 0.1);
    }
};

// Level 15, a tall tree: at the start every part of it (grown or not) is in the picture; in play
// the view shows at least 6 units to either side of its centre at the tree's depth, and stays
// over the tree (both posts of the trunk's width in view).
TEST(LevelView, OpensOnTheWholeTreeThenShowsTheTreesWidthInPlay) {
    sg::test::TempDir dir;
    Portrait run(dir.Path(), 15);
    run.Size(1080, 1920);
    run.Enter("Level15");
    ASSERT_EQ(run.loader->activeSceneName(), "Level15");
    auto* rig = run.engine->FindObjectOfType<sg::VirtualCamera>();
    ASSERT_NE(rig, nullptr);
    EXPECT_TRUE(rig->isHolding());
    int parts = 0;
    for (const auto& part : run.tree()._treeParts) {
        const sg::Vector3 p = part->transform()->position();
        EXPECT_TRUE(InView(run.camera(), p)) << part->gameObject()->name << " out of the opening shot";
        ++parts;
    }
    EXPECT_GT(parts, 8);
    const float openingDistance = -run.camera().transform()->position().z;

    run.Play(0, 8);
    EXPECT_FALSE(rig->isHolding());
    EXPECT_FALSE(rig->isBlending());
    const sg::Vector3 c = run.camera().transform()->position();
    for (float side : {-5.9f, 5.9f}) EXPECT_TRUE(InView(run.camera(), {c.x + side, c.y, 0})) << side;
    EXPECT_FALSE(InView(run.camera(), {c.x + 9.0f, c.y, 0})) << "the view is no wider than it needs";
    EXPECT_LT(-c.z, openingDistance) << "play is framed closer than the whole tree";
}

// Level 15 on a landscape screen, where the play view is far shorter than the tree: every frame
// from 1.75 s after the spider took a victim until it placed it, each zone on show
// (up the trunk's twigs, at its top, at the spider base by its foot) lies in the view. The growth
// counter counts the parts to grow, bounces as each grows and reads "N / N" at the win.
TEST(LevelView, KeepsTheShownZonesInViewWhileTheSpiderCarries) {
    sg::test::TempDir dir;
    Portrait run(dir.Path(), 15);
    run.Size(1920, 1080);
    run.Enter("Level15");
    ASSERT_EQ(run.loader->activeSceneName(), "Level15");
    auto* counter = run.engine->FindObjectOfType<silkgrove::GrowthCounter>();
    ASSERT_NE(counter, nullptr);
    silkgrove::TreeManager& tree = run.tree();
    const int toGrow = static_cast<int>(tree._treeParts.size() - tree._currentTreeParts.size());
    EXPECT_EQ(counter->toGrow(), toGrow);
    EXPECT_EQ(counter->grown(), 0);
    auto* spider = run.engine->FindObjectOfType<silkgrove::PL_Main>();
    ASSERT_NE(spider, nullptr);

    auto* markers = run.engine->FindObjectOfType<silkgrove::OffscreenMarkers>();
    ASSERT_NE(markers, nullptr);
    double carried = 0;
    int checked = 0, bounced = 0, lastGrown = 0, marked = 0;
    const int won = run.player.WonLevels();
    for (int frame = 0; frame < 60 * 300 && run.player.WonLevels() == won; ++frame) {
        run.Play(0, 1.0 / 60);
        // A marker shown sits on the screen, against one of its edges (80 canvas units in).
        for (const auto& m : markers->markers) {
            if (!m || !m->gameObject()->activeSelf()) continue;
            ++marked;
            const sg::Vector3 p = m->position();
            const float inset = 80 + 1;  // the canvas's scale is 1 on this screen
            sg::Vector3 crown[4];
            markers->bar->GetWorldCorners(crown);  // the field ends under the counter
            const float top = crown[0].y;
            EXPECT_TRUE(p.x >= 0 && p.x <= 1920 && p.y >= 0 && p.y <= top) << p.x << ", " << p.y;
            EXPECT_TRUE(p.x <= inset || p.x >= 1920 - inset || p.y <= inset || p.y >= top - inset)
                << "a marker away from the edges at " << p.x << ", " << p.y;
        }
        if (counter->grown() > lastGrown) {
            lastGrown = counter->grown();
            run.Play(0, 0.15);
            if (counter->transform()->localScale().x > 1.05f) ++bounced;
        }
        if (!spider->plVictimHolder->IsCarringVictim()) {
            carried = 0;
            continue;
        }
        carried += 1.0 / 60;
        // The rig eases onto the zones through two exponential dampings (0.3 s follow, 0.4 s
        // framing); on some play paths a zone comes in at 1.55 s.
        if (carried < 1.75) continue;
        silkgrove::ForEachShownZone(tree, [&](const silkgrove::ZoneSpan& z) {
            EXPECT_TRUE(InView(run.camera(), z.centre)) << "a zone out of view after " << carried << " s";
            ++checked;
        });
    }
    ASSERT_GT(run.player.WonLevels(), won) << "level 15 not won";
    EXPECT_GT(checked, 0);
    EXPECT_GT(marked, 0) << "no marker ever pointed at a stuck fly or a zone out of view";
    EXPECT_EQ(counter->grown(), toGrow);
    EXPECT_GE(bounced, toGrow - 1);
}

// Where the tree will grow is seen before any victim is carried: every ungrown part of level 8
// (two boughs, two flowers: one on the trunk, one at a bough's end) growing from a part that is there shows a bud at its foot, on the
// obstacle that still bars the way there (the obstacle itself draws nothing, so no box lies
// across the tree); a part growing from one not there yet shows none. A part that grows takes
// its bud with it and brings out the buds of the parts that grow from it.
TEST(LevelView, UngrownPartsShowABudWhereTheyWillGrowOnTheirObstacle) {
    sg::test::TempDir dir;
    Portrait run(dir.Path(), 8);
    run.Size(1080, 1920);
    run.Enter("Level8");
    ASSERT_EQ(run.loader->activeSceneName(), "Level8");
    silkgrove::TreeManager& tree = run.tree();
    auto bud = [](silkgrove::TreePart& part) -> sg::MeshFilter* {
        std::vector<sg::MeshFilter*> filters;
        part._blockingCollider->GetComponentsInChildren(filters, true);
        for (sg::MeshFilter* f : filters)
            if (f->sharedMesh() && f->sharedMesh()->name == "primitive:Bud") return f;
        return nullptr;
    };
    std::map<silkgrove::TreePart*, silkgrove::TreePart*> parentOf;
    for (const auto& ref : tree._treeParts)
        for (const auto& child : ref->_childrenParts) parentOf[child.get()] = ref.get();
    std::vector<silkgrove::TreePart*> waiting;
    int flowers = 0, hidden = 0;
    for (const auto& ref : tree._treeParts) {
        silkgrove::TreePart& part = *ref;
        if (part.IsActive) continue;
        waiting.push_back(&part);
        flowers += part.IsFlower;
        const std::string name = part.gameObject()->name;
        ASSERT_TRUE(part._blockingCollider) << name;
        EXPECT_TRUE(part._blockingCollider->activeInHierarchy()) << name;
        EXPECT_EQ(part._blockingCollider->GetComponent<sg::MeshRenderer>(), nullptr)
            << name << ": the obstacle is drawn as a box";
        auto* box = part._blockingCollider->GetComponent<sg::BoxCollider>();
        ASSERT_NE(box, nullptr) << name << ": the obstacle bars nothing";
        EXPECT_FALSE(box->isTrigger) << name;
        EXPECT_GT(box->bounds().size().magnitude(), 1.2f) << name << ": the obstacle is too small to bar the way";
        sg::MeshFilter* b = bud(part);
        ASSERT_NE(b, nullptr) << name << " has no bud";
        ASSERT_TRUE(parentOf.count(&part)) << name;
        const bool parentThere = parentOf[&part]->IsActive;
        EXPECT_EQ(b->gameObject()->activeInHierarchy(), parentThere)
            << name << (parentThere ? " shows no bud" : ": a bud hangs off a part not there yet");
        hidden += !parentThere;
        EXPECT_NE(b->gameObject()->GetComponent<sg::MeshRenderer>(), nullptr) << name;
        const sg::Vector3 foot = part.transform()->position();
        EXPECT_LT((b->transform()->position() - foot).magnitude(), 1.0f) << name << ": the bud is not at the part's foot";
        EXPECT_FALSE(part._triggerCollider->activeSelf()) << name << ": a zone shows before a victim is carried";
    }
    ASSERT_GT(waiting.size(), 2u);
    EXPECT_GT(flowers, 0);
    EXPECT_GT(hidden, 0) << "level 8 no longer has a part growing from an ungrown one";

    // Played until the parts that had to wait for their parent have one.
    for (int i = 0; i < 60 * 120 && hidden > 0; ++i) {
        run.Play(0, 1.0 / 60);
        hidden = 0;
        for (silkgrove::TreePart* part : waiting) hidden += !part->IsActive && !parentOf[part]->IsActive;
    }
    ASSERT_EQ(hidden, 0) << "the parts waiting for their parent did not get one in two minutes";
    run.Play(0, 2.0 / 60);
    int budsLeft = 0;
    for (silkgrove::TreePart* part : waiting) {
        const bool shown = bud(*part)->gameObject()->activeInHierarchy();
        EXPECT_EQ(shown, !part->IsActive) << part->gameObject()->name;
        budsLeft += shown;
    }
    EXPECT_GT(budsLeft, 0);
}
}  // namespace
}  // namespace sg::test
