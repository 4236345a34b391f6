// Wherever the spider can stand on the shipped levels it can aim: the rails stand beyond the
// parts' edges, and the band between a part's edge and its rail is tree to the on-tree test and
// to the joystick's rim probe.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "game/spider/pl_check_jump.h"
#include "game/world/tree_part.h"
#include "tests/support/game_scene.h"

namespace sg::test {
namespace {

// Level 3: the lower right bough runs along y = 1 (its bark from y = 0.75 to 1.25, its rails'
// inner faces at 0.45 and 1.55); the upper right bough along y = 11.
constexpr Vector3 kInTheBand{2.5f, 1.4f, 0};

TEST(WalkableArea, ASwipeFromBesideABoughJumps) {
    ShippedLevel l(3);
    l.Step(5);
    l.Place(kInTheBand);
    l.Step(2);
    l.Swipe({0, 300});
    EXPECT_TRUE(l.Jumping()) << "a swipe from the band beside the bough did nothing";
    EXPECT_NEAR(l.spider->pl_CheckJump->JumpDestination.y, 10.75f + 0.15f, 0.05f);
}

TEST(WalkableArea, TheRimJumpsFromTheRailOutward) {
    ShippedLevel l(3);
    l.Step(5);
    l.Place(kInTheBand);
    l.Step(2);
    // Up at the rim, with the finger's wobble (the stick's first push to the rim repeats the
    // direction it already steers to): nothing lies ahead, so it jumps to the bough above.
    l.Stick({0, 1.2f});
    l.MoveStick({-0.05f, 1.2f});
    EXPECT_TRUE(l.Jumping()) << "the rim did not jump from beside the bough";
    l.Lift();
}

TEST(WalkableArea, AlongTheBandTheRimWalksOn) {
    ShippedLevel l(3);
    l.Step(5);
    l.Place({1.5f, 1.4f, 0});
    l.Step(2);
    l.Stick({1.2f, 0});
    for (float wobble : {0.05f, -0.05f, 0.08f}) {
        l.MoveStick({1.2f, wobble});
        EXPECT_FALSE(l.Jumping()) << "the band goes on ahead: no jump";
        l.Step(5);
    }
    EXPECT_GT(l.SpiderAt().x, 1.5f + 0.3f);
}

// Every grown part of every shipped level: places across it, from its axis out to where the
// spider's body (radius 0.1) meets its rails, pass the on-tree test the aiming casts.
TEST(WalkableArea, EveryStandingPlaceOfEveryLevelIsOverTheTree) {
    constexpr float kBody = 0.1f;
    constexpr float kWidth = 0.5f;  // a part's box reaches half of it beyond both ends
    for (int level = 1; level <= 20; ++level) {
        ShippedLevel l(level);
        l.Step(1);
        const int tree = sg::PhysicsWorld::Of(l.engine).layers().GetMask({"Tree"});
        std::vector<silkgrove::TreePart*> parts;
        l.engine.FindObjectsOfType(parts);
        int checked = 0;
        for (silkgrove::TreePart* part : parts) {
            sg::GameObject* mesh = part->_treeMesh.get();
            if (!mesh || !mesh->activeInHierarchy()) continue;
            const sg::Transform* bark = mesh->transform()->Find("Bark");
            if (!bark) bark = mesh->transform()->Find("Stem");
            const sg::Transform* rails = mesh->transform()->Find("Rails");
            ASSERT_TRUE(bark && rails) << "Level" << level << " " << part->gameObject()->name;
            const float length = bark->localScale().x - kWidth;
            float inner = 1e9f;  // the rails' inner faces, from the part's axis
            for (const sg::Transform* r : rails->Children()) {
                const auto* box = r->gameObject()->GetComponent<sg::BoxCollider>();
                if (box && box->size.x > box->size.y)  // a rail, not a cap
                    inner = std::min(inner, std::fabs(r->localPosition().y) - box->size.y / 2);
            }
            if (inner > 1e8f) continue;  // no rail on either side
            const float reach = inner - kBody;
            for (float along : {0.2f, 0.5f, 0.8f})
                for (float across : {-reach, -reach / 2, 0.0f, reach / 2, reach}) {
                    const Vector3 p = part->transform()->TransformPoint({along * length, across, 0});
                    sg::RaycastHit hit;
                    EXPECT_TRUE(sg::PhysicsWorld::Of(l.engine).Raycast(
                        {p.x, p.y, silkgrove::PL_CheckJump::kProbeStartZ}, {0, 0, -1}, hit,
                        silkgrove::PL_CheckJump::kProbeLength, tree, sg::QueryTriggerInteraction::Collide))
                        << "Level" << level << " " << part->gameObject()->name << " at " << along << " of "
                        << length << ", " << across << " off its axis";
                    ++checked;
                }
        }
        EXPECT_GT(checked, 0) << "Level" << level;
    }
}


// Where a part's rail runs to its capped end, the cap reaches across to it: a gap between cap and
// rail at a corner lets the body (0.2 across) slip out to behind the rail, off the tree.
TEST(WalkableArea, EveryCapClosesTheCornersOfItsRails) {
    for (int level = 1; level <= 20; ++level) {
        ShippedLevel l(level);
        std::vector<silkgrove::TreePart*> parts;
        l.engine.FindObjectsOfType(parts);
        int corners = 0;
        for (silkgrove::TreePart* part : parts) {
            sg::GameObject* mesh = part->_treeMesh.get();
            const sg::Transform* rails = mesh ? mesh->transform()->Find("Rails") : nullptr;
            if (!rails) continue;
            for (const sg::Transform* c : rails->Children()) {
                const auto* cap = c->gameObject()->GetComponent<sg::BoxCollider>();
                if (!cap || cap->size.x >= cap->size.y) continue;  // a rail
                const float capX = c->localPosition().x, capY = c->localPosition().y;
                const float inner = capX < 0 ? capX + cap->size.x / 2 : capX - cap->size.x / 2;
                for (const sg::Transform* r : rails->Children()) {
                    const auto* rail = r->gameObject()->GetComponent<sg::BoxCollider>();
                    if (!rail || rail->size.x <= rail->size.y) continue;
                    const float ends[] = {r->localPosition().x - rail->size.x / 2,
                                          r->localPosition().x + rail->size.x / 2};
                    if (std::fabs(ends[0] - inner) > 0.01f && std::fabs(ends[1] - inner) > 0.01f) continue;
                    const float railInner = std::fabs(r->localPosition().y) - rail->size.y / 2;
                    const float capReach = r->localPosition().y > 0 ? capY + cap->size.y / 2 : -(capY - cap->size.y / 2);
                    EXPECT_GE(capReach, railInner + rail->size.y / 2 - 1e-3f)
                        << "Level" << level << " " << part->gameObject()->name << " " << c->gameObject()->name
                        << " stops " << railInner - capReach << " short of " << r->gameObject()->name;
                    ++corners;
                }
            }
        }
        EXPECT_GT(corners, 0) << "Level" << level;
    }
}

}  // namespace
}  // namespace sg::test
