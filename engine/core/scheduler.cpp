/*
 * Keeps two lists, routines and timed calls, and walks each once per pass. A routine takes its
 * first step when started and enters the list only if it has not finished; an invoke just waits
 * for its due time. Stopping or cancelling only sets a flag, since a routine or a called method
 * can do it, or add entries, while a pass is on; the pass removes flagged entries at its end. For
 * the same reason the loops go by index and hold no reference to an entry across such a call.
 */
#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace sg {

// Frame deltas arrive as floats and add up in doubles: a wait of 0.05 s after five frames of
// 0.01f is over, although the sum falls short of 0.05 by a few parts in 1e9.
constexpr double kTimeEpsilon = 1e-6;

Scheduler::Scheduler() {
    routines.reserve(64);
    invokes.reserve(64);
}

// --- routines ---

std::uint64_t Scheduler::StartRoutine(Component& owner, Routine routine,
                                      const ComponentType::NamedRoutine* named, const Routine::Clock& now) {
    if (!routine.Valid()) return 0;
    const std::uint64_t id = nextRoutineId++;
    if (routine.Step(now, true)) return 0;
    routines.push_back({Ref<Component>(&owner), std::move(routine), id, named, false});
    return id;
}

void Scheduler::StopRoutine(std::uint64_t id) {
    for (auto& e : routines)
        if (e.id == id) e.stopped = true;
}

void Scheduler::StopRoutines(const Component& owner, std::string_view name) {
    for (auto& e : routines)
        if (e.owner.get() == &owner && (name.empty() || (e.named && e.named->name == name))) e.stopped = true;
}

std::size_t Scheduler::RoutineCount() const {
    std::size_t n = 0;
    // Stopped entries stay in the list until the next pass, so size() would count too many.
    for (const auto& e : routines) n += !e.stopped;
    return n;
}

void Scheduler::DropStoppedRoutines() {
    routines.erase(
        std::remove_if(routines.begin(), routines.end(), [](const RoutineEntry& r) { return r.stopped; }),
        routines.end());
}

void Scheduler::RunRoutines(const Routine::Clock& now) {
    // Entries added during the loop lie beyond n and get their next step in the following pass.
    const std::size_t n = routines.size();
    bool any = false;
    // Ended routines go even when one throws.
    struct Dropper {
        Scheduler& s;
        bool& any;
        ~Dropper() {
            if (any) s.DropStoppedRoutines();
        }
    } dropper{*this, any};
    for (std::size_t i = 0; i < n; ++i) {
        if (routines[i].stopped) {
            any = true;
            continue;
        }
        Component* c = routines[i].owner.get();
        // An object found inactive here loses the routine for good; switching it on again does not
        // resume it.
        if (!c || !c->gameObject()->activeInHierarchy()) {
            routines[i].stopped = true;
            any = true;
            continue;
        }
        // The routine may start others (the vector grows): step a moved-out copy.
        Routine r = std::move(routines[i].routine);
        bool done;
        try {
            done = r.Step(now, false);
        } catch (...) {
            // The moved-out routine is lost with the exception, so its entry must not be stepped
            // again.
            routines[i].stopped = true;
            any = true;
            throw;
        }
        // The step may have stopped its own routine, so the flag is read again after it.
        if (done || routines[i].stopped) {
            routines[i].stopped = true;
            any = true;
        } else {
            routines[i].routine = std::move(r);
        }
    }
}

// --- invokes ---

void Scheduler::AddInvoke(Component& owner, const ComponentType::NamedMethod& method, double due,
                          float repeatRate) {
    invokes.push_back({Ref<Component>(&owner), &method, due, repeatRate, false});
}

void Scheduler::CancelInvokes(const Component& owner, std::string_view name) {
    for (auto& i : invokes)
        if (!i.cancelled && i.owner.get() == &owner && (name.empty() || i.method->name == name))
            i.cancelled = true;
}

bool Scheduler::IsInvoking(const Component& owner, std::string_view name) const {
    for (const auto& i : invokes)
        if (!i.cancelled && i.owner.get() == &owner && (name.empty() || i.method->name == name)) return true;
    return false;
}

std::size_t Scheduler::InvokeCount() const {
    std::size_t n = 0;
    for (const auto& i : invokes) n += !i.cancelled;
    return n;
}

void Scheduler::RunInvokes(double now) {
    const std::size_t n = invokes.size();
    bool any = false;
    for (std::size_t i = 0; i < n; ++i) {
        if (invokes[i].cancelled) {
            any = true;
            continue;
        }
        Component* c = invokes[i].owner.get();
        if (!c || !c->gameObject()->activeInHierarchy()) {
            invokes[i].cancelled = true;
            any = true;
            continue;
        }
        if (now + kTimeEpsilon < invokes[i].due) continue;
        auto call = invokes[i].method->call;
        // The entry is settled before the call, which may grow the list or cancel this very
        // invoke. The next time counts from due, not from now, and one pass makes one call: with
        // due 1.0, rate 0.5 and now 2.1, due becomes 1.5 and the next call comes in the next pass.
        if (invokes[i].repeatRate > 0) {
            invokes[i].due += invokes[i].repeatRate;
        } else {
            invokes[i].cancelled = true;
            any = true;
        }
        call(c);
    }
    if (any)
        invokes.erase(
            std::remove_if(invokes.begin(), invokes.end(), [](const InvokeEntry& e) { return e.cancelled; }),
            invokes.end());
}

}  // namespace sg
