// Ray casts and sphere overlaps: layers, distances, triggers, and colliders moved between steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "tests/engine/physics/physics_fixture.h"

namespace sg::test {
namespace {

// One ray and what it should find. The mask is kept as names because the bits are only known once
// the world's layer table exists.
struct RayCase {
    const char* what;
    std::vector<const char*> mask;  // layer names
    float maxDistance;
    const char* hit;  // "" for none
    float distance;
};

class RaycastTest : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};

// Builds the same row of three boxes for each case, so cases differ only in mask, length and
// expected result.
TEST_P(RaycastTest, HitsTheFirstColliderOfTheMaskWithinTheDistance) {
    // Along +x: a PL box at 1, Tree boxes at 3 and 6 (all 1 wide).
    Box("player", {1, 0, 0}, {1, 1, 1}, 9);
    Box("near", {3, 0, 0}, {1, 1, 1}, 8);
    Box("far", {6, 0, 0}, {1, 1, 1}, 8);
    const RayCase& c = GetParam();
    std::int32_t mask = 0;
    // GetMask takes a list of names; one is passed at a time and the bits are joined.
    for (const char* n : c.mask) mask |= world.layers().GetMask({n});
    float distance = -1;
    // The direction has length 2 on purpose: distances and the limit must still count in world
    // units. The near box's face is at 3 - 0.5 = 2.5, which is what the cases expect, not 1.25.
    EXPECT_EQ(
        HitName({0, 0, 0}, {2, 0, 0}, c.maxDistance, mask, QueryTriggerInteraction::UseGlobal, &distance),
        c.hit);
    // An empty expected name means a miss, and then there is no distance to compare.
    if (*c.hit) {
        EXPECT_NEAR(distance, c.distance, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastTest,
    ::testing::Values(RayCase{"tree mask skips the player", {"Tree"}, 100, "near", 2.5f},
                      RayCase{"player mask", {"PL"}, 100, "player", 0.5f},
                      RayCase{"both layers: the first", {"Tree", "PL"}, 100, "player", 0.5f},
                      RayCase{"just short of the first tree", {"Tree"}, 2.49f, "", 0},
                      RayCase{"just reaching it", {"Tree"}, 2.51f, "near", 2.5f},
                      RayCase{"unused layer", {"Web"}, 100, "", 0},
                      RayCase{"no limit", {"PL"}, std::numeric_limits<float>::infinity(), "player", 0.5f},
                      RayCase{"no distance", {"PL"}, 0, "", 0}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a case name, and names must
        // differ. "both layers: the first" becomes "both_layers__the_first".
        std::string n = info.param.what;
        std::replace_if(
            n.begin(), n.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
        return n;
    });

TEST_F(PhysicsTest, RaycastHitReportsPointNormalAndCollider) {
    // Two units deep around z = 5, so the face towards the ray is at z = 4 and its normal points
    // back along the ray.
    BoxCollider* wall = Box("wall", {0, 0, 5}, {4, 4, 2});
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0.5f, 0.5f, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, wall);
    EXPECT_EQ(hit.point, Vector3(0.5f, 0.5f, 4));
    EXPECT_EQ(hit.normal, Vector3(0, 0, -1));
    EXPECT_NEAR(hit.distance, 4, 1e-4f);
    EXPECT_EQ(hit.transform(), wall->transform());
    // A collider without a body above it reports null here, so callers have to check.
    EXPECT_EQ(hit.rigidbody(), nullptr);
}

// Four boxes in a row along x, each of which a ray may have to pass over for a different reason:
// started inside, trigger, layer. The name returned tells which rules applied.
TEST_F(PhysicsTest, RaycastTriggersIgnoreRaycastLayerAndStartingInside) {
    Box("zone", {2, 0, 0}, {1, 1, 1}, 0, true);
    Box("hidden", {4, 0, 0}, {1, 1, 1}, 2);  // "Ignore Raycast"
    Box("wall", {6, 0, 0}, {1, 1, 1});
    Box("around", {0, 0, 0}, {1, 1, 1});  // the ray starts inside it
    // The box around the origin is not reported, since the ray starts inside it; the trigger at x
    // = 2 counts by default.
    EXPECT_EQ(HitName({0, 0, 0}, {1, 0, 0}), "zone");
    // With triggers ignored the ray also passes the box at 4, whose layer is not in the default
    // mask, and ends at the wall.
    EXPECT_EQ(HitName({0, 0, 0}, {1, 0, 0}, 100, kDefaultRaycastLayers, QueryTriggerInteraction::Ignore),
              "wall");
    // Starts at x = 3, beyond the trigger, with a mask that does include layer 2.
    EXPECT_EQ(HitName({3, 0, 0}, {1, 0, 0}, 100, kAllLayers), "hidden");
    // Settings are changed on a copy and handed back whole through SetLayers.
    PhysicsSettings s = world.layers();
    s.queriesHitTriggers = false;
    world.SetLayers(s);
    EXPECT_EQ(HitName({0, 0, 0}, {1, 0, 0}), "wall");
    // A choice made in the call outranks the world's setting, which is still off here.
    EXPECT_EQ(HitName({0, 0, 0}, {1, 0, 0}, 100, kDefaultRaycastLayers, QueryTriggerInteraction::Collide),
              "zone");
    // A direction of length zero cannot be normalised; the query answers with no hit.
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 0}), "");
}

