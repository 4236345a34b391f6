// One frame of the level world in mid-play: flies and enemies spawned from the element catalogue
// at a quick rhythm, crossing a row of webs along their paths (physics triggers), flies sticking
// and flying on when their webs break, enemies breaking webs, a stuck fly taken out of play now
// and then (as the spider places it). Reports the time per frame and allocs_per_frame, which must
// be 0 once the level has run for a few seconds (pools, not creation).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>
#include <vector>

#include "tests/support/alloc_counter.h"
#include "bench/bench_support.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/graphics/outline.h"
#include "engine/graphics/register_components.h"
#include "engine/io/data_storage.h"
#include "engine/io/file_system.h"
#include "engine/paths/path_follower.h"
#include "engine/paths/register_components.h"
#include "engine/paths/spline_path.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/register_components.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/services/analytics.h"
#include "engine/ui/pointer.h"
#include "foundation/core/scene_state_manager.h"
#include "foundation/data/data_main_manager.h"
#include "foundation/elements/element_kinds.h"
#include "foundation/elements/element_manager.h"
#include "foundation/elements/register_components.h"
#include "foundation/input/touch_manager.h"
#include "game/flow/game_manager.h"
#include "game/world/abstract_spider_web.h"
#include "game/world/flying_object.h"
#include "game/world/flying_object_manager.h"
#include "game/world/register_components.h"
#include "tests/support/project_layers.h"

namespace {

using Type = Foundation::ConfigElement::TypeElement;

// A web that breaks when the time asked of it has come and is laid again at once (the spider
// keeps laying webs): it raises its destroy event, as the spider's web does, and starts over.
class BenchWeb : public silkgrove::AbstractSpiderWeb {
public:
    double due = -1;
    void InitializeWeb(Foundation::AbstractElement*, AbstractSpiderWeb*, sg::Vector3, float) override {}
    void ChangeEndPoint(sg::Vector3, float) override {}
    void ChangeEndPoint(float, float) override {}
    void BreakWeb(float delatTime) override {
        const double at = engine().time().time + static_cast<double>(delatTime);
        if (due < 0 || at < due) due = at;
    }
    void Update() override {
        if (due < 0 || engine().time().time < due) return;
        due = -1;
        if (!OnWebDestroy.Empty()) OnWebDestroy.Invoke(this);
        OnWebDestroy.Clear();
    }
};

struct WorldLevel {
    std::filesystem::path dir;
    sg::DataStorage storage;
    sg::RecordingAnalytics analytics;
    sg::ScriptedPointer pointer;
    sg::Engine engine;
    silkgrove::GameManager* game = nullptr;
    silkgrove::FlyingObjectManager* spawner = nullptr;

