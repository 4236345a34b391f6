/*
 * Builds a scene and its physics world anew for each test, with helpers that create objects,
 * colliders and bodies in one call and record what the handlers receive. A test places its
 * objects, attaches recorders, runs frames and then compares the recorded strings, or asks the
 * world directly through a ray cast. The builders return plain pointers to components that belong
 * to their game objects, so a pointer is of use only while its object lives.
 */
#pragma once
// A scene with a physics world, object builders and a handler that records the events it gets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collision_events.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace sg::test {

// Writes "enter X", "exit X", "collide X" for the other collider's object X.
class EventRecorder : public Component, public ICollisionHandler {
public:
    std::vector<std::string> events;
    Collision last;
    // Owns the contacts that `last` points to, so a test can read them after the event is over.
    std::vector<ContactPoint> lastContacts;

    void OnTriggerEnter(Collider& other) override { events.push_back("enter " + other.gameObject()->name); }
    void OnTriggerExit(Collider& other) override { events.push_back("exit " + other.gameObject()->name); }
    void OnCollisionEnter(const Collision& c) override {
        events.push_back("collide " + c.gameObject()->name);
        last = c;
        lastContacts.assign(c.contacts, c.contacts + c.contactCount);
        // Must follow the assign, which may move the vector's storage. Without it `last` would
        // keep the sender's pointer. The contacts hold until the next collision overwrites them.
        last.contacts = lastContacts.data();
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    // Stays first: members are initialised in the order they are declared, and the scene and the
    // world are both obtained from it.
    Engine engine;
    Scene& scene = engine.CreateScene("physics");
    PhysicsWorld& world = PhysicsWorld::Of(engine);

    // The tests give layers as bare numbers and look them up by these names, so numbers and names
    // have to stay in step.
    PhysicsTest() {
        PhysicsSettings s;
        s.names[8] = "Tree";
        s.names[9] = "PL";
        s.names[10] = "Web";
        s.names[11] = "FlyingObject";
        world.SetLayers(s);
    }

    GameObject* Object(const std::string& name, Vector3 position, int layer = 0,
                       Transform* parent = nullptr) {
        GameObject* g = scene.CreateGameObject(name, parent);
        g->layer = layer;
        // Sets the world position after parenting, so a child's `position` is not an offset from
        // its parent.
        g->transform()->SetPosition(position);
        return g;
    }
    BoxCollider* Box(const std::string& name, Vector3 position, Vector3 size = {1, 1, 1}, int layer = 0,
                     bool trigger = false) {
        GameObject* g = Object(name, position, layer);
        auto* b = g->AddComponent<BoxCollider>();
        // Full edge lengths, not halves: size 1 at x = 5 has its near face at 4.5.
        b->size = size;
        b->isTrigger = trigger;
        return b;
    }
    SphereCollider* Sphere(const std::string& name, Vector3 position, float radius, int layer = 0,
                           bool trigger = false) {
        GameObject* g = Object(name, position, layer);
        auto* s = g->AddComponent<SphereCollider>();
        s->radius = radius;
        s->isTrigger = trigger;
        return s;
    }
    static Rigidbody* Body(Collider* c, bool kinematic, bool gravity = true) {
        // The body goes on the collider's own object. For a body on a parent, tests add the
        // Rigidbody themselves.
        auto* r = c->gameObject()->AddComponent<Rigidbody>();
        r->isKinematic = kinematic;
        r->useGravity = gravity;
        return r;
    }
    static EventRecorder* Recorder(Collider* c) { return c->gameObject()->AddComponent<EventRecorder>(); }

    // Frames of exactly one fixed step each.
    void Steps(int n) { engine.Run(n, 0.02f); }

    // Name of the first collider the ray hits, or "" for none.
    std::string HitName(Vector3 origin, Vector3 dir, float maxDistance = 1000.0f,
                        std::int32_t mask = kDefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal,
                        float* distance = nullptr) {
        RaycastHit hit;
        // On a miss `distance` is left untouched, so a value the caller set beforehand, such as
        // -1, shows that nothing was hit.
        if (!world.Raycast(origin, dir, hit, maxDistance, mask, q)) return "";
        if (distance) *distance = hit.distance;
        return hit.collider->gameObject()->name;
    }
};

using Events = std::vector<std::string>;

}  // namespace sg::test
