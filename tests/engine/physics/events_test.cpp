// Trigger and collision events: when they come, to whom, and when they do not.
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

namespace sg::test {
namespace {

// Moves its kinematic body along +x by `stepX` per physics step, the way chosen.
class Mover : public Component {
public:
    // Both hooks run for either value and `way` lets just one of them act, so the body moves once
    // per frame. The test runs one fixed step per frame, so both ways cover the same ground.
    enum class Way { MovePosition, SetTransform };
    Way way = Way::MovePosition;
    float stepX = 0.1f;
    // Needs a Rigidbody on the same object, since the move is asked of the body and not of the
    // transform.
    void FixedUpdate() override {
        if (way == Way::MovePosition)
            gameObject()->GetComponent<Rigidbody>()->MovePosition(transform()->position() +
                                                                  Vector3(stepX, 0, 0));
    }
    void Update() override {
        if (way == Way::SetTransform)
            transform()->SetPosition(transform()->position() + Vector3(stepX, 0, 0));
    }
};

// The parameter is the way of moving, so one set of expectations has to hold for a move through
// the body and for one written straight to the transform.
class TriggerPassTest : public PhysicsTest, public ::testing::WithParamInterface<Mover::Way> {};

TEST_P(TriggerPassTest, KinematicBodyThroughTriggerGivesOneEnterAndOneExitOnBothObjects) {
    BoxCollider* zone = Box("zone", {0, 0, 0}, {1, 1, 1}, 0, true);
    EventRecorder* zoneLog = Recorder(zone);
    SphereCollider* ball = Sphere("ball", {-3, 0, 0}, 0.25f);
    Body(ball, true);
    EventRecorder* ballLog = Recorder(ball);
    // The mover goes on after Body, because its FixedUpdate looks the Rigidbody up on this object.
    ball->gameObject()->AddComponent<Mover>()->way = GetParam();

    // Zero stands for "not entered yet". That works because the entry is expected at a negative x.
    float enteredAt = 0;
    // Sixty steps of 0.1 carry the ball from x = -3 to 3, well past 0.75 on the far side, so the
    // exit falls within the loop too.
    for (int i = 0; i < 60; ++i) {
        Steps(1);
        if (enteredAt == 0 && !zoneLog->events.empty()) enteredAt = ball->transform()->position().x;
    }
    // The whole list is compared, so a repeated enter or an exit out of order fails as well as a
    // lost one.
    EXPECT_EQ(zoneLog->events, (Events{"enter ball", "exit ball"}));
    EXPECT_EQ(ballLog->events, (Events{"enter zone", "exit zone"}));
    // The ball touches the zone once its centre is within 0.75 of the zone's.
    EXPECT_GE(enteredAt, -0.76f);
    // The ball stands at -0.8, -0.7, -0.6 on successive steps, and -0.7 is the first place that
    // overlaps. The upper bound leaves room for the event to come one step after the overlap.
    EXPECT_LE(enteredAt, -0.55f);
}

INSTANTIATE_TEST_SUITE_P(Ways, TriggerPassTest,
                         ::testing::Values(Mover::Way::MovePosition, Mover::Way::SetTransform));

// The leg has a collider but no body of its own; the body sits on its parent. The zone must name
// the leg, while both the leg and the parent hear of the zone.
TEST_F(PhysicsTest, EventsReachTheObjectOfTheBodyAColliderBelongsTo) {
    BoxCollider* zone = Box("zone", {0, 0, 0}, {1, 1, 1}, 0, true);
    GameObject* root = Object("spider", {0, 5, 0});
    auto* body = root->AddComponent<Rigidbody>();
    body->isKinematic = true;
    auto* rootLog = root->AddComponent<EventRecorder>();
    GameObject* leg = Object("leg", {0, 5, 0}, 0, root->transform());
    leg->AddComponent<SphereCollider>()->radius = 0.2f;
    auto* legLog = leg->AddComponent<EventRecorder>();
    EventRecorder* zoneLog = Recorder(zone);
    // One step with everything at y = 5 puts the colliders in the world outside the zone, so the
    // enter comes from the move that follows.
    Steps(1);
    // Moving the root takes the leg along as its child; the leg's own transform is never written.
    root->transform()->SetPosition({0, 0, 0});
    Steps(2);
    EXPECT_EQ(zoneLog->events, (Events{"enter leg"}));
    EXPECT_EQ(legLog->events, (Events{"enter zone"}));
    EXPECT_EQ(rootLog->events, (Events{"enter zone"}));
}

TEST_F(PhysicsTest, TriggerCarriedByAMovingDynamicBodyFollowsIt) {
    // A body with only a trigger below it, moving at 5 units per second through a wall.
    BoxCollider* wall = Box("wall", {0, 0, 0}, {0.5f, 4, 4}, 8);
    EventRecorder* wallLog = Recorder(wall);
    GameObject* root = Object("spider", {-3, 0, 0});
    Rigidbody* body = root->AddComponent<Rigidbody>();
    // Without gravity the path stays on the x axis and the speed stays at 5, which is 0.1 per step
    // of 0.02. The positions checked below rest on that.
    body->useGravity = false;
    body->SetVelocity({5, 0, 0});
    auto* rootLog = root->AddComponent<EventRecorder>();
    auto* sense = Object("sense", {-3, 0, 0}, 9, root->transform())->AddComponent<SphereCollider>();
    sense->radius = 0.3f;
    sense->isTrigger = true;
    // A step finds the contacts of where things were when it began: the sphere's edge passes
    // the wall's face (x = -0.25) during the 25th step, the 26th finds it.
    Steps(25);
    // The edge starts at -2.7 and has 2.45 to go, or 24.5 steps. After 25 steps the sphere already
    // overlaps the wall, yet no event is due until the next step begins from that pose.
    EXPECT_TRUE(wallLog->events.empty());
    Steps(1);
    EXPECT_EQ(wallLog->events, (Events{"enter sense"}));
    EXPECT_EQ(rootLog->events, (Events{"enter wall"}));
    // The child trigger has followed the body: -3 + 26 * 0.1 = -0.4.
    EXPECT_NEAR(sense->transform()->position().x, -0.4f, 1e-3f);
    Steps(24);
    EXPECT_EQ(wallLog->events, (Events{"enter sense", "exit sense"}));
    EXPECT_EQ(rootLog->events, (Events{"enter wall", "exit wall"}));
    // Fifty steps at 0.1 make exactly 5 units, so the contact with the wall neither stopped nor
    // slowed the body.
    EXPECT_NEAR(root->transform()->position().x, 2.0f, 1e-3f);
}

TEST_F(PhysicsTest, DynamicBallLandingOnGroundCollidesOnceWithUpwardNormal) {
    // Centred at -0.5 and 1 high, the ground has its top at y = 0, so a ball of radius 0.5 rests
    // with its centre at 0.5.
    BoxCollider* ground = Box("ground", {0, -0.5f, 0}, {10, 1, 10});
    EventRecorder* groundLog = Recorder(ground);
    SphereCollider* ball = Sphere("ball", {0, 2, 0}, 0.5f);
    Body(ball, false);
    EventRecorder* ballLog = Recorder(ball);
    // These are 3 seconds, enough to fall 1.5 units and then lie still for a while. The single
    // "collide" below therefore also shows that lasting contact brings no further enters.
    Steps(150);
    EXPECT_EQ(ballLog->events, (Events{"collide ground"}));
    EXPECT_EQ(groundLog->events, (Events{"collide ball"}));
    // Resting on the ground: its pose was written back to the transform.
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);
    // An assertion that ends the test, since the lines after it read contact 0.
    ASSERT_GT(ballLog->last.contactCount, 0);
    EXPECT_GT(ballLog->last.GetContact(0).normal.y, 0.9f);
    // Each side gets the contact as seen from itself: the normal points towards the receiver, up
    // for the ball and down for the ground.
    EXPECT_LT(groundLog->last.GetContact(0).normal.y, -0.9f);
    EXPECT_EQ(ballLog->last.GetContact(0).thisCollider, ball);
    // `rigidbody` is that of the other object. The ground has none, so the ball sees null and the
    // ground sees the ball's body.
    EXPECT_EQ(ballLog->last.rigidbody, nullptr);
    EXPECT_EQ(groundLog->last.rigidbody, ball->attachedRigidbody());
    // It fell about 1.5 units: some 5 units per second, the ground coming up at it.
    EXPECT_GT(ballLog->last.relativeVelocity.y, 4.0f);
    // The relative velocity is the other's minus one's own, so the two sides get opposite signs: 0
    // - (-5) = 5 for the ball and -5 - 0 = -5 for the ground.
    EXPECT_LT(groundLog->last.relativeVelocity.y, -4.0f);
}

enum class Leave { DisableCollider, DeactivateObject, DestroyObject };

class LeaveInsideTest : public PhysicsTest, public ::testing::WithParamInterface<Leave> {};

// Being switched off or destroyed is not the same as moving out: the zone gets no exit, and a
// collider that comes back inside counts as a new arrival.
TEST_P(LeaveInsideTest, ColliderLeavingTheWorldInsideATriggerGivesNoExit) {
    BoxCollider* zone = Box("zone", {0, 0, 0}, {2, 2, 2}, 0, true);
    EventRecorder* zoneLog = Recorder(zone);
    SphereCollider* ball = Sphere("ball", {0, 0, 0}, 0.25f);
    Body(ball, true);
    Steps(2);
    ASSERT_EQ(zoneLog->events, (Events{"enter ball"}));
    switch (GetParam()) {
        case Leave::DisableCollider:
            ball->SetEnabled(false);
            break;
        case Leave::DeactivateObject:
            ball->gameObject()->SetActive(false);
            break;
        case Leave::DestroyObject:
            engine.Destroy(ball->gameObject());
            break;
    }
    Steps(5);
    EXPECT_EQ(zoneLog->events, (Events{"enter ball"}));
    // Only the zone is left, which shows that the ball went out of the world in each of the three
    // ways.
    EXPECT_EQ(world.ColliderCount(), 1);
    // A destroyed object cannot be switched on again, and `ball` must not be used from here on.
    if (GetParam() == Leave::DestroyObject) return;
    // Back in the world, still inside: a new enter.
    if (GetParam() == Leave::DisableCollider)
        ball->SetEnabled(true);
    else
        ball->gameObject()->SetActive(true);
    Steps(2);
    EXPECT_EQ(zoneLog->events, (Events{"enter ball", "enter ball"}));
}

INSTANTIATE_TEST_SUITE_P(Ways, LeaveInsideTest,
                         ::testing::Values(Leave::DisableCollider, Leave::DeactivateObject,
                                           Leave::DestroyObject));

enum class SwitchOff { DisableCollider, DeactivateObject };

class SwitchedOffTest : public PhysicsTest, public ::testing::WithParamInterface<SwitchOff> {
protected:
    void Switch(Collider* c, bool on) {
        if (GetParam() == SwitchOff::DisableCollider)
            c->SetEnabled(on);
        else
            c->gameObject()->SetActive(on);
    }
    // Asks for triggers explicitly, so the zone is found whatever the global query setting is.
    // Room for 8 is ample, as the callers expect one name at most.
    std::vector<std::string> Overlapping(Vector3 centre, float radius) {
        Collider* found[8];
        const int n = world.OverlapSphereNonAlloc(centre, radius, found, 8, kAllLayers,
                                                  QueryTriggerInteraction::Collide);
        std::vector<std::string> names;
        for (int i = 0; i < n; ++i) names.push_back(found[i]->gameObject()->name);
        return names;
    }
};

// The ball stays at rest in the zone while the zone itself goes and comes back. The stone does the
// same job for solid contact: it starts 1.25 above the floor's top at -4.5 and must drop through.
TEST_P(SwitchedOffTest, NothingMeetsASwitchedOffColliderAndSwitchingItOnGivesEnters) {
    BoxCollider* zone = Box("zone", {0, 0, 0}, {2, 2, 2}, 0, true);
    EventRecorder* zoneLog = Recorder(zone);
    SphereCollider* ball = Sphere("ball", {0, 0, 0}, 0.25f);
    Body(ball, true);
    EventRecorder* ballLog = Recorder(ball);
    BoxCollider* floor = Box("floor", {0, -5, 0}, {4, 1, 4});
    EventRecorder* floorLog = Recorder(floor);
    SphereCollider* stone = Sphere("stone", {0, -3, 0}, 0.25f);
    Body(stone, false);
    // A single step is enough for the zone's enter and too short for the stone to reach the floor.
    Steps(1);
    ASSERT_EQ(zoneLog->events, (Events{"enter ball"}));
    Switch(zone, false);
    Switch(floor, false);
    // A collider that joins while they are off takes what they left in the world, as itself.
    Box("late", {0, 0, 0}, {1, 1, 1}, 0, true);
    // In 1.2 seconds the stone falls some 7 units, far below the floor, so it is out of the way
    // when the floor is switched on again.
    Steps(60);
    EXPECT_EQ(zoneLog->events, (Events{"enter ball"}));  // no exit: it left the world
    EXPECT_EQ(ballLog->events, (Events{"enter zone", "enter late"}));
    EXPECT_TRUE(floorLog->events.empty());
    EXPECT_LT(stone->transform()->position().y, -6.0f);  // fell through the floor
    // At y = 0.75 the ray passes over "late" (top at 0.5) and the ball (top at 0.25) and crosses
    // only the space of the zone (top at 1).
    EXPECT_EQ(
        HitName({-10, 0.75f, 0}, {1, 0, 0}, 1000, kDefaultRaycastLayers, QueryTriggerInteraction::Collide),
        "");
    // The ray climbs from -10 to -5.1, past the floor's underside at -5.5, and ends before
    // anything higher up.
    EXPECT_EQ(HitName({0, -10, 0}, {0, 1, 0}, 4.9f), "");
    EXPECT_TRUE(Overlapping({0, 0.75f, 0}, 0.1f).empty());
    EXPECT_TRUE(Overlapping({0, -5, 0}, 0.1f).empty());

    // Back on around the ball at rest: enters on both sides, and the queries see them again.
    Switch(zone, true);
    Switch(floor, true);
    Steps(1);
    EXPECT_EQ(zoneLog->events, (Events{"enter ball", "enter ball"}));
    // "late" is not entered twice: that overlap lasted throughout, and only the zone's was broken.
    EXPECT_EQ(ballLog->events, (Events{"enter zone", "enter late", "enter zone"}));
    EXPECT_EQ(
        HitName({-10, 0.75f, 0}, {1, 0, 0}, 1000, kDefaultRaycastLayers, QueryTriggerInteraction::Collide),
        "zone");
    EXPECT_EQ(HitName({0, -10, 0}, {0, 1, 0}, 4.9f), "floor");
    EXPECT_EQ(Overlapping({0, 0.75f, 0}, 0.1f), (std::vector<std::string>{"zone"}));
    EXPECT_EQ(Overlapping({0, -5, 0}, 0.1f), (std::vector<std::string>{"floor"}));
}

INSTANTIATE_TEST_SUITE_P(Ways, SwitchedOffTest,
                         ::testing::Values(SwitchOff::DisableCollider, SwitchOff::DeactivateObject));

TEST_F(PhysicsTest, ObjectMadeInactiveJoinsWhenFirstActivated) {
    // Never enabled before play: the world only knows of it from its first step on.
    BoxCollider* zone = Box("zone", {0, 0, 0}, {2, 2, 2}, 0, true);
    // Switched off before the first step, so the world has not seen the collider yet.
    zone->gameObject()->SetActive(false);
    EventRecorder* zoneLog = Recorder(zone);
    SphereCollider* ball = Sphere("ball", {0, 0, 0}, 0.25f);
    Rigidbody* body = Body(ball, true);
    body->gameObject()->SetActive(false);
    Steps(3);
    EXPECT_EQ(world.ColliderCount(), 0);
    EXPECT_FALSE(zone->IsInWorld());
    zone->gameObject()->SetActive(true);
    ball->gameObject()->SetActive(true);
    Steps(1);
    EXPECT_EQ(zoneLog->events, (Events{"enter ball"}));
    // The link to the body is in place although both were added while the world had not taken them
    // in.
    EXPECT_EQ(ball->attachedRigidbody(), body);
}

TEST_F(PhysicsTest, HandlerSwitchingTheOtherColliderOffStopsItsEvents) {
    // The zone's handler switches the ball's collider off on enter; the ball hears nothing.
    class Killer : public Component, public ICollisionHandler {
    public:
        // Changes the world in the middle of event delivery, when the ball's side of the same
        // enter is still due. The empty log below also needs the zone to be told first, or the
        // ball would have written its enter already.
        void OnTriggerEnter(Collider& other) override { other.SetEnabled(false); }
    };
    BoxCollider* zone = Box("zone", {0, 0, 0}, {2, 2, 2}, 0, true);
    zone->gameObject()->AddComponent<Killer>();
    SphereCollider* ball = Sphere("ball", {0, 0, 0}, 0.25f);
    Body(ball, true);
    EventRecorder* ballLog = Recorder(ball);
    Steps(3);
    EXPECT_FALSE(ball->IsInWorld());
    EXPECT_TRUE(ballLog->events.empty());
}

class MatrixTest : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MatrixTest, LayersThatDoNotCollideHaveNoEvents) {
    const bool ignore = GetParam();
    // Works on a copy; the change counts only once SetLayers hands it back. It is done before any
    // collider exists.
    PhysicsSettings s = world.layers();
    s.IgnoreLayerCollision(8, 9, ignore);
    world.SetLayers(s);
    // A trigger pair and a collision pair, each across layers 8 and 9.
    BoxCollider* zone = Box("zone", {0, 0, 0}, {1, 1, 1}, 8, true);
    EventRecorder* zoneLog = Recorder(zone);
    SphereCollider* mover = Sphere("mover", {0, 0, 0}, 0.25f, 9);
    Body(mover, true);
    BoxCollider* floor = Box("floor", {10, -0.5f, 0}, {4, 1, 4}, 8);
    EventRecorder* floorLog = Recorder(floor);
    SphereCollider* ball = Sphere("ball", {10, 1, 0}, 0.5f, 9);
    Body(ball, false);
    // Long enough for both outcomes: the ball has 0.5 to fall to the floor, or drops several units
    // if the layers ignore each other.
    Steps(60);
    if (ignore) {
        EXPECT_TRUE(zoneLog->events.empty());
        EXPECT_TRUE(floorLog->events.empty());
        EXPECT_LT(ball->transform()->position().y, -1.0f);  // fell through the floor
    } else {
        EXPECT_EQ(zoneLog->events, (Events{"enter mover"}));
        EXPECT_EQ(floorLog->events, (Events{"collide ball"}));
        EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);
    }
}

