// Lifecycle of components: batches built together, waking, enabling and disabling.
#include "engine/core/engine.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/injection.h"

namespace sg {

// --- construction ---

Engine::Construction::Construction(Engine& e) : engine(e), firstPending(e.pending.size()) {
    // Components added from here on sit in pending at firstPending or later, which is how nested
    // batches keep theirs apart. The depth is lowered again by Finish, or by InstallAndInject when
    // it throws.
    ++engine.constructionDepth;
}

Engine::Construction::~Construction() {
    // Finish, or a failed Prepare, has already closed the batch and lowered the depth.
    if (finished) return;
    try {
        // An exception leaving a destructor would end the program, so a failure is logged instead.
        Finish();
    } catch (const std::exception& e) {
        Log::Error(std::string("construction left unfinished: ") + e.what());
    }
}

void Engine::Construction::InstallAndInject() {
    // What an earlier Prepare took is already injected; both loops below start after it.
    const std::size_t from = batch.size();
    // An enclosing batch finished first has taken this one's components along.
    const std::size_t first = std::min(firstPending, engine.pending.size());
    // With 4 components pending when the batch opened and 3 added since, entries 4 to 6 move here
    // and pending shrinks back to 4.
    batch.insert(batch.end(), engine.pending.begin() + static_cast<std::ptrdiff_t>(first),
                 engine.pending.end());
    engine.pending.resize(first);

    // All bindings go in before the first injection, so a component can receive what a later one
    // in the batch provides.
    try {
        // 1. contexts install their bindings
        for (std::size_t i = from; i < batch.size(); ++i)
            if (Component* c = batch[i].get()) InstallBindingsOf(*c, context);
        // 2. injection
        for (std::size_t i = from; i < batch.size(); ++i)
            if (Component* c = batch[i].get()) InjectDependencies(*c, context);
    } catch (...) {
        // Closes the batch on the spot: the destructor will not try again, and the depth is
        // lowered here because Finish never reaches its own decrement.
        failed = true;
        finished = true;
        --engine.constructionDepth;
        throw;
    }
}

// Leaves the batch open with its components injected but asleep; more can be added, and Finish
// handles just those before it wakes everything.
void Engine::Construction::Prepare() {
    if (finished) return;
    InstallAndInject();
}

void Engine::Construction::Finish() {
    if (finished) return;
    InstallAndInject();  // what was added since Prepare, or everything
    // Closed before any handler runs, so one that throws does not make the destructor start Finish
    // again.
    finished = true;
    --engine.constructionDepth;
    for (auto& r : batch)
        if (Component* c = r.get()) c->awaitingConstruction = false;
    // 3. every creation handler, then 4. every enable handler
    for (auto& r : batch)
        if (Component* c = r.get();
            c && !c->awoken && !c->destroyPending && c->gameObject()->activeInHierarchy()) {
            // Set before the call, so a handler that leads back to this component cannot wake it
            // twice.
            c->awoken = true;
            c->Awake();
        }
    // A second pass, so each enable handler finds the batch's creation handlers done. The
    // conditions are tested afresh because those handlers may have destroyed, disabled or
    // deactivated components.
    for (auto& r : batch)
        if (Component* c = r.get();
            c && c->awoken && c->isEnabled && !c->destroyPending && c->gameObject()->activeInHierarchy())
            engine.CallEnable(c);
}

namespace {
// One list per nesting depth: a walk started inside another gets the next list and leaves the
// outer one alone. The lists are held by unique_ptr, so a lent reference stays valid when the
// outer vector grows.
std::vector<Ref<Component>>& LendScratch(std::vector<std::unique_ptr<std::vector<Ref<Component>>>>& lists,
                                         std::size_t depth) {
    if (depth == lists.size())
        lists.push_back(std::make_unique<std::vector<Ref<Component>>>());  // grows once
    auto& list = *lists[depth];
    list.clear();
    return list;
}
}  // namespace

Engine::ScratchList::ScratchList(Engine& e) : list(LendScratch(e.scratchLists, e.scratchDepth)), engine(e) {
    ++engine.scratchDepth;
}

// The reference must be bound in the initializer, hence the lambda; it picks the list before the
// depth goes up. A DestroyNow called from a handler of an outermost one thus uses list 1 while
// list 0 is still being walked.
Engine::SubtreeList::SubtreeList(Engine& e)
    : engine(e), list([&e]() -> std::vector<GameObject*>& {
          if (e.subtreeDepth == e.subtreeLists.size())
              e.subtreeLists.push_back(std::make_unique<std::vector<GameObject*>>());  // grows once
          auto& l = *e.subtreeLists[e.subtreeDepth];
          l.clear();
          return l;
      }()) {
    ++engine.subtreeDepth;
}

Engine::SubtreeList::~SubtreeList() {
    // Empties the list but keeps its capacity for the next borrower at this depth.
    list.clear();
    --engine.subtreeDepth;
}

Engine::ScratchList::~ScratchList() {
    list.clear();
    --engine.scratchDepth;
}

void Engine::RegisterComponent(Component* c) {
    c->registered = true;
    c->serial = nextSerial++;
    const std::uint8_t hooks = c->Type().hooks;
    // Bit h of hooks stands for frameLists[h]: hooks of 5 (binary 101) puts the component in lists
    // 0 and 2. The stored index lets UnregisterComponent find the slot without a search.
    for (int h = 0; h < 3; ++h)
        if (hooks & (1u << h)) {
            c->hookIndex[h] = static_cast<std::int32_t>(frameLists[h].size());
            frameLists[h].push_back(c);  // grows with the scene, then reused
        }
}

void Engine::UnregisterComponent(Component* c) {
    for (int h = 0; h < 3; ++h) {
        auto& list = frameLists[h];
        const std::int32_t i = c->hookIndex[h];
        if (i >= 0 && static_cast<std::size_t>(i) < list.size() && list[static_cast<std::size_t>(i)] == c) {
            // The slot is emptied, not erased, so the indices of other components and any walk
            // over the list stay valid. The dirty flag records that there are gaps.
            list[static_cast<std::size_t>(i)] = nullptr;
            componentsDirty = true;
        }
        c->hookIndex[h] = -1;
    }
    c->registered = false;
}

std::size_t Engine::FrameListSize(FrameHook hook) const {
    std::size_t n = 0;
    // hook is a mask too: with two bits set, a component in both lists counts twice. Emptied slots
    // are left out.
    for (int h = 0; h < 3; ++h)
        if (hook & (1u << h))
            for (Component* c : frameLists[h]) n += c != nullptr;
    return n;
}

void Engine::BringToLife(Component* c) {
    try {
        InstallBindingsOf(*c, nullptr);
        InjectDependencies(*c, nullptr);
    } catch (...) {
        // Not injected: it stays asleep, like a batch whose injection failed, and is never woken
        // by a later activation.
        c->awaitingConstruction = true;
        throw;
    }
    AwakeAndEnable(c);
}

void Engine::AwakeAndEnable(Component* c) {
    if (!c->gameObject()->activeInHierarchy()) return;
    // Awake may destroy the component, so it is not touched again until this Ref has been checked.
    Ref<Component> alive(c);
    if (!c->awoken) {
        c->awoken = true;
        c->Awake();
    }
    if (alive && c->isEnabled && !c->destroyPending && c->gameObject()->activeInHierarchy()) CallEnable(c);
}

void Engine::CallEnable(Component* c) {
    // Pairs with CallDisable: the enable handler cannot run twice without a disable in between.
    if (c->enableCalled) return;
    c->enableCalled = true;
    c->subscriptionsEnded = false;
    // Queued at most once, however often the component is switched off and on before it starts.
    if (!c->started && !c->startQueued) {
        c->startQueued = true;
        startQueue.emplace_back(c);
    }
    c->OnEnable();
}

void Engine::CallDisable(Component* c) {
    if (!c->enableCalled) return;
    c->enableCalled = false;
    Ref<Component> alive(c);
    // Subscriptions end after the handler, which can therefore still use them, and only if it has
    // not destroyed the component.
    c->OnDisable();
    if (alive) EndSubscriptionsOf(c);
}

void Engine::EndSubscriptionsOf(Component* c) {
    // CallDestroy reads this flag, so a component already disabled does not end its subscriptions
    // a second time.
    c->subscriptionsEnded = true;
    c->EndSubscriptions();
}

}  // namespace sg
