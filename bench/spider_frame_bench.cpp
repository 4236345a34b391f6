// One frame of the spider in play, driven through the pointer: it walks along a railed branch
// under the floating joystick, turns, and every four seconds a swipe makes it jump to the other
// branch along a web it lays; older webs break and go back to their pool. Reports the time per
// frame and allocs_per_frame, which must be 0 once it has played for a few seconds.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/bench_support.h"
#include "engine/core/engine.h"
#include "engine/ui/pointer.h"
#include "game/spider/spider_web_manager.h"
#include "game/world/abstract_spider_web.h"
#include "tests/game/spider/spider_fixture.h"
#include "tests/support/alloc_counter.h"

namespace {

using sg::Vector2;

// The finger, frame by frame, without a queue: a four-second cycle of walking right with a
// wobbling stick, walking left, then a flick up or down (alternating) that jumps.
class Finger : public sg::PointerSource {
public:
    // Each call is one step of the script, whatever the time step passed in, so the cycle lasts
    // four seconds only when polled once a frame at 60 frames a second.
    void Poll(sg::Engine&, float, sg::PointerFrame& out) override {
        const int f = frame++ % 240;
        const Vector2 centre{540, 960};
        // Runs through -3..3 pixels, so the held stick never rests at one point.
        const float wobble = static_cast<float>(f % 7) - 3.0f;
        out.fingerId = 0;
        if (f < 90) {
            out.down = true;
            // The first four frames drag out 0, 50, 100 and 150 pixels before holding at 190, so
            // the press begins at the centre and the stick is pulled from there.
            out.position = {centre.x + (f < 4 ? f * 50.0f : 190.0f), centre.y + wobble};
        } else if (f < 100) {
            // Ten frames without contact separate the two walks, so the next drag is a new press
            // from the centre. The position is left unwritten while the finger is up.
            out.down = false;
        } else if (f < 180) {
            out.down = true;
            out.position = {centre.x - (f < 104 ? (f - 100) * 50.0f : 190.0f), centre.y + wobble};
        } else if (f < 190) {
            out.down = false;
        } else if (f < 195) {
            out.down = true;
            // Five frames move the finger 0, 60, 120, 180 and 240 pixels from the centre, and it
            // lifts on the next one.
            out.position = {centre.x, centre.y + (up ? 1.0f : -1.0f) * (f - 190) * 60.0f};
        } else {
            // Flipped once, on the first frame after the flick. Changing it during the five drag
            // frames would reverse the swipe halfway.
            if (f == 195) up = !up;
            out.down = false;
        }
    }

private:
    int frame = 0;
    bool up = true;
};

// The tests' spider level (tests/game/spider/spider_fixture.h) at level 8, with two railed
// branches 4.5 apart, the spider on the lower one, and the finger above as its pointer.
struct SpiderScene {
    Finger finger;
    sg::test::SpiderLevel level{{.nLevel = 8, .build = [](sg::test::SpiderLevel& l) {
                                     l.Branch("branch", {0, 0, 0}, {8, 1});
                                     l.Branch("bough", {0, 4.5f, 0}, {8, 1});
                                 }}};
    silkgrove::SpiderWebManager* webs = level.webs;

    SpiderScene() { sg::Input::Of(level.engine).SetSource(&finger); }

    void Frame() {
        level.engine.Tick(1.0f / 60.0f);
        // Older webs go, as flies and enemies would break them.
        const auto& list = webs->WebList();
        if (list.size() > 2)
            if (auto* w = list.front()->gameObject()->GetComponent<silkgrove::AbstractSpiderWeb>())
                w->BreakWeb(0.5f);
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