// The ways a collider can change place without a physics step: its own transform, its parent's,
// its scale, or the transform of an object that carries a body.
enum class Move { Position, Parent, Scale, KinematicBody, DynamicBody };

class MovedColliderTest : public PhysicsTest, public ::testing::WithParamInterface<Move> {};

// Casts along x before the change, straight after it and again after two steps, so both a stale
// pose in the world and a step that writes an old pose back would show.
TEST_P(MovedColliderTest, ColliderMovedBetweenStepsIsHitWhereItIsNow) {
    GameObject* holder = Object("holder", {0, 0, 0});
    GameObject* target = Object("target", {5, 0, 0}, 0, holder->transform());
    auto* box = target->AddComponent<BoxCollider>();
    if (GetParam() == Move::KinematicBody) Body(box, true);
    if (GetParam() == Move::DynamicBody) Body(box, false, false);
    // Lets the world take in the first pose, so that the change below has something old to
    // replace.
    Steps(2);
    float d = 0;
    ASSERT_EQ(HitName({0, 0, 0}, {1, 0, 0}, 100, kAllLayers, QueryTriggerInteraction::UseGlobal, &d),
              "target");
    EXPECT_NEAR(d, 4.5f, 1e-3f);
    float expected = 0;
    // Distances are to the near face. Moved to 10: 10 - 0.5 = 9.5. Parent moved by 3: 8 - 0.5 =
    // 7.5. Scaled to 4 wide: 5 - 2 = 3.
    switch (GetParam()) {
        case Move::Position:
        case Move::KinematicBody:
        case Move::DynamicBody:
            target->transform()->SetPosition({10, 0, 0});
            expected = 9.5f;
            break;
        case Move::Parent:
            holder->transform()->SetPosition({3, 0, 0});
            expected = 7.5f;
            break;
        case Move::Scale:
            target->transform()->SetLocalScale({4, 1, 1});
            expected = 3.0f;
            break;
    }
    // No step in between, as when a tween moved it this frame.
    ASSERT_EQ(HitName({0, 0, 0}, {1, 0, 0}, 100, kAllLayers, QueryTriggerInteraction::UseGlobal, &d),
              "target");
    EXPECT_NEAR(d, expected, 1e-3f);
    // Nothing is left where it was (unless it only grew).
    EXPECT_EQ(HitName({5, -5, 0}, {0, 1, 0}, 100, kAllLayers), GetParam() == Move::Scale ? "target" : "");
    // And the next steps keep it there.
    Steps(2);
    // For the cases with a body this also shows that the simulation took over the new pose and did
    // not restore its own.
    ASSERT_EQ(HitName({0, 0, 0}, {1, 0, 0}, 100, kAllLayers, QueryTriggerInteraction::UseGlobal, &d),
              "target");
    EXPECT_NEAR(d, expected, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Ways, MovedColliderTest,
                         ::testing::Values(Move::Position, Move::Parent, Move::Scale, Move::KinematicBody,
                                           Move::DynamicBody));

// A batch syncs at its first query only; its end, and a step inside it, make the next query sync.
TEST_F(PhysicsTest, AQueryBatchSyncsOnceUntilItEndsOrTheWorldSteps) {
    // Each distance is the box's x less half its width: 4.5 at x = 5, 7.5 at 8, 9.5 at 10 and 5.5
    // at 6.
    BoxCollider* box = Box("target", {5, 0, 0});
    auto distance = [&] {
        float d = -1;
        HitName({0, 0, 0}, {1, 0, 0}, 100, kAllLayers, QueryTriggerInteraction::UseGlobal, &d);
        return d;
    };
    // Begun twice because batches nest: only the end that matches the first begin closes the
    // batch.
    world.BeginQueryBatch();
    world.BeginQueryBatch();
    EXPECT_NEAR(distance(), 4.5f, 1e-3f);
    // The batch has already synced, so this move stays unseen until a step or the last end. Code
    // that moves colliders inside a batch must expect old answers.
    box->transform()->SetPosition({8, 0, 0});
    EXPECT_NEAR(distance(), 4.5f, 1e-3f) << "a query inside the batch synced again";
    world.EndQueryBatch();
    EXPECT_NEAR(distance(), 4.5f, 1e-3f) << "the inner batch's end ended the outer one";
    Steps(1);
    EXPECT_NEAR(distance(), 7.5f, 1e-3f) << "the step's poses were not seen";
    box->transform()->SetPosition({10, 0, 0});
    world.EndQueryBatch();
    EXPECT_NEAR(distance(), 9.5f, 1e-3f) << "after the batch a query syncs again";
    // The surplus end must not upset the nesting count, or later queries might not sync as usual.
    world.EndQueryBatch();  // one end too many changes nothing
    box->transform()->SetPosition({6, 0, 0});
    EXPECT_NEAR(distance(), 5.5f, 1e-3f);
}

TEST_F(PhysicsTest, OverlapSphereFindsEveryColliderInItsRadiusAndNoOther) {
    // Around the origin, radius 2: inside, touching and outside, of every kind.
    Sphere("in-sphere", {1, 0, 0}, 0.5f);
    Box("in-box", {0, 2.4f, 0}, {1, 1, 1});    // its face at 1.9
    Box("out-box", {0, -2.6f, 0}, {1, 1, 1});  // its face at 2.1
    // Its nearest point is 3 - 0.9 = 2.1 away, just outside the radius of 2.
    Sphere("out-sphere", {0, 0, 3}, 0.9f);
    auto* capsule = Object("in-capsule", {2.2f, 2.2f, 0})->AddComponent<CapsuleCollider>();
    // Along y, its axis from y 0.5 to 3.9: the nearest surface point is 2.26 - 0.3 = 1.96 away.
    capsule->radius = 0.3f;
    capsule->height = 4.0f;
    GameObject* bodyObject = Object("body", {-1.5f, 0, 0});
    bodyObject->AddComponent<Rigidbody>()->useGravity = false;
    // The collider hangs on a child of the object with the body. The result must carry the child's
    // name, and "body", which has no collider of its own, must not appear.
    Object("in-child", {-1.5f, 0, 0}, 0, bodyObject->transform())->AddComponent<SphereCollider>()->radius =
        0.2f;
    Box("in-trigger", {0, 0, -1}, {1, 1, 1}, 0, true);
    Box("other-layer", {0, 0, 1}, {1, 1, 1}, 8);

    // Room for all eight colliders, so one found wrongly is seen instead of cut off.
    Collider* found[16];
    auto names = [&](int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) out.push_back(found[i]->gameObject()->name);
        // The order of results is not part of what is tested, so names are sorted before
        // comparing.
        std::sort(out.begin(), out.end());
        return out;
    };
    int n = world.OverlapSphereNonAlloc({0, 0, 0}, 2, found, 16);
    EXPECT_EQ(names(n), (std::vector<std::string>{"in-box", "in-capsule", "in-child", "in-sphere",
                                                  "in-trigger", "other-layer"}));
    // The inverted mask drops only the box on layer 8 and Ignore drops only the trigger: the four
    // others remain.
    n = world.OverlapSphereNonAlloc({0, 0, 0}, 2, found, 16, ~world.layers().GetMask({"Tree"}),
                                    QueryTriggerInteraction::Ignore);
    EXPECT_EQ(names(n), (std::vector<std::string>{"in-box", "in-capsule", "in-child", "in-sphere"}));
    // A buffer too small takes what fits.
    EXPECT_EQ(world.OverlapSphereNonAlloc({0, 0, 0}, 2, found, 2), 2);
    EXPECT_EQ(world.OverlapSphereNonAlloc({0, 0, 0}, 2, found, 0), 0);
}

