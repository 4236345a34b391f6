// The touch and swipe services polling a finger that goes down, circles for 100 frames and is
// lifted, again and again: time per frame and heap allocations per frame (they must be 0).
#include <benchmark/benchmark.h>

#include <cmath>

#include "tests/support/alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/ui/pointer.h"
#include "foundation/input/swipe_manager.h"
#include "foundation/input/touch_manager.h"

namespace {

class CirclingFinger : public sg::PointerSource {
public:
    void Poll(sg::Engine&, float, sg::PointerFrame& out) override {
        const int phase = frame++ % 110;
        out.down = phase < 100;
        const float a = static_cast<float>(phase) * 0.1f;
        out.position = {540.0f + 200.0f * std::cos(a), 960.0f + 200.0f * std::sin(a)};
    }

private:
    int frame = 0;
};

class SwipeCounter : public sg::Component, public Foundation::IOnSwipe {
public:
    sg::Ref<Foundation::ISwipeManager> swipes;
    Foundation::ObserverHandlePtr handle;
    int count = 0;
    void Inject(sg::Injector& in) override { in.Require(swipes); }
    void Awake() override { swipes->OnSwipe().Add(handle, this); }
    void Do(sg::Vector2) override { ++count; }
};

void BM_TouchPollingFrame(benchmark::State& state) {
    sg::Engine engine;
    CirclingFinger finger;
    sg::Input::Of(engine).SetSource(&finger);
    auto& scene = engine.CreateScene("touch");
    sg::Engine::Construction batch(engine);
    scene.CreateGameObject("touch")->AddComponent<Foundation::TouchManager>();
    scene.CreateGameObject("swipe")->AddComponent<Foundation::SwipeManager>();
    auto* counter = scene.CreateGameObject("counter")->AddComponent<SwipeCounter>();
    batch.Finish();
    for (int i = 0; i < 330; ++i) engine.Tick(1.0f / 60.0f);  // three whole touches first
    const std::uint64_t allocs = sg::test::AllocationCount();
    for (auto _ : state) engine.Tick(1.0f / 60.0f);
    // Counted before the counter's own key is made (that allocates too).
    const std::uint64_t madeInWindow = sg::test::AllocationCount() - allocs;
    state.counters["allocs_per_frame"] =
        static_cast<double>(madeInWindow) / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(counter->count);
}
BENCHMARK(BM_TouchPollingFrame);

}  // namespace
