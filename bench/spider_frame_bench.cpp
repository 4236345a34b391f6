// One frame of the spider in play, driven through the pointer: it walks along a railed branch
// under the floating joystick, turns, and every four seconds a swipe makes it jump to the other
// branch along a web it lays; older webs break and go back to their pool. Reports the time per
// frame and allocs_per_frame, which must be 0 once it has played for a few seconds.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"

#include <cstdint>
#include <map>

#include "tests/support/alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/graphics/animator.h"
#include "engine/graphics/register_components.h"
#include "engine/paths/register_components.h"
#include "engine/paths/spline_path.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/register_components.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/ui/pointer.h"
#include "foundation/core/scene_state_manager.h"
#include "foundation/data/data_main_manager_interface.h"
#include "foundation/elements/element_kinds.h"
#include "foundation/elements/element_manager.h"
#include "foundation/elements/register_components.h"
#include "foundation/input/swipe_manager.h"
#include "foundation/input/touch_manager.h"
#include "game/flow/game_manager.h"
#include "game/world/abstract_spider_web.h"
#include "game/spider/pl_animator.h"
#include "game/spider/pl_arrow.h"
#include "game/spider/pl_check_jump.h"
#include "game/spider/pl_control.h"
#include "game/spider/pl_data.h"
#include "game/spider/pl_main.h"
#include "game/spider/pl_man.h"
#include "game/spider/pl_man_tern.h"
#include "game/spider/pl_mesh.h"
#include "game/spider/pl_move.h"
#include "game/spider/pldo_jump.h"
#include "game/spider/register_components.h"
#include "game/spider/spider_web_manager.h"
#include "game/spider/standart_web.h"
#include "tests/support/project_layers.h"

namespace {

using Type = Foundation::ConfigElement::TypeElement;
using sg::Vector2;
using sg::Vector3;

// The progress store reduced to the level number.
class LevelOnly : public Foundation::AbstractService<Foundation::IDataMainManager>,
                  public Foundation::IDataMainManager {
public:
    Foundation::IObserverList<Foundation::IOnChangeDataMain>& OnChangeDataMain() override { return changes; }
    Foundation::DataValue GetDataMain(Foundation::DataMainPeremen key) override {
        if (key == Foundation::DataMainPeremen::nLevel) return std::int32_t{8};
        return {};
    }
    void SetDataMain(Foundation::DataMainPeremen, const Foundation::DataValue&, bool) override {}
    void PlusDataMain(Foundation::DataMainPeremen, const Foundation::DataValue&, bool) override {}
    void Save() override {}

private:
    Foundation::ObserverList<Foundation::IOnChangeDataMain> changes;
};

// The finger, frame by frame, without a queue: a four-second cycle of walking right with a
// wobbling stick, walking left, then a flick up or down (alternating) that jumps.
class Finger : public sg::PointerSource {
public:
    void Poll(sg::Engine&, float, sg::PointerFrame& out) override {
        const int f = frame++ % 240;
        const Vector2 centre{540, 960};
        const float wobble = static_cast<float>(f % 7) - 3.0f;
        out.fingerId = 0;
        if (f < 90) {
            out.down = true;
            out.position = {centre.x + (f < 4 ? f * 50.0f : 190.0f), centre.y + wobble};
        } else if (f < 100) {
            out.down = false;
        } else if (f < 180) {
            out.down = true;
            out.position = {centre.x - (f < 104 ? (f - 100) * 50.0f : 190.0f), centre.y + wobble};
        } else if (f < 190) {
            out.down = false;
        } else if (f < 195) {
            out.down = true;
            out.position = {centre.x, centre.y + (up ? 1.0f : -1.0f) * (f - 190) * 60.0f};
        } else {
            if (f == 195) up = !up;
            out.down = false;
        }
    }

private:
    int frame = 0;
    bool up = true;
};

struct SpiderScene {
    sg::Engine engine;
    Finger finger;
    silkgrove::SpiderWebManager* webs = nullptr;

