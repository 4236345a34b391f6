// Rigid bodies: forces, gravity, drag, frozen axes, kinematic switching, and the components'
// registration and authored fields.
#include <gtest/gtest.h>

#include "engine/core/registry.h"
#include "engine/physics/register_components.h"
#include "tests/engine/physics/physics_fixture.h"

namespace sg::test {
namespace {

// One row of the force table. The name becomes the suffix of the test's name, and the two
// velocities are what is expected right after AddForce and after the following step.
struct ForceCase {
    const char* name;
    ForceMode mode;
    Vector3 amount;
    // Zero for Force and Acceleration, which act over the next step, but already the full change
    // for Impulse and VelocityChange.
    Vector3 velocityAtOnce;  // before any step
    Vector3 velocityAfterStep;
};

class ForceTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceTest, ForceModesChangeTheVelocityByTheirUnits) {
    const ForceCase& c = GetParam();
    SphereCollider* ball = Sphere("ball", {0, 10, 0}, 0.5f);
    // Built without gravity, so the applied force is the only thing that changes the velocity and
    // exact comparison is possible.
    Rigidbody* body = Body(ball, false, false);
    // A mass other than 1 separates the modes that divide by it from those that do not: an impulse
    // of 4 gives 4 / 2 = 2, while a velocity change of 3 stays 3.
    body->mass = 2;
    Steps(1);
    body->AddForce(c.amount, c.mode);
    EXPECT_EQ(body->velocity(), c.velocityAtOnce);
    Steps(1);
    EXPECT_EQ(body->velocity(), c.velocityAfterStep);
    // The position advances with the velocity already updated in that step: 0.1 * 0.02 = 0.002 for
    // Force, and 2 * 0.02 = 0.04 for Impulse.
    EXPECT_NEAR(ball->transform()->position().x, c.velocityAfterStep.x * 0.02f, 1e-5f);
    Steps(1);  // a force lasts one step
    EXPECT_EQ(body->velocity(), c.velocityAfterStep);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ForceTest,
    ::testing::Values(
        ForceCase{"Force", ForceMode::Force, {10, 0, 0}, {0, 0, 0}, {0.1f, 0, 0}},  // 10 N / 2 kg * 0.02 s
        ForceCase{"Acceleration", ForceMode::Acceleration, {5, 0, 0}, {0, 0, 0}, {0.1f, 0, 0}},
        ForceCase{"Impulse", ForceMode::Impulse, {4, 0, 0}, {2, 0, 0}, {2, 0, 0}},
        ForceCase{"VelocityChange", ForceMode::VelocityChange, {3, 0, 0}, {3, 0, 0}, {3, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, GravityAndDragShapeTheFall) {
    Rigidbody* plain = Body(Sphere("plain", {0, 100, 0}, 0.5f), false);
    Rigidbody* dragged = Body(Sphere("dragged", {5, 100, 0}, 0.5f), false);
    dragged->drag = 2;
    Rigidbody* floating = Body(Sphere("floating", {10, 100, 0}, 0.5f), false, false);
    Steps(50);  // one second
    EXPECT_NEAR(plain->velocity().y, -9.81f, 0.01f);
    // The exact fall is 4.905, but stepping with the updated velocity gives about 5.003 after 50
    // steps; the tolerance of 0.15 covers that difference.
    EXPECT_NEAR(plain->transform()->position().y, 100 - 0.5f * 9.81f, 0.15f);
    // With drag 2 the fall speed levels off near 9.81 / 2 and is about 4.2 after one second,
    // inside the bounds of 5.9 and 1.
    EXPECT_GT(dragged->velocity().y, -9.81f * 0.6f);
    EXPECT_LT(dragged->velocity().y, -1.0f);
    EXPECT_EQ(floating->velocity(), Vector3());
    EXPECT_EQ(floating->transform()->position(), Vector3(10, 100, 0));
    // Gravity is switched off in mid-fall. What speed the ball has must then stay exactly the
    // same, neither growing nor fading.
    world.SetGravity({0, 0, 0});
    Vector3 v = plain->velocity();
    Steps(5);
    EXPECT_EQ(plain->velocity(), v);
}

// The parameter says whether z is frozen. The unfrozen run is the control: it proves that the same
// pushes do move the ball along z, so the frozen result means something.
class FreezeTest : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FreezeTest, BodyWithFrozenZStaysInItsPlane) {
    const bool frozen = GetParam();
    // A slope falling toward +z under a ball that is also pushed along z.
    GameObject* slope = Object("slope", {0, 0, 0});
    slope->transform()->SetRotation(Quaternion::Euler(30, 0, 0));
    slope->AddComponent<BoxCollider>()->size = {10, 1, 10};
    SphereCollider* ball = Sphere("ball", {0.3f, 2, 0.25f}, 0.5f);
    Rigidbody* body = Body(ball, false);
    if (frozen) body->constraints = RigidbodyConstraints::FreezePositionZ;
    // Part of this velocity already points along the frozen axis and has to be discarded, while
    // the x part must survive.
    body->SetVelocity({1, 0, 2});
    body->AddForce({0, 0, 30});
    const float z0 = ball->transform()->position().z;
    float maxDrift = 0;
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        // Repeats the push at steps 0, 10, 20 and so on, against the slope's direction, so a
        // constraint applied only at the beginning would show a drift.
        if (i % 10 == 0) body->AddForce({0, 0, -5}, ForceMode::Impulse);
        // Keeps the largest distance seen in any step, because a ball that left the plane and came
        // back would pass a check made only at the end.
        maxDrift = std::max(maxDrift, std::fabs(ball->transform()->position().z - z0));
    }
    if (frozen) {
        // Compared without tolerance: a frozen axis must not gather even rounding-sized drift.
        EXPECT_EQ(maxDrift, 0.0f);
        EXPECT_EQ(body->velocity().z, 0.0f);
        EXPECT_LT(ball->transform()->position().y, 1.5f);  // it did fall and roll
        EXPECT_GT(ball->transform()->position().x, 1.0f);
    } else {
        EXPECT_GT(maxDrift, 0.5f);  // the setup does push it off the plane
    }
}

INSTANTIATE_TEST_SUITE_P(Freeze, FreezeTest, ::testing::Bool());

TEST_F(PhysicsTest, FrozenRotationKeepsTheBodyUpright) {
    GameObject* slope = Object("slope", {0, 0, 0});
    slope->transform()->SetRotation(Quaternion::Euler(0, 0, 20));
    slope->AddComponent<BoxCollider>()->size = {10, 1, 10};
    BoxCollider* crate = Box("crate", {0, 2, 0}, {1, 1, 1});
    Rigidbody* body = Body(crate, false);
    body->constraints = RigidbodyConstraints::FreezeRotation;
    // Gives the crate a spin that the constraint has to cancel; otherwise the tilted slope would
    // be the only thing trying to turn it.
    body->SetAngularVelocity({0, 0, 5});
    Steps(60);
    EXPECT_EQ(crate->transform()->rotation(), Quaternion::identity());
    // The crate started at y = 2, so it still falls: freezing rotation must leave its movement
    // free.
    EXPECT_LT(crate->transform()->position().y, 1.5f);
}

TEST_F(PhysicsTest, KinematicBodyPushesDynamicOnesAndCanBeReleased) {
    // A kinematic paddle moved by MovePosition shoves a resting box; switched to dynamic it falls.
    Box("ground", {0, -0.5f, 0}, {40, 1, 40});
    BoxCollider* paddle = Box("paddle", {-2, 0.5f, 0}, {0.5f, 1, 2});
    Rigidbody* paddleBody = Body(paddle, true);
    BoxCollider* crate = Box("crate", {0, 0.5f, 0}, {1, 1, 1});
    Body(crate, false);
    EventRecorder* paddleLog = Recorder(paddle);
    for (int i = 0; i < 60; ++i) {
        // The target is taken afresh from the current position before each step, so 60 moves of
        // 0.05 carry the paddle from -2 to 1.
        paddleBody->MovePosition(paddle->transform()->position() + Vector3(0.05f, 0, 0));
        Steps(1);
    }
    EXPECT_NEAR(paddle->transform()->position().x, 1.0f, 1e-4f);
    // The paddle's front face ends at 1.25, and a crate of half width 0.5 touching it would be
    // centred at 1.75; the bound leaves slack for how they meet.
    EXPECT_GT(crate->transform()->position().x, 1.2f);
    // Contact lasts for many steps but is reported once, and standing on the static ground adds no
    // event of its own.
    EXPECT_EQ(paddleLog->events, (Events{"collide crate"}));
    // The paddle covers 0.05 in 0.02 seconds, or 2.5 units per second, so the resting crate
    // appears to approach at -2.5.
    EXPECT_NEAR(paddleLog->last.relativeVelocity.x, -2.5f, 0.01f);  // the crate, seen from the paddle
    // Moved well away from the crate and the ground first, so nothing holds it up when it becomes
    // dynamic.
    paddle->transform()->SetPosition({-10, 5, 0});
    paddleBody->isKinematic = false;
    // 20 steps are 0.4 seconds, enough to fall about 0.8 units and reach a speed near 3.9.
    Steps(20);
    EXPECT_LT(paddle->transform()->position().y, 4.5f);
    EXPECT_LT(paddleBody->velocity().y, -1.0f);
    // Kinematic bodies ignore forces.
    paddleBody->isKinematic = true;
    // Cleared beforehand, so that a velocity of zero afterwards can only mean the force was
    // ignored.
    paddleBody->SetVelocity({});
    paddleBody->AddForce({0, 100, 0}, ForceMode::VelocityChange);
    EXPECT_EQ(paddleBody->velocity(), Vector3());
}

TEST_F(PhysicsTest, ChildCollidersMoveWithTheirBody) {
    Box("ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* root = Object("dumbbell", {0, 3, 0});
    // The root has a body but no collider; its whole shape comes from the two child spheres added
    // afterwards.
    Rigidbody* body = root->AddComponent<Rigidbody>();
    // The position is in world space, which puts the sphere one unit to the left of the root and
    // at the same height.
    auto* left = Object("left", {-1, 3, 0}, 0, root->transform())->AddComponent<SphereCollider>();
    auto* right = Object("right", {1, 3, 0}, 0, root->transform())->AddComponent<SphereCollider>();
    left->radius = right->radius = 0.5f;
    Steps(120);
    EXPECT_EQ(left->attachedRigidbody(), body);
    EXPECT_NEAR(root->transform()->position().y, 0.5f, 0.05f);
    EXPECT_NEAR(left->transform()->position().y, 0.5f, 0.05f);
    // The spheres must stay 2 units apart, since they are parts of one rigid shape and not two
    // bodies falling separately.
    EXPECT_NEAR(right->transform()->position().x - left->transform()->position().x, 2.0f, 1e-3f);
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({1, 5, 0}, {0, -1, 0}, hit));
    // The hit names the child that was struck, while the body it reports is the one on the parent.
    EXPECT_EQ(hit.collider, right);
    EXPECT_EQ(hit.rigidbody(), body);
    // At rest, two children and all, it sleeps.
    EXPECT_EQ(body->velocity().y, 0.0f);
    // Without the body the spheres are static colliders where they stand.
    body->SetEnabled(false);
    EXPECT_EQ(left->attachedRigidbody(), nullptr);
    EXPECT_EQ(HitName({-1, 5, 0}, {0, -1, 0}), "left");
}

TEST_F(PhysicsTest, BodyAtRestSleepsWithExactlyZeroVelocityAndWakesWhenMoved) {
    Box("ground", {0, -0.5f, 0}, {10, 1, 10});
    BoxCollider* crate = Box("crate", {0, 1, 0}, {1, 1, 1});
    Rigidbody* body = Body(crate, false);
    // Two seconds leave time for the half-unit drop, the settling and falling asleep.
    Steps(100);
    // Exact zeros are the sign of sleep; a body still being solved would usually keep tiny
    // leftover velocities.
    EXPECT_EQ(body->velocity().x, 0.0f);
    EXPECT_EQ(body->velocity().y, 0.0f);
    EXPECT_EQ(body->velocity().z, 0.0f);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.02f);
    body->SetVelocity({0, 3, 0});
    // Five steps at a starting speed of 3 raise the crate by about 0.24 after gravity, to roughly
    // 0.74.
    Steps(5);
    EXPECT_GT(crate->transform()->position().y, 0.7f);
    // Lifted by code while asleep, it falls again.
    Steps(100);
    crate->transform()->SetPosition({0, 4, 0});
    // Ten steps of falling cover about 0.22 units, taking the crate to roughly 3.78. A body left
    // asleep would still be at 4.
    Steps(10);
    EXPECT_LT(crate->transform()->position().y, 3.9f);
}

TEST_F(PhysicsTest, CollidersJoinABodyAddedAfterThemAndFollowTheirCentres) {
    // A box on the body's own object (its shape is the body's), moving at 1 unit per second.
    BoxCollider* own = Box("crate", {0, 10, 0});
    Rigidbody* body = Body(own, false, false);
    body->SetVelocity({1, 0, 0});
    Steps(50);
    // The rays below are aimed at the measured x and not at an ideal 1.0, so small integration
    // errors cannot make them miss.
    float x = own->transform()->position().x;
    EXPECT_NEAR(x, 1.0f, 1e-3f);
    // Its centre moves it off the body's origin at once.
    own->center = {0, 0, -3};
    EXPECT_EQ(HitName({x, 20, -3}, {0, -1, 0}), "crate");
    EXPECT_EQ(HitName({x, 20, 0}, {0, -1, 0}), "");
    // A collider added below the body later moves with it too.
    auto* extra = Object("extra", {x, 10, 0}, 0, own->transform())->AddComponent<SphereCollider>();
    // Opposite to the box's offset of -3, so rays at z = 3 and z = -3 tell the two colliders
    // apart.
    extra->center = {0, 0, 3};
    Steps(50);
    x = own->transform()->position().x;
    EXPECT_NEAR(x, 2.0f, 1e-3f);
    EXPECT_EQ(extra->attachedRigidbody(), body);
    EXPECT_EQ(HitName({x, 20, 3}, {0, -1, 0}), "extra");
    EXPECT_EQ(HitName({x, 20, -3}, {0, -1, 0}), "crate");
    // Back to a single centred collider.
    extra->SetEnabled(false);
    own->center = {};
    EXPECT_EQ(HitName({x, 20, 0}, {0, -1, 0}), "crate");
    Steps(50);
    EXPECT_NEAR(own->transform()->position().x, 3.0f, 1e-3f);
    // Adding, moving and disabling colliders in flight shifts the shape around the body, and none
    // of it may disturb the speed set at the beginning.
    EXPECT_NEAR(body->velocity().x, 1.0f, 1e-4f);
}

TEST_F(PhysicsTest, ConvexPieceFallsOntoATriangleMeshFloorAndRests) {
    auto* floor = Object("floor", {0, 0, 0})->AddComponent<MeshCollider>();
    // Two triangles form a flat square at y = 0. Their corner order makes the first one's normal
    // point up, (10, 0, 10) x (10, 0, 0) = (0, 100, 0), toward the falling piece.
    floor->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
    EventRecorder* floorLog = floor->gameObject()->AddComponent<EventRecorder>();
    // An octahedron of radius 0.5, as broken pieces are made, scaled twice in x.
    GameObject* piece = Object("piece", {0, 3, 0});
    // Stretches the half extents to 1, 0.5 and 0.5, so the collision hull has to take the object's
    // scale into account.
    piece->transform()->SetLocalScale({2, 1, 1});
    auto* hull = piece->AddComponent<MeshCollider>();
    hull->convex = true;
    hull->SetMesh({{.5f, 0, 0}, {0, .5f, 0}, {0, 0, .5f}, {-.5f, 0, 0}, {0, -.5f, 0}, {0, 0, -.5f}},
                  {0, 1, 5, 0, 5, 4, 0, 4, 2, 0, 2, 1, 3, 4, 5, 3, 5, 1, 3, 1, 2, 3, 2, 4});
    piece->AddComponent<Rigidbody>();
    Steps(150);
    EXPECT_EQ(floorLog->events, (Events{"collide piece"}));
    const float y = piece->transform()->position().y;
    // Resting on a face, the centre would be 1 / sqrt(1 + 4 + 4), about 0.33, above the floor, and
    // on a tip 0.5. The lower bound catches a piece that sank into the mesh or fell through.
    EXPECT_GT(y, 0.1f);
    EXPECT_LT(y, 0.6f);
}

TEST_F(PhysicsTest, ComponentsCopyTheirAuthoredFields) {
    RegisterPhysicsComponents();

    GameObject* original = Object("original", {0, 0, 0});
    auto* body = original->AddComponent<Rigidbody>();
    body->mass = 3;
    body->isKinematic = true;
    body->constraints = RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotation;
    auto* box = original->AddComponent<BoxCollider>();
    // Each axis has a different size, so a copy that mixed them up would be noticed.
    box->size = {2, 3, 4};
    box->center = {0, 1, 0};
    box->isTrigger = true;
    box->material.bounciness = 0.7f;
    box->material.bounceCombine = PhysicMaterialCombine::Maximum;
    auto* mesh = original->AddComponent<MeshCollider>();
    mesh->convex = true;
    mesh->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 1, 2});
    GameObject* copy = engine.Instantiate(*original);
    auto* body2 = copy->GetComponent<Rigidbody>();
    auto* box2 = copy->GetComponent<BoxCollider>();
    auto* mesh2 = copy->GetComponent<MeshCollider>();
    // Stops the test here if a component is missing, because the checks below dereference all
    // three pointers.
    ASSERT_TRUE(body2 && box2 && mesh2);
    EXPECT_EQ(body2->mass, 3);
    EXPECT_TRUE(body2->isKinematic);
    // Compares the whole set of flags, so losing either of the two combined constraints fails.
    EXPECT_EQ(body2->constraints, body->constraints);
    EXPECT_EQ(box2->size, Vector3(2, 3, 4));
    EXPECT_EQ(box2->center, Vector3(0, 1, 0));
    EXPECT_TRUE(box2->isTrigger);
    EXPECT_EQ(box2->material.bounciness, 0.7f);
    EXPECT_EQ(box2->material.bounceCombine, PhysicMaterialCombine::Maximum);
    EXPECT_TRUE(mesh2->convex);
    // The mesh is handed over through SetMesh and not through plain fields, so the copy has to
    // carry both the vertices and the indices.
    EXPECT_EQ(mesh2->vertices().size(), 4u);
    EXPECT_EQ(mesh2->indices(), (std::vector<int>{0, 1, 2}));
}

