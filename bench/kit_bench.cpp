// One frame of the kit's showcase with every family active (no renderer): its demo triggers one
// member of the kit every half second, so coins, effects, texts, timers, fire bursts, projectiles,
// cubes, passers-by and the hint overlays are all in play. Reports the time per frame and
// allocs_per_frame once every member has run a dozen times. What still allocates in the window are
// events, not frames: the progress store's save when coins are credited (file paths and buffers),
// a renderer's material list copied when a new cube takes its level's material, and the destroy
// of a figure that was hit.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>

#include "app/common/content_dir.h"
#include "game/setup/register_game.h"
#include "tests/support/alloc_counter.h"
#include "bench/bench_support.h"
#include "engine/content/scene_file.h"
#include "engine/content/scene_loader.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/io/data_storage.h"
#include "engine/io/file_system.h"
#include "engine/services/analytics.h"
#include "engine/services/haptics.h"
#include "foundation/kit/kit_showcase.h"

namespace {

// Counts haptics without keeping them.
class CountingHaptics : public sg::IHaptics {
public:
    void Play(sg::HapticTypes) override { ++played; }
    int played = 0;
};

struct KitShowcaseScene {
    bench::TempFolder folder{"kit"};
    bool seeded = (bench::SeedRandomness(7), true);
    sg::DataStorage storage{sg::PosixFileSystem::Instance(), sg::DataFolder(folder.Path())};
    sg::RecordingAnalytics analytics;
    CountingHaptics haptics;
    sg::Engine engine;
    Foundation::KitShowcase* showcase = nullptr;

    KitShowcaseScene() {
        silkgrove::RegisterGame();
        engine.ProjectContainer().Bind<sg::DataStorage>(&storage);
        engine.ProjectContainer().Bind<sg::IAnalytics>(&analytics);
        engine.ProjectContainer().Bind<sg::IHaptics>(&haptics);
        engine.screenWidth = 1080;
        engine.screenHeight = 1920;
        const std::filesystem::path content = silkgrove::FindContentDir();
        sg::SceneLoader& loader = sg::SceneLoader::Install(engine, content);
        sg::LoadSceneFile(loader.templates(), content / "showcases" / "kit.json", "kit", -1, true);
        showcase = engine.FindObjectOfType<Foundation::KitShowcase>();
    }
    void Frame() { engine.Tick(1.0f / 60.0f); }
};

void BM_KitShowcaseFrame(benchmark::State& state) {
    bench::QuietLog quiet;
    {
        KitShowcaseScene kit;
        for (int i = 0; i < 60 * 120; ++i) kit.Frame();  // every member thirteen times over
        const std::uint64_t allocs = sg::test::AllocationCount();
        constexpr int kCounted = 60 * 18;  // two rounds of the demo
        for (int i = 0; i < kCounted; ++i) kit.Frame();
        const std::uint64_t madeInWindow = sg::test::AllocationCount() - allocs;
        state.counters["allocs_per_frame"] =
            static_cast<double>(madeInWindow) / static_cast<double>(kCounted);
        state.counters["haptics"] = static_cast<double>(kit.haptics.played);
        for (auto _ : state) kit.Frame();
    }
}
BENCHMARK(BM_KitShowcaseFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
