// The built-in player's own cost per frame: a whole level played from a fresh save (level 20, the
// largest tree, and level 15) by the perfect and by the casual player, with the time of every
// call of the player's Poll (where it looks at the level and plans) measured apart from the
// engine's frame (in the thread's CPU time). Reports the slowest frame of the player
// (poll_max_ms, which must stay under 0.5 ms), the 99th percentile and the mean. Seeded (game and player), in
// its own save folder.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/common/content_dir.h"
#include "bench/bench_support.h"
#include "engine/content/project_settings.h"
#include "engine/content/scene_loader.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/di/container.h"
#include "engine/io/data_storage.h"
#include "engine/io/file_system.h"
#include "engine/ui/pointer.h"
#include "foundation/data/data_main.h"
#include "foundation/data/data_main_store.h"
#include "game/autoplay/autoplayer.h"
#include "game/setup/register_game.h"

namespace {

// The player, each of its frames timed.
class TimedPlayer : public sg::PointerSource {
public:
    silkgrove::Autoplayer player;
    std::vector<double> seconds;
    TimedPlayer() { seconds.reserve(1 << 17); }
    // The thread's CPU time, so that a frame the machine's other work interrupts counts only
    // the work it did.
    static double Now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
    }
    void Poll(sg::Engine& engine, float deltaTime, sg::PointerFrame& out) override {
        const double start = Now();
        player.Poll(engine, deltaTime, out);
        seconds.push_back(Now() - start);
    }
};

void PlayOneLevel(benchmark::State& state, int level, const char* skill) {
    bench::QuietLog quiet;
    std::vector<double> all;
    for (auto _ : state) {
        state.PauseTiming();
        const bench::TempFolder folder("autoplay-" + std::to_string(level) + "-" + skill);
        const std::filesystem::path& dir = folder.Path();
        const std::filesystem::path content = silkgrove::FindContentDir();
        const sg::ProjectSettings project = sg::ProjectSettings::Load(content / "project.json");
        Foundation::DataMainSettings settings =
            Foundation::DataMainSettings::FromGameSettings(project.gameSettings);
        sg::DataStorage storage(sg::PosixFileSystem::Instance(), sg::DataFolder::Resolve(dir));
        silkgrove::RegisterGame();
        bench::SeedRandomness(static_cast<std::uint64_t>(level));
        {
            Foundation::DataMainStore store(storage, settings);
            store.SetDataMain(Foundation::DataMainPeremen::nLevel, Foundation::DataValue(std::int32_t{level}),
                              true);
        }
        sg::ManualWallClock clock{1.7e9};
        auto timed = std::make_unique<TimedPlayer>();
        timed->player.SetSkill(*silkgrove::Skill::Named(skill), static_cast<std::uint64_t>(level));
        auto engine = std::make_unique<sg::Engine>();
        sg::SceneLoader& loader = sg::SceneLoader::Install(*engine, content);
        engine->ProjectContainer().Bind<Foundation::DataMainSettings>(&settings);
        engine->ProjectContainer().Bind<sg::DataStorage>(&storage);
        engine->SetWallClock(&clock);
        sg::Input::Of(*engine).SetSource(timed.get());
        loader.LoadScene(0);
        state.ResumeTiming();
        // Until the level is won, or ten minutes of game time.
        for (int frame = 0; frame < 60 * 600 && timed->player.WonLevels() == 0; ++frame) {
            clock.Advance(1.0 / 60);
            engine->Tick(1.0f / 60);
        }
        state.PauseTiming();
        all.insert(all.end(), timed->seconds.begin(), timed->seconds.end());
        state.counters["won"] = timed->player.WonLevels();
        engine.reset();
        state.ResumeTiming();
    }
    std::sort(all.begin(), all.end());
    if (!all.empty()) {
        double sum = 0;
        for (double s : all) sum += s;
        state.counters["poll_max_ms"] = all.back() * 1e3;
        state.counters["poll_p99_us"] = all[all.size() * 99 / 100] * 1e6;
        state.counters["poll_mean_us"] = sum / static_cast<double>(all.size()) * 1e6;
        state.counters["frames"] = static_cast<double>(all.size());
    }
}

void BM_AutoplayerFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    PlayOneLevel(state, level, state.range(1) == 0 ? "perfect" : "casual");
}
BENCHMARK(BM_AutoplayerFrame)
    ->ArgNames({"level", "casual"})
    ->Args({20, 0})
    ->Args({20, 1})
    ->Args({15, 0})
    ->Args({15, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