    explicit WorldLevel(std::filesystem::path folder)
        : dir(std::move(folder)), storage(sg::PosixFileSystem::Instance(), sg::DataFolder(dir)) {
        sg::RegisterCoreComponents();
        sg::RegisterPhysicsComponents();
        sg::RegisterGraphicsComponents();
        sg::RegisterPathComponents();
        Foundation::RegisterFoundationElementsComponents();
        silkgrove::RegisterGameWorldComponents();
        sg::PhysicsSettings layers = sg::PhysicsWorld::Of(engine).layers();
        sg::test::UseProjectLayerNames(layers);
        sg::PhysicsWorld::Of(engine).SetLayers(layers);
        engine.ProjectContainer().Bind<sg::DataStorage>(&storage);
        engine.ProjectContainer().Bind<sg::IAnalytics>(&analytics);
        sg::Input::Of(engine).SetSource(&pointer);

        sg::Scene& scene = engine.CreateScene("level");
        sg::Engine::Construction batch(engine);
        sg::GameObject* services = scene.CreateGameObject("services");
        services->AddComponent<Foundation::SceneStateManager>();
        services->AddComponent<Foundation::TouchManager>();
        services->AddComponent<Foundation::DataMainManager>();
        game = services->AddComponent<silkgrove::GameManager>();
        sg::GameObject* begin = scene.CreateGameObject("Begin");
        begin->AddComponent<sg::ObjectContext>();
        game->StateBegin = begin->AddComponent<Foundation::SceneState>();
        for (int i = 0; i < 3; ++i) {
            auto* path = scene.CreateGameObject("Path")->AddComponent<sg::SplinePath>();
            path->type = sg::SplinePath::Type::Linear;
            const float y = static_cast<float>(i - 1) * 3.0f;
            path->points = {{-12, y, 0}, {12, -y, 0}};
        }
        sg::GameObject* elements = scene.CreateGameObject("Elements");
        elements->AddComponent<Foundation::ElementManager>();
        Creature(scene, elements->transform(), Type::Fly);
        Creature(scene, elements->transform(), Type::Enemy);
        spawner = scene.CreateGameObject("Spawner")->AddComponent<silkgrove::FlyingObjectManager>();
        spawner->_flyingObjects = {Type::Fly, Type::Fly, Type::Fly, Type::Enemy};
        spawner->_spawnCooldownTime = 0.5f;
        spawner->_speed = 4;
        for (int i = 0; i < 5; ++i) {
            sg::GameObject* web = scene.CreateGameObject("Web");
            web->layer = 10;
            web->transform()->SetPosition({-8.0f + 4.0f * static_cast<float>(i), 0, 0});
            web->AddComponent<sg::Rigidbody>()->isKinematic = true;
            web->AddComponent<sg::BoxCollider>()->size = {0.1f, 12, 1};
            web->AddComponent<BenchWeb>()->HoldingTime = 0.8f;
        }
        batch.Finish();
        engine.Tick(1.0f / 60.0f);
        game->GameBegin();
    }

    void Creature(sg::Scene& scene, sg::Transform* parent, Type type) {
        sg::GameObject* go = scene.CreateGameObject(type == Type::Fly ? "Fly" : "Enemy", parent);
        auto* element = go->AddComponent<Foundation::OneElement>();
        element->typeElement = type;
        element->count = 32;
        go->AddComponent<sg::Rigidbody>()->isKinematic = true;
        go->AddComponent<sg::PathFollower>()->applyRotation = false;
        sg::GameObject* mesh = scene.CreateGameObject("Mesh", go->transform());
        mesh->layer = 11;
        auto* trigger = mesh->AddComponent<sg::SphereCollider>();
        trigger->isTrigger = true;
        trigger->radius = 0.3f;
        if (type == Type::Fly) {
            go->AddComponent<sg::Outline>()->SetEnabled(false);
            go->AddComponent<silkgrove::Fly>()->mesh11 = mesh;
            mesh->AddComponent<silkgrove::FlyMesh>();
        } else {
            go->AddComponent<silkgrove::Enemy>()->mesh11 = mesh;
            mesh->AddComponent<silkgrove::EnemyMesh>();
        }
    }

    // One frame; every 40th frame the first stuck fly in play is taken out, as placing does.
    void Frame() {
        engine.Tick(1.0f / 60.0f);
        if (engine.time().frameCount % 40 != 0) return;
        for (const auto& element : spawner->SpawnedFlyingObjects()) {
            auto* fly = element->gameObject()->GetComponent<silkgrove::Fly>();
            if (fly && !fly->HoldingWebs.empty()) {
                fly->IsCatched = true;
                spawner->Despawn(element.get());
                break;
            }
        }
    }
};

void BM_WorldFrame(benchmark::State& state) {
    bench::QuietLog quiet;
    bench::TempFolder folder("world");
    bench::SeedRandomness(3);
    {
        WorldLevel level(folder.Path());
        for (int i = 0; i < 1800; ++i) level.Frame();  // thirty seconds: the pools and buffers have grown
        const std::uint64_t allocs = sg::test::AllocationCount();
        constexpr int kCounted = 600;
        for (int i = 0; i < kCounted; ++i) level.Frame();
        // Counted before the counter's own key is made (that allocates too).
        const std::uint64_t madeInWindow = sg::test::AllocationCount() - allocs;
        state.counters["allocs_per_frame"] =
            static_cast<double>(madeInWindow) / static_cast<double>(kCounted);
        state.counters["in_play"] = static_cast<double>(level.spawner->SpawnedFlyingObjects().size());
        for (auto _ : state) level.Frame();
    }
}
BENCHMARK(BM_WorldFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
