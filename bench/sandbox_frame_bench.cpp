// One frame of the sandbox showcase in mid-play (physics, logic, tweens; no renderer), driven
// through the pointer: a tap begins play, then every four seconds a flick up or down (alternating)
// jumps between the home branch and the bough, laying a web. The level number is stored as 40, so
// a fly held in a web breaks it after 2 s and flies on: flies spawn, stick, break webs and go
// back to their pool, webs too. Reports the time per frame and allocs_per_frame (heap allocations
// per frame including the physics library's own allocator), which must be 0 once the level has
// run for a few seconds.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>

#include "bench/bench_support.h"
#include "bench/physics_allocations.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/pointer.h"
#include "foundation/data/data_main_store.h"
#include "game/world/flying_object_manager.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/game_scene.h"

namespace {

using sg::Vector2;

// The finger, frame by frame, without a queue: a tap, then a four-second cycle ending in a flick.
class Finger : public sg::PointerSource {
public:
    void Poll(sg::Engine&, float, sg::PointerFrame& out) override {
        const Vector2 centre{540, 960};
        const int n = frame++;
        out.fingerId = 0;
        out.position = centre;
        if (n < 40) {
            out.down = n == 30;  // the tap that begins play
            return;
        }
        const int f = (n - 40) % 240;
        if (f < 5) {
            out.down = true;
            out.position = {centre.x, centre.y + (up ? 1.0f : -1.0f) * f * 60.0f};
        } else {
            if (f == 5) up = !up;
            out.down = false;
        }
    }

private:
    int frame = 0;
    bool up = true;
};

// The sandbox as the tests load it (tests/support/game_scene.h), its generators seeded with 40,
// its own empty data folder, and the finger above as its pointer.
class SandboxLevel : public sg::test::GameScene {
public:
    SandboxLevel() : GameScene(40) {
        {
            Foundation::DataMainStore store(storage);
            store.SetDataMain(Foundation::DataMainPeremen::nLevel, Foundation::DataValue(std::int32_t{40}),
                              true);
        }
        sg::Input::Of(engine).SetSource(&finger);
        std::ifstream file(ContentDir() / "showcases" / "sandbox.json");
        Load(nlohmann::json::parse(file), "showcases/sandbox.json", "sandbox", -1);
    }
    void Frame() { engine.Tick(1.0f / 60.0f); }

private:
    Finger finger;
};

void BM_SandboxFrame(benchmark::State& state) {
    bench::QuietLog quiet;
    {
        SandboxLevel level;
        for (int i = 0; i < 1200; ++i) level.Frame();  // twenty seconds: flies spawned, stuck, freed
        bench::CountPhysicsAllocations(true);
        const std::uint64_t allocs = sg::test::AllocationCount();
        constexpr int kCounted = 960;  // four cycles, four jumps
        for (int i = 0; i < kCounted; ++i) level.Frame();
        // Counted before the counter's own key is made (that allocates too).
        const std::uint64_t madeInWindow = sg::test::AllocationCount() - allocs;
        bench::CountPhysicsAllocations(false);
        state.counters["allocs_per_frame"] =
            static_cast<double>(madeInWindow) / static_cast<double>(kCounted);
        state.counters["flies"] = static_cast<double>(level.spawner->SpawnedFlyingObjects().size());
        for (auto _ : state) level.Frame();
    }
}
BENCHMARK(BM_SandboxFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
