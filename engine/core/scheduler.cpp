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
    dueNow.reserve(64);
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

void Scheduler::PushInvoke(InvokeEntry entry) {
    // The heap grows for invokes that wait, not for cancelled ones that have not come up yet.
    if (invokes.size() == invokes.capacity() && cancelledInHeap > 0) DropCancelled();
    invokes.push_back(entry);
    std::push_heap(invokes.begin(), invokes.end(), &Scheduler::Later);
}

void Scheduler::AddInvoke(Component& owner, const ComponentType::NamedMethod& method, double due,
                          float repeatRate) {
    PushInvoke({Ref<Component>(&owner), &method, due, repeatRate, nextInvokeOrder++, false});
}

void Scheduler::CompactInvokes() {
    if (cancelledInHeap == 0 || cancelledInHeap * 2 < invokes.size()) return;
    DropCancelled();
}

void Scheduler::DropCancelled() {
    invokes.erase(
        std::remove_if(invokes.begin(), invokes.end(), [](const InvokeEntry& e) { return e.cancelled; }),
        invokes.end());
    std::make_heap(invokes.begin(), invokes.end(), &Scheduler::Later);
    cancelledInHeap = 0;
}

void Scheduler::CancelInvokes(const Component& owner, std::string_view name) {
    if (invokes.empty() && dueNow.empty()) return;
    for (auto& i : invokes)
        if (!i.cancelled && i.owner.get() == &owner && (name.empty() || i.method->name == name)) {
            i.cancelled = true;
            ++cancelledInHeap;
        }
    for (auto& i : dueNow)
        if (!i.cancelled && i.owner.get() == &owner && (name.empty() || i.method->name == name))
            i.cancelled = true;
    CompactInvokes();
}

bool Scheduler::IsInvoking(const Component& owner, std::string_view name) const {
    for (const auto* list : {&invokes, &dueNow})
        for (const auto& i : *list)
            if (!i.cancelled && i.owner.get() == &owner && (name.empty() || i.method->name == name)) return true;
    return false;
}

std::size_t Scheduler::InvokeCount() const {
    std::size_t n = 0;
    for (const auto* list : {&invokes, &dueNow})
        for (const auto& i : *list) n += !i.cancelled;
    return n;
}

void Scheduler::RunInvokes(double now) {
    // A call below may add invokes (they wait for a later frame, even when due at once), cancel
    // any (the heap's or this frame's) or switch owners off. Nested runs do nothing.
    if (!dueNow.empty()) return;
    while (!invokes.empty() && invokes.front().due <= now + kTimeEpsilon) {
        std::pop_heap(invokes.begin(), invokes.end(), &Scheduler::Later);
        if (invokes.back().cancelled)
            --cancelledInHeap;
        else
            dueNow.push_back(invokes.back());
        invokes.pop_back();
    }
    if (dueNow.empty()) return;
    // In the order they were asked for, as one list of them would run.
    std::sort(dueNow.begin(), dueNow.end(),
              [](const InvokeEntry& a, const InvokeEntry& b) { return a.order < b.order; });
    std::size_t i = 0;
    // What was not called when a call throws goes back to wait; the frame's list is emptied.
    struct Restore {
        Scheduler& s;
        std::size_t& i;
        ~Restore() {
            for (std::size_t k = i; k < s.dueNow.size(); ++k)
                if (!s.dueNow[k].cancelled) s.PushInvoke(s.dueNow[k]);
            s.dueNow.clear();
        }
    } restore{*this, i};
    for (; i < dueNow.size(); ++i) {
        InvokeEntry& e = dueNow[i];
        if (e.cancelled) continue;
        Component* c = e.owner.get();
        if (!c || !c->gameObject()->activeInHierarchy()) {
            e.cancelled = true;
            continue;
        }
        auto call = e.method->call;
        const bool repeats = e.repeatRate > 0;
        if (repeats)
            e.due += e.repeatRate;
        else
            e.cancelled = true;
        try {
            call(c);
        } catch (...) {
            // The entry that threw keeps its place if it repeats, as before the call.
            if (repeats && !dueNow[i].cancelled) PushInvoke(dueNow[i]);
            ++i;
            throw;
        }
        if (repeats && !dueNow[i].cancelled) PushInvoke(dueNow[i]);
    }
}

}  // namespace sg