    SpiderScene() {
        sg::RegisterCoreComponents();
        sg::RegisterPhysicsComponents();
        sg::RegisterGraphicsComponents();
        sg::RegisterPathComponents();
        Foundation::RegisterFoundationElementsComponents();
        silkgrove::RegisterGameSpiderComponents();
        sg::PhysicsSettings layers;
        sg::test::UseProjectLayerNames(layers);
        layers.gravity = {0, 0, 0};
        sg::PhysicsWorld::Of(engine).SetLayers(layers);
        sg::Input::Of(engine).SetSource(&finger);

        sg::Scene& scene = engine.CreateScene("bench");
        sg::Engine::Construction batch(engine);
        sg::GameObject* services = scene.CreateGameObject("services");
        services->AddComponent<Foundation::TouchManager>();
        services->AddComponent<Foundation::SwipeManager>();
        auto* states = services->AddComponent<Foundation::SceneStateManager>();
        services->AddComponent<LevelOnly>();
        services->AddComponent<silkgrove::GameManager>();
        webs = services->AddComponent<silkgrove::SpiderWebManager>();
        states->InitialStates.emplace_back(
            scene.CreateGameObject("play")->AddComponent<Foundation::SceneState>());
        sg::GameObject* elements = scene.CreateGameObject("elements");
        elements->AddComponent<Foundation::ElementManager>();
        sg::GameObject* web = scene.CreateGameObject("StandartWeb", elements->transform());
        web->layer = 10;
        auto* element = web->AddComponent<Foundation::OneElement>();
        element->typeElement = Type::StandartWeb;
        element->count = 8;
        web->AddComponent<silkgrove::StandartWeb>();
        web->AddComponent<sg::Rigidbody>()->isKinematic = true;
        auto* strand = web->AddComponent<sg::BoxCollider>();
        strand->isTrigger = true;
        strand->center = {0, 0, 0.5f};
        strand->size = {0.05f, 0.05f, 1};
        Branch(scene, {0, 0, 0});
        Branch(scene, {0, 4.5f, 0});
        Spider(scene);
        batch.Finish();
    }

    void Frame() {
        engine.Tick(1.0f / 60.0f);
        // Older webs go, as flies and enemies would break them.
        const auto& list = webs->WebList();
        if (list.size() > 2)
            if (auto* w = list.front()->gameObject()->GetComponent<silkgrove::AbstractSpiderWeb>())
                w->BreakWeb(0.5f);
    }

private:
    static void Branch(sg::Scene& scene, Vector3 centre) {
        sg::GameObject* g = scene.CreateGameObject("branch");
        g->layer = 8;
        g->transform()->SetPosition(centre);
        auto* box = g->AddComponent<sg::BoxCollider>();
        box->center = {0, 0, 0.575f};
        box->size = {8, 1, 0.65f};
        for (float side : {-1.0f, 1.0f}) {
            sg::GameObject* rail = scene.CreateGameObject("rail", g->transform());
            rail->layer = 8;
            auto* r = rail->AddComponent<sg::BoxCollider>();
            r->size = {8, 0.1f, 0.9f};
            r->center = {0, side * 0.55f, -0.25f};
        }
    }
    static void Spider(sg::Scene& scene) {
        sg::GameObject* root = scene.CreateGameObject("Spider");
        root->AddComponent<silkgrove::PL_Main>();
        root->AddComponent<silkgrove::PL_Data>()->_availableWebtypes = {Type::StandartWeb};
        root->AddComponent<silkgrove::PL_Control>();
        root->AddComponent<silkgrove::PL_CheckJump>();
        root->AddComponent<silkgrove::PLDO_Jump>();
        sg::GameObject* body = scene.CreateGameObject("Body", root->transform());
        body->layer = 9;
        auto* rb = body->AddComponent<sg::Rigidbody>();
        rb->useGravity = false;
        rb->constraints =
            sg::RigidbodyConstraints::FreezePositionZ | sg::RigidbodyConstraints::FreezeRotation;
        body->AddComponent<sg::SphereCollider>()->radius = 0.1f;
        body->AddComponent<silkgrove::PL_Mesh>();
        body->AddComponent<silkgrove::PL_Move>();
        sg::GameObject* man = scene.CreateGameObject("Man", body->transform());
        man->AddComponent<silkgrove::PL_Man>();
        man->AddComponent<silkgrove::PL_ManTern>();
        man->AddComponent<sg::Animator>();
        man->AddComponent<silkgrove::PL_Animator>();
        sg::GameObject* arrow = scene.CreateGameObject("ArrowHolder", man->transform());
        arrow->AddComponent<silkgrove::PL_Arrow>();
        scene.CreateGameObject("Arrow", arrow->transform());
    }
};

void BM_SpiderFrame(benchmark::State& state) {
    bench::SeedRandomness(1);
    bench::QuietLog quiet;
    {
        SpiderScene level;
        for (int i = 0; i < 1200; ++i) level.Frame();  // twenty seconds: five jumps, webs recycled
        const std::uint64_t allocs = sg::test::AllocationCount();
        constexpr int kCounted = 960;  // four cycles: walking both ways and four jumps
        for (int i = 0; i < kCounted; ++i) level.Frame();
        // Counted before the counter's own key is made (that allocates too).
        const std::uint64_t madeInWindow = sg::test::AllocationCount() - allocs;
        state.counters["allocs_per_frame"] =
            static_cast<double>(madeInWindow) / static_cast<double>(kCounted);
        state.counters["webs"] = static_cast<double>(level.webs->WebList().size());
        for (auto _ : state) level.Frame();
    }
}
BENCHMARK(BM_SpiderFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
