// What a subscription costs. Adding to an observer list is amortised constant time: the time
// per add stays flat from 1 000 to 80 000 observers (per_add), with the list's arrays doubling
// as they grow. Subscribing and ending a subscription through a handle manager, as a component
// does each time it is enabled and disabled, allocates nothing once warmed
// (allocs_per_subscribe_and_end; the handle objects and member-function observers are reused).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "tests/support/alloc_counter.h"
#include "foundation/core/observer_handle_manager.h"
#include "foundation/core/observer_member.h"

namespace {

using namespace Foundation;

class IOnSubTick {
public:
    virtual ~IOnSubTick() = default;
    virtual void Do(float deltaTime) = 0;
};
class IOnSubShown {
public:
    virtual ~IOnSubShown() = default;
    virtual void Do() = 0;
};

class Subscriber final : public IOnSubTick {
public:
    void Do(float deltaTime) override { total += deltaTime; }
    void Shown() { ++shown; }
    float total = 0;
    int shown = 0;
};

void BM_ObserverListAdd(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    Subscriber subscriber;
    // The handle objects are made up front: what is timed is the list's own growth.
    std::vector<ObserverHandlePtr> handles(n);
    for (auto& h : handles) h = std::make_shared<ObserverHandle>();
    for (auto _ : state) {
        ObserverList<IOnSubTick> list;
        for (std::size_t i = 0; i < n; ++i) list.Add(handles[i], &subscriber);
        benchmark::DoNotOptimize(list.ObserverCount());
    }  // the list frees the handles as it goes
    state.counters["per_add"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ObserverListAdd)->Arg(1000)->Arg(10000)->Arg(80000);

void BM_SubscribeAndEnd(benchmark::State& state) {
    ObserverList<IOnSubTick> ticks;
    ObserverList<IOnSubShown> shown;
    Subscriber subscriber;
    ObserverHandleManager manager;
    MemberObservers members;
    auto round = [&] {
        manager.Observe(ticks, &subscriber);
        manager.Observe(shown, members.Get<&Subscriber::Shown, IOnSubShown>([&] { return &subscriber; }));
        manager.Clear();
    };
    round();  // warms the records, the kept handles and the member-function observer
    const std::uint64_t before = sg::test::AllocationCount();
    constexpr int kCounted = 1000;
    for (int i = 0; i < kCounted; ++i) round();
    state.counters["allocs_per_subscribe_and_end"] =
        static_cast<double>(sg::test::AllocationCount() - before) / (kCounted * 2);
    for (auto _ : state) round();
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_SubscribeAndEnd);

}  // namespace
