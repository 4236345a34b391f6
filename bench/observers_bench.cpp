// Cost of an observer-list broadcast next to the two usual yardsticks: a plain loop of virtual
// calls over an array of pointers, and a Boost.Signals2 signal with the same observers.
//
// Counters: per_observer is the time of one broadcast divided by its number of observers
// (seconds, so "1.2n" reads 1.2 ns); allocs_per_broadcast counts heap allocations inside the
// timed loop and should read 0 for the observer list.
#include <benchmark/benchmark.h>

#include <boost/signals2.hpp>
#include <cstdint>
#include <vector>

#include "tests/support/alloc_counter.h"
#include "foundation/core/observer_list.h"

// The interface has external linkage and two implementations take turns, as observers of
// several component classes would: the compiler can neither see a closed class hierarchy nor
// guess one target, so every Do stays a real virtual call in all three benchmarks.
namespace bench_observers {
class IOnTick {
public:
    virtual ~IOnTick() = default;
    virtual void Do(float deltaTime) = 0;
};
}  // namespace bench_observers

namespace {
using bench_observers::IOnTick;

class Adder final : public IOnTick {
public:
    void Do(float deltaTime) override { total += deltaTime; }
    float total = 0;
};

class Counter final : public IOnTick {
public:
    void Do(float) override { ++count; }
    int count = 0;
};

// The observers of one benchmark: `n` of them, the two kinds alternating.
class Observers {
public:
    explicit Observers(int n) : adders(static_cast<std::size_t>(n)), counters(static_cast<std::size_t>(n)) {
        for (int i = 0; i < n; ++i) {
            const std::size_t k = static_cast<std::size_t>(i);
            all.push_back(i % 2 == 0 ? static_cast<IOnTick*>(&adders[k])
                                     : static_cast<IOnTick*>(&counters[k]));
        }
    }
    std::vector<Adder> adders;
    std::vector<Counter> counters;
    std::vector<IOnTick*> all;
};

constexpr float kDeltaTime = 0.016f;

void Report(benchmark::State& state, int observers, std::uint64_t allocationsBefore) {
    const std::uint64_t allocations = sg::test::AllocationCount() - allocationsBefore;
    state.counters["per_observer"] =
        benchmark::Counter(static_cast<double>(observers),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_broadcast"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

void BM_ObserverListBroadcast(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Observers observers(n);
    Foundation::ObserverList<IOnTick> list;
    std::vector<Foundation::ObserverHandlePtr> handles(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        list.Add(handles[static_cast<std::size_t>(i)], observers.all[static_cast<std::size_t>(i)]);
    for (IOnTick* o : list.Enumerate()) o->Do(kDeltaTime);  // the snapshot buffer grows here, once

    const std::uint64_t before = sg::test::AllocationCount();
    for (auto _ : state) {
        for (IOnTick* o : list.Enumerate()) o->Do(kDeltaTime);
        benchmark::ClobberMemory();
    }
    Report(state, n, before);
    benchmark::DoNotOptimize(observers.all.data());
}

void BM_VirtualCallLoop(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Observers observers(n);

    const std::uint64_t before = sg::test::AllocationCount();
    for (auto _ : state) {
        for (IOnTick* o : observers.all) o->Do(kDeltaTime);
        benchmark::ClobberMemory();
    }
    Report(state, n, before);
    benchmark::DoNotOptimize(observers.all.data());
}

void BM_Signals2Emit(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Observers observers(n);
    boost::signals2::signal<void(float)> signal;
    for (IOnTick* observer : observers.all)
        signal.connect([observer](float deltaTime) { observer->Do(deltaTime); });
    signal(kDeltaTime);

    const std::uint64_t before = sg::test::AllocationCount();
    for (auto _ : state) {
        signal(kDeltaTime);
        benchmark::ClobberMemory();
    }
    Report(state, n, before);
    benchmark::DoNotOptimize(observers.all.data());
}

}  // namespace

BENCHMARK(BM_ObserverListBroadcast)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_VirtualCallLoop)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_Signals2Emit)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);
