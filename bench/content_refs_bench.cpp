// Checking and loading a scene of many root objects, each referring to the next one by path,
// against the same scene without references: with paths indexed once, the two take about as long.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/content/project_settings.h"
#include "engine/content/scene_file.h"
#include "engine/content/template_store.h"
#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/core/transform.h"

namespace {

class BenchLink : public sg::Component {
public:
    sg::Ref<sg::Transform> next;
    void Fields(sg::FieldVisitor& v) override { v.Field("next", next); }
};

nlohmann::json Objects(int count, bool references) {
    nlohmann::json objects = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        nlohmann::json link = {{"type", "BenchLink"}};
        if (references) link["fields"] = {{"next", "Object " + std::to_string((i + 1) % count) + "/Child"}};
        objects.push_back({{"name", "Object " + std::to_string(i)},
                           {"components", nlohmann::json::array({link})},
                           {"children", nlohmann::json::array({{{"name", "Child"}}})}});
    }
    return {{"objects", objects}};
}

// range(0): root objects (each with one child); range(1): 1 with references, 0 without.
void BM_ContentCheckAndLoad(benchmark::State& state) {
    sg::RegisterCoreComponents();
    sg::ComponentRegistry::Register<BenchLink>("BenchLink");
    const nlohmann::json doc = Objects(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        auto engine = std::make_unique<sg::Engine>();
        auto store = std::make_unique<sg::TemplateStore>(*engine, "no-content", sg::ProjectSettings{});
        sg::Scene& scene = sg::LoadSceneJson(*store, doc, "scenes/Bench.json", "Bench");
        benchmark::DoNotOptimize(&scene);
        state.PauseTiming();  // tearing the scene down is not what is measured
        store.reset();
        engine.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ContentCheckAndLoad)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({50000, 0})
    ->Args({50000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
