#pragma once
// The scheduler of component routines and invokes: what Component::StartCoroutine and
// Component::Invoke hand to the engine, run once per frame by Engine::Tick (invokes first, then
// routines; see engine.h for the frame). Nothing here allocates once its lists have grown to the
// game's usual load: entries name their method or routine by a pointer into the type's table,
// and routine frames come from a pool (routine.h). Invokes wait in a heap ordered by due time,
// so a frame looks only at those that are due: many invokes waiting far ahead cost it nothing.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component_type.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace sg {

class Component;

class Scheduler {
public:
    Scheduler();

    // --- routines ---
    // Runs the routine at once up to its first wait; keeps it unless it ended there. Returns its
    // id, or 0 when it ended at once. `named` is the table entry it was started by, if any.
    std::uint64_t StartRoutine(Component& owner, Routine routine, const ComponentType::NamedRoutine* named,
                               const Routine::Clock& now);
    void StopRoutine(std::uint64_t id);
    // Every routine of the owner, or those started by `name` when it is not empty.
    void StopRoutines(const Component& owner, std::string_view name = {});
    std::size_t RoutineCount() const;
    // Advances every routine whose owner is still active; removes the ended and the stopped.
    void RunRoutines(const Routine::Clock& now);

    // --- invokes ---
    // Calls `method` on `owner` at game time `due`, then every `repeatRate` seconds if above 0.
    void AddInvoke(Component& owner, const ComponentType::NamedMethod& method, double due, float repeatRate);
    // Every invoke of the owner, or those of `name` when it is not empty.
    void CancelInvokes(const Component& owner, std::string_view name = {});
    bool IsInvoking(const Component& owner, std::string_view name) const;
    std::size_t InvokeCount() const;
    // Calls what is due at game time `now` (owners that went inactive lose their invokes).
    void RunInvokes(double now);

private:
    struct RoutineEntry {
        Ref<Component> owner;
        Routine routine;
        std::uint64_t id;
        const ComponentType::NamedRoutine* named;
        bool stopped = false;
    };
    struct InvokeEntry {
        Ref<Component> owner;
        const ComponentType::NamedMethod* method;
        double due;
        float repeatRate;  // <= 0: once
        std::uint64_t order;  // when it was first asked for: invokes due in one frame run in this order
        bool cancelled = false;
    };
    // Heap order: the entry due first (the earlier asked of two due together) on top.
    static bool Later(const InvokeEntry& a, const InvokeEntry& b) {
        return a.due != b.due ? a.due > b.due : a.order > b.order;
    }
    void PushInvoke(InvokeEntry entry);
    // Drops cancelled entries from the heap once they are at least half of it.
    void CompactInvokes();
    void DropCancelled();
    void DropStoppedRoutines();

    std::vector<RoutineEntry> routines;  // grows once, then reused
    std::vector<InvokeEntry> invokes;    // a heap by (due, order); grows once, then reused
    std::vector<InvokeEntry> dueNow;     // the frame's due invokes while they are called
    std::size_t cancelledInHeap = 0;
    std::uint64_t nextRoutineId = 1;
    std::uint64_t nextInvokeOrder = 1;
};

}  // namespace sg
