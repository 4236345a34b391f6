// One frame of level 20 in mid-play, as the headless game runs it: the shipped scene loaded
// through the start scene, the built-in player at the pointer (walking, jumping, laying webs,
// catching), flies and enemies on their paths, physics, logic and tweens; no renderer. The level
// runs for a while before measuring. Reports the time per frame (median over repetitions) and
// allocs_per_frame, heap allocations per frame including the physics library's own allocator,
// which must be 0 once the level has run a few seconds.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/common/content_dir.h"
#include "game/setup/register_game.h"
#include "bench/physics_allocations.h"
#include "tests/support/alloc_counter.h"
#include "bench/bench_support.h"
#include "engine/content/project_settings.h"
#include "engine/content/scene_loader.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/di/container.h"
#include "engine/io/data_storage.h"
#include "engine/io/file_system.h"
#include "engine/ui/pointer.h"
#include "foundation/core/rand.h"
#include "foundation/data/data_main.h"
#include "foundation/data/data_main_store.h"
#include "game/autoplay/autoplayer.h"

namespace {

struct Level20 {
    bench::TempFolder folder{"level20"};
    std::filesystem::path dir = folder.Path();
    sg::ProjectSettings project;
    Foundation::DataMainSettings settings;
    std::unique_ptr<sg::DataStorage> storage;
    sg::ManualWallClock clock{1.7e9};
    silkgrove::Autoplayer player;
    std::unique_ptr<sg::Engine> engine;

    Level20() {
        const std::filesystem::path content = silkgrove::FindContentDir();
        project = sg::ProjectSettings::Load(content / "project.json");
        settings = Foundation::DataMainSettings::FromGameSettings(project.gameSettings);
        storage =
            std::make_unique<sg::DataStorage>(sg::PosixFileSystem::Instance(), sg::DataFolder::Resolve(dir));
        silkgrove::RegisterGame();
        bench::SeedRandomness(20);
        {
            Foundation::DataMainStore store(*storage, settings);
            store.SetDataMain(Foundation::DataMainPeremen::nLevel, Foundation::DataValue(std::int32_t{20}),
                              true);
        }
        engine = std::make_unique<sg::Engine>();
        sg::SceneLoader& loader = sg::SceneLoader::Install(*engine, content);
        engine->ProjectContainer().Bind<Foundation::DataMainSettings>(&settings);
        engine->ProjectContainer().Bind<sg::DataStorage>(storage.get());
        engine->SetWallClock(&clock);
        sg::Input::Of(*engine).SetSource(&player);
        loader.LoadScene(0);
    }
    ~Level20() { engine.reset(); }
    void Frame() {
        clock.Advance(1.0 / 60);
        engine->Tick(1.0f / 60);
    }
};

void BM_Level20Frame(benchmark::State& state) {
    bench::QuietLog quiet;
    Level20 level;
    // Into the level and well into play: webs laid, flies stuck and caught.
    for (int i = 0; i < 60 * 20; ++i) level.Frame();
    bench::CountPhysicsAllocations(true);
    // Allocations are counted over ten seconds of play in a fixed window: the timed loop below
    // runs for as long as the benchmark library wants and may reach the win and the next
    // scene's load, which is not a frame of play.
    constexpr int kCounted = 600;
    const std::uint64_t before = sg::test::AllocationCount();
    for (int i = 0; i < kCounted; ++i) level.Frame();
    const std::uint64_t made = sg::test::AllocationCount() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(made) / static_cast<double>(kCounted);
    for (auto _ : state) level.Frame();
    bench::CountPhysicsAllocations(false);
}
BENCHMARK(BM_Level20Frame)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(600)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
