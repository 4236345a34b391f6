// One frame of the level world in mid-play: flies and enemies spawned from the element catalogue
// at a quick rhythm along three crossing paths, crossing a row of webs (physics triggers), flies
// sticking and flying on when their webs break, enemies breaking webs, a stuck fly taken out of
// play now and then (as the spider places it). The scene is the world tests' fixture with pools
// of 32. Reports the time per frame and allocs_per_frame, which must be 0 once the level has run
// for a few seconds (pools, not creation).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "bench/bench_support.h"
#include "engine/core/engine.h"
#include "foundation/elements/abstract_element.h"
#include "game/world/flying_object.h"
#include "game/world/flying_object_manager.h"
#include "tests/game/world/world_fixture.h"
#include "tests/support/alloc_counter.h"

namespace {

using Type = Foundation::ConfigElement::TypeElement;

struct WorldLevel {
    sg::test::WorldScene scene;
    std::vector<sg::test::TestWeb*> webs;

    explicit WorldLevel(const std::filesystem::path& folder)
        : scene(folder, sg::test::WorldOptions{.pool = 32, .paths = 3}) {
        silkgrove::FlyingObjectManager& spawner = *scene.spawner;
        spawner._flyingObjects = {Type::Fly, Type::Fly, Type::Fly, Type::Enemy};
        spawner._spawnCooldownTime = 0.5f;
        spawner._speed = 4;
        // A row of webs the spider keeps laying again: each breaks when the break asked is due.
        for (int i = 0; i < 5; ++i) {
            sg::test::TestWeb* web = scene.Web(-8.0f + 4.0f * static_cast<float>(i), "Web", 12);
            web->HoldingTime = 0.8f;
            web->breaksWhenDue = true;
            web->keepAsked = false;
            webs.push_back(web);
        }
        scene.Frame();
        scene.game->GameBegin();
    }

    // Breaks asked of the webs so far (by flies sticking and enemies passing).
    int BreaksAsked() const {
        int n = 0;
        for (const sg::test::TestWeb* web : webs) n += web->askedCount;
        return n;
    }

    // One frame; every 40th frame the first stuck fly in play is taken out, as placing does.
    void Frame() {
        scene.Frame();
        if (scene.engine.time().frameCount % 40 != 0) return;
        for (const auto& element : scene.spawner->SpawnedFlyingObjects()) {
            auto* fly = element->gameObject()->GetComponent<silkgrove::Fly>();
            if (fly && !fly->HoldingWebs.empty()) {
                fly->IsCatched = true;
                scene.spawner->Despawn(element.get());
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
        const int breaksBefore = level.BreaksAsked();
        const std::uint64_t allocs = sg::test::AllocationCount();
        constexpr int kCounted = 600;
        for (int i = 0; i < kCounted; ++i) level.Frame();
        // Counted before the counter's own key is made (that allocates too).
        const std::uint64_t madeInWindow = sg::test::AllocationCount() - allocs;
        state.counters["allocs_per_frame"] =
            static_cast<double>(madeInWindow) / static_cast<double>(kCounted);
        state.counters["breaks_asked"] = level.BreaksAsked() - breaksBefore;  // in the counted window
        state.counters["in_play"] =
            static_cast<double>(level.scene.spawner->SpawnedFlyingObjects().size());
        for (auto _ : state) level.Frame();
    }
}
BENCHMARK(BM_WorldFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
