// The physics world: a level-sized scene (a tree of 200 static branches, 40 falling spheres,
// 20 kinematic flies with triggers crossing 20 trigger zones), stepped through the engine's frame,
// and ray casts against it. Counts heap allocations per steady frame, both through operator new
// and through Bullet's own allocator (they must be 0).
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <vector>

#include "tests/support/alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collision_events.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

// Bullet's allocator hook (LinearMath/btAlignedAllocator.h), declared here so that the benchmark
// needs no Bullet include path.
void btAlignedAllocSetCustom(void* (*allocFunc)(std::size_t), void (*freeFunc)(void*));

namespace {

// Only ever grows; each benchmark remembers its value at the start and reports the difference. It
// counts calls, not bytes.
std::uint64_t gBulletAllocs = 0;
void* CountingAlloc(std::size_t size) {
    ++gBulletAllocs;
    return std::malloc(size);
}
void CountingFree(void* p) {
    std::free(p);
}

// Flies back and forth along x, moved by its transform each frame (as a path follower would).
class Fly : public sg::Component, public sg::ICollisionHandler {
public:
    // Angle in radians. It advances by one per second, so a full swing between x = -8 and 8 takes
    // about 6.3 seconds.
    float phase = 0;
    // Enters and exits add to the same number, so one complete crossing of a zone counts as two.
    int contacts = 0;
    void Update() override {
        phase += engine().time().deltaTime;
        sg::Vector3 p = transform()->position();
        p.x = 8.0f * std::sin(phase);
        transform()->SetPosition(p);
    }
    void OnTriggerEnter(sg::Collider&) override { ++contacts; }
    void OnTriggerExit(sg::Collider&) override { ++contacts; }
};

struct Level {
    sg::Engine engine;
    // Initialised from the engine, so it must stay declared after it.
    sg::PhysicsWorld& world = sg::PhysicsWorld::Of(engine);
    std::vector<Fly*> flies;

    Level() {
        sg::Scene& scene = engine.CreateScene("bench");
        auto* ground = scene.CreateGameObject("ground")->AddComponent<sg::BoxCollider>();
        ground->size = {200, 1, 200};
        // The box is 1 high, so its top is at y = -10. The balls start at y = -8 with radius 0.5
        // and come to rest near -9.5, below the lowest branches.
        ground->transform()->SetPosition({0, -10.5f, 0});
        for (int i = 0; i < 200; ++i) {
            sg::GameObject* g = scene.CreateGameObject("branch");
            // BM_Raycast selects the branches by this layer number; change both together.
            g->layer = 8;
            g->transform()->SetPosition(
                {static_cast<float>(i % 20) * 2 - 20, static_cast<float>(i / 20) * 2, 0});
            // The modulo works on integers before the cast: branch 5 gets 185 % 180 = 5 degrees.
            // The spread is irregular but the same on every run.
            g->transform()->SetEulerAngles({0, 0, static_cast<float>(i * 37 % 180)});
            auto* c = g->AddComponent<sg::CapsuleCollider>();
            c->radius = 0.2f;
            c->height = 1.5f;
        }
        for (int i = 0; i < 40; ++i) {
            sg::GameObject* g = scene.CreateGameObject("ball");
            g->transform()->SetPosition(
                {static_cast<float>(i % 10) * 3 - 15, -8, static_cast<float>(i / 10) * 3});
            g->AddComponent<sg::SphereCollider>()->radius = 0.5f;
            g->AddComponent<sg::Rigidbody>();
        }
        for (int i = 0; i < 20; ++i) {
            sg::GameObject* zone = scene.CreateGameObject("zone");
            // Zones stand in four rows of five, at x = -8, -4, 0, 4 and 8. The flies below share
            // their y and z, so each fly's swing passes through all five zones of its row.
            zone->transform()->SetPosition(
                {static_cast<float>(i % 5) * 4 - 8, static_cast<float>(i / 5) * 4 + 1, 3});
            auto* z = zone->AddComponent<sg::BoxCollider>();
            z->isTrigger = true;
            z->size = {1, 1, 1};
            sg::GameObject* g = scene.CreateGameObject("fly");
            g->layer = 11;
            g->transform()->SetPosition({0, static_cast<float>(i / 5) * 4 + 1, 3});
            g->AddComponent<sg::Rigidbody>()->isKinematic = true;
            g->AddComponent<sg::SphereCollider>()->radius = 0.3f;
            auto* fly = g->AddComponent<Fly>();
            // Staggers the flies from 0 to 5.7 radians, almost a full turn, so they do not all
            // enter zones in the same frame.
            fly->phase = static_cast<float>(i) * 0.3f;
            flies.push_back(fly);
        }
        // Warm-up: balls land, every pair and buffer has been seen.
        for (int i = 0; i < 400; ++i) engine.Tick(0.02f);
    }
};

void BM_PhysicsFrame(benchmark::State& state) {
    bench::SeedRandomness(1);
    Level level;
    // Installed after the level has been built and warmed up. Blocks Bullet took earlier may be
    // released through CountingFree, which works because Bullet's default allocator also uses
    // malloc and free.
    btAlignedAllocSetCustom(&CountingAlloc, &CountingFree);
    std::uint64_t allocs = sg::test::AllocationCount();
    std::uint64_t bullet = gBulletAllocs;
    for (auto _ : state) level.engine.Tick(0.02f);
    const double frames = static_cast<double>(state.iterations());
    // Counted before the counter's own key is made (that allocates too).
    const std::uint64_t madeInWindow = sg::test::AllocationCount() - allocs;
    state.counters["allocs_per_frame"] = static_cast<double>(madeInWindow) / frames;
    state.counters["bullet_allocs_per_frame"] = static_cast<double>(gBulletAllocs - bullet) / frames;
    state.counters["colliders"] = level.world.ColliderCount();
    int contacts = 0;
    // The flies have counted since they were created, so this total includes the 400 warm-up
    // frames as well as the timed ones.
    for (Fly* f : level.flies) contacts += f->contacts;
    state.counters["trigger_events"] = contacts;
    // Null arguments make Bullet return to its default functions. The level is destroyed after
    // this, so its blocks are released by those.
    btAlignedAllocSetCustom(nullptr, nullptr);
}
BENCHMARK(BM_PhysicsFrame);

void BM_Raycast(benchmark::State& state) {
    Level level;
    btAlignedAllocSetCustom(&CountingAlloc, &CountingFree);
    std::uint64_t allocs = sg::test::AllocationCount();
    std::uint64_t bullet = gBulletAllocs;
    // A mask with only bit 8 set, the branches' layer, so the ground, balls, zones and flies
    // cannot be hit.
    const std::int32_t tree = 1 << 8;
    int hits = 0;
    float angle = 0;
    for (auto _ : state) {
        sg::RaycastHit hit;
        // Turns the ray by 0.1 radian per cast, about 63 casts to a full circle, within the plane
        // z = 0 where the branches are centred. The hit ratio therefore averages over all
        // directions.
        angle += 0.1f;
        if (level.world.Raycast({0, 5, 0}, {std::cos(angle), std::sin(angle), 0}, hit, 15, tree)) ++hits;
    }
    const double casts = static_cast<double>(state.iterations());
    state.counters["allocs_per_cast"] = static_cast<double>(sg::test::AllocationCount() - allocs) / casts;
    state.counters["bullet_allocs_per_cast"] = static_cast<double>(gBulletAllocs - bullet) / casts;
    state.counters["hit_ratio"] = hits / casts;
    btAlignedAllocSetCustom(nullptr, nullptr);
}
BENCHMARK(BM_Raycast);

}  // namespace