// Changes plain fields between queries with no step and no notice to the world, so each query has
// to pick them up itself.
TEST_F(PhysicsTest, LayerOrTriggerChangedByCodeIsSeenByTheNextQuery) {
    BoxCollider* box = Box("box", {0, 0, 3});
    const std::int32_t tree = world.layers().GetMask({"Tree"});
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, 10, tree), "");
    box->gameObject()->layer = 8;
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, 10, tree), "box");
    box->isTrigger = true;
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, 10, tree, QueryTriggerInteraction::Ignore), "");
    box->size = {1, 1, 5};  // now reaches back to z = 0.5
    float d = 0;
    // The box is centred at z = 3 and now 5 deep, so its near face is at 3 - 2.5 = 0.5. It is a
    // trigger by now and needs Collide to be certain of counting.
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, 10, tree, QueryTriggerInteraction::Collide, &d), "box");
    EXPECT_NEAR(d, 0.5f, 1e-3f);
}

TEST_F(PhysicsTest, LayersAreLookedUpByNameAndNumber) {
    const PhysicsSettings& l = world.layers();
    EXPECT_EQ(l.NameToLayer("Default"), 0);
    EXPECT_EQ(l.NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(l.NameToLayer("UI"), 5);
    EXPECT_EQ(l.NameToLayer("Tree"), 8);
    EXPECT_EQ(l.NameToLayer("Nope"), -1);
    // Unnamed layers read back as an empty string, yet looking up the empty string must not return
    // one of them.
    EXPECT_EQ(l.NameToLayer(""), -1);
    EXPECT_EQ(l.LayerToName(4), "Water");
    EXPECT_EQ(l.LayerToName(3), "");
    // Layer numbers run from 0 to 31, one per mask bit; 32 gives an empty name, not an error.
    EXPECT_EQ(l.LayerToName(32), "");
    // Unknown names add no bit: 256 | 512 = 768.
    EXPECT_EQ(l.GetMask({"Tree", "PL", "Nope"}), (1 << 8) | (1 << 9));
    PhysicsSettings s;
    s.IgnoreLayerCollision(3, 7);
    EXPECT_FALSE(s.Collides(3, 7));
    EXPECT_FALSE(s.Collides(7, 3));
    EXPECT_TRUE(s.Collides(3, 3));
    // The pair is given the other way round to show that order does not matter when collisions are
    // turned back on either.
    s.IgnoreLayerCollision(7, 3, false);
    EXPECT_TRUE(s.Collides(3, 7));
}

TEST_F(PhysicsTest, TriangleMeshIsHitOnItsTriangles) {
    // A 4 x 4 floor of two triangles at y = 0, and a convex hull of a unit cube at y = 3.
    auto* floor = Object("floor", {0, 0, 0})->AddComponent<MeshCollider>();
    // Three indices make a triangle; the two share the diagonal from corner 0 to corner 2.
    floor->SetMesh({{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}}, {0, 1, 2, 0, 2, 3});
    auto* hull = Object("hull", {0, 3, 0})->AddComponent<MeshCollider>();
    hull->convex = true;
    // Only the eight corners are given: a convex mesh needs no triangle list, so the indices are
    // empty.
    hull->SetMesh({{-.5f, -.5f, -.5f},
                   {.5f, -.5f, -.5f},
                   {.5f, .5f, -.5f},
                   {-.5f, .5f, -.5f},
                   {-.5f, -.5f, .5f},
                   {.5f, -.5f, .5f},
                   {.5f, .5f, .5f},
                   {-.5f, .5f, .5f}},
                  {});
    float d = 0;
    EXPECT_EQ(HitName({1, 1, 1}, {0, -1, 0}, 100, kAllLayers, QueryTriggerInteraction::UseGlobal, &d),
              "floor");
    EXPECT_NEAR(d, 1, 1e-3f);
    EXPECT_EQ(HitName({3, 1, 0}, {0, -1, 0}), "");  // beside the floor
    // The cube's top is at 3 + 0.5 = 3.5, and 10 - 3.5 = 6.5. It hides the floor below.
    EXPECT_EQ(HitName({0, 10, 0}, {0, -1, 0}, 100, kAllLayers, QueryTriggerInteraction::UseGlobal, &d),
              "hull");
    EXPECT_NEAR(d, 6.5f, 0.01f);
    Collider* found[4];
    // A sphere of 0.5 centred 0.4 above the floor reaches it; at 0.6 it falls short.
    EXPECT_EQ(world.OverlapSphereNonAlloc({1, 0.4f, 1}, 0.5f, found, 4), 1);
    EXPECT_EQ(found[0], floor);
    EXPECT_EQ(world.OverlapSphereNonAlloc({1, 0.6f, 1}, 0.5f, found, 4), 0);
    // The cube's underside is at 2.5 and the sphere reaches up to 2.7, while the floor is 2.2
    // below its centre.
    EXPECT_EQ(world.OverlapSphereNonAlloc({0, 2.2f, 0}, 0.5f, found, 4), 1);
    EXPECT_EQ(found[0], hull);
    // Two indices do not make a triangle; on the next line the count is right, but index 1 names
    // no vertex.
    EXPECT_THROW(floor->SetMesh({{0, 0, 0}}, {0, 0}), EngineError);
    EXPECT_THROW(floor->SetMesh({{0, 0, 0}}, {0, 0, 1}), EngineError);
}

// A still collider is not re-posed at each sync: a move of any ancestor, a new parent or a new
// centre must still reach the world.
TEST_F(PhysicsTest, AStaticColliderFollowsEveryMoveAboveItAndItsCentre) {
    GameObject* trunk = Object("trunk", {0, 0, 0});
    GameObject* bough = Object("bough", {0, 0, 0}, 0, trunk->transform());
    GameObject* twig = Object("twig", {0, 0, 3}, 0, bough->transform());
    auto* box = twig->AddComponent<BoxCollider>();
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, 10), "twig");
    engine.Run(3, 1 / 60.f);  // synced and still for some steps
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, 10), "twig");
    // Two levels above the collider: the twig's own local position is unchanged, yet it now stands
    // at (5, 0, 3).
    trunk->transform()->SetLocalPosition({5, 0, 0});
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, 10), "");
    EXPECT_EQ(HitName({5, 0, 0}, {0, 0, 1}, 10), "twig");
    engine.Run(2, 1 / 60.f);
    bough->transform()->SetLocalEulerAngles({0, 90, 0});  // z turns into x: the twig is at (8, 0, 0)
    EXPECT_EQ(HitName({5, 0, 0}, {0, 0, 1}, 10), "");
    EXPECT_EQ(HitName({5, 0, 0}, {1, 0, 0}, 10), "twig");
    // With false the local position (0, 0, 3) is kept, and leaving the turned bough takes the turn
    // away.
    twig->transform()->SetParent(trunk->transform(), false);  // back to (5, 0, 3)
    EXPECT_EQ(HitName({5, 0, 0}, {0, 0, 1}, 10), "twig");
    // No transform changes here, only the collider's own offset: the box now spans y from 3.5 to
    // 4.5, above the first ray.
    box->center = {0, 4, 0};
    EXPECT_EQ(HitName({5, 0, 0}, {0, 0, 1}, 10), "");
    EXPECT_EQ(HitName({5, 4, 0}, {0, 0, 1}, 10), "twig");
}

}  // namespace
}  // namespace sg::test