INSTANTIATE_TEST_SUITE_P(Matrix, MatrixTest, ::testing::Bool());

TEST_F(PhysicsTest, StaticCollidersNeedABodyForEvents) {
    // Two static colliders overlapping (one a trigger) have no events; a kinematic body does.
    BoxCollider* zone = Box("zone", {0, 0, 0}, {2, 2, 2}, 0, true);
    EventRecorder* zoneLog = Recorder(zone);
    Sphere("rock", {0, 0, 0}, 0.5f);
    Steps(3);
    EXPECT_TRUE(zoneLog->events.empty());
    // The bug lies wholly inside the zone, from x = 0.3 to 0.7. The rock has been there all along
    // and still brings no event.
    Body(Sphere("bug", {0.5f, 0, 0}, 0.2f), true);
    Steps(1);
    EXPECT_EQ(zoneLog->events, (Events{"enter bug"}));
}

TEST_F(PhysicsTest, EventsOfOneStepComeInTheOrderCollidersJoinedTheWorld) {
    BoxCollider* zone = Box("zone", {0, 0, 0}, {4, 4, 4}, 0, true);
    EventRecorder* zoneLog = Recorder(zone);
    // The join order is neither alphabetical nor by rising x, so sorting by either would fail the
    // test.
    std::vector<const char*> names = {"c", "a", "d", "b"};
    float x = 1.5f;
    for (const char* n : names) {
        Body(Sphere(n, {x, 10, 0}, 0.2f), true);
        // The centres run 1.5, 0.5, -0.5, -1.5: all inside the zone's x range of -2 to 2, and too
        // far apart to touch each other.
        x -= 1.0f;
    }
    // Lets all four join at y = 10, above the zone, so that their enters fall together in the next
    // step.
    Steps(1);
    for (const auto& root : scene.Roots())
        if (root->name != "zone")
            root->transform()->SetPosition(root->transform()->position() - Vector3(0, 10, 0));
    Steps(1);
    EXPECT_EQ(zoneLog->events, (Events{"enter c", "enter a", "enter d", "enter b"}));
}

}  // namespace
}  // namespace sg::test