TEST_F(PhysicsTest, BouncinessCombinesFromBothMaterials) {
    BoxCollider* ground = Box("ground", {0, -0.5f, 0}, {10, 1, 10});
    SphereCollider* ball = Sphere("ball", {0, 2, 0}, 0.5f);
    Rigidbody* body = Body(ball, false);
    ball->material.bounciness = 1;
    // Maximum has to win over the ground's untouched mode for the ball to keep its full bounce. An
    // average of 1 and 0 would return only a quarter of the 1.5 unit drop, to a height of about
    // 0.875.
    ball->material.bounceCombine = PhysicMaterialCombine::Maximum;
    ground->material.bounciness = 0;
    float highest = 0;
    bool landed = false;
    for (int i = 0; i < 120; ++i) {
        Steps(1);
        // Upward velocity marks the first bounce. Heights before it are ignored, as the starting
        // height of 2 would otherwise satisfy the check below.
        if (body->velocity().y > 0) landed = true;
        if (landed) highest = std::max(highest, ball->transform()->position().y);
    }
    EXPECT_GT(highest, 1.5f);  // back up near where it fell from
    EXPECT_FLOAT_EQ(
        PhysicMaterial::Combine(0.2f, PhysicMaterialCombine::Average, 0.6f, PhysicMaterialCombine::Average),
        0.4f);
    // When the two modes differ, one takes precedence: here Multiply does, giving 0.2 * 0.6 =
    // 0.12, where Minimum would give 0.2.
    EXPECT_FLOAT_EQ(
        PhysicMaterial::Combine(0.2f, PhysicMaterialCombine::Multiply, 0.6f, PhysicMaterialCombine::Minimum),
        0.12f);
}

}  // namespace
}  // namespace sg::test
