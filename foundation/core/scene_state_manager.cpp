/*
 * Keeps an ordered list of scene states and runs three passes over it: update, physics step and
 * late update. Push, Pop and GoTop edit the live list and raise statesListChanged; the next pass
 * copies the list into statesCache, settles which state is topmost and then walks the copy from
 * top to bottom. Observers may therefore push or pop during a pass without disturbing the walk,
 * and their change takes effect in the pass after it.
 */
#include "foundation/core/scene_state_manager.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/engine.h"

namespace Foundation {
namespace {
ISceneStateInternal& Internal(ISceneState* s) {
    auto* i = dynamic_cast<ISceneStateInternal*>(s);
    if (!i) throw std::logic_error("a scene state on the stack has no internal interface");
    return *i;
}
}  // namespace

SceneStateManager::SceneStateManager() {
    states.reserve(16);
    statesCache.reserve(16);
}

void SceneStateManager::Push(ISceneState* state) {
    if (!state) throw std::invalid_argument("SceneStateManager::Push: the state is empty");
    ISceneStateInternal& internal = Internal(state);  // before the stack changes
    states.emplace_back(state);
    statesListChanged = true;
    // Activation comes last, so its observers already find the state on the stack, although
    // CurrentState keeps giving the old top until a pass rebuilds.
    internal.InternalActivate();
}

void SceneStateManager::Push(ISceneState* state, int n) {
    if (!state) throw std::invalid_argument("SceneStateManager::Push: the state is empty");
    // A position equal to the size is allowed and appends: with 3 states, n = 3 puts the new one
    // on top and n = 0 puts it below them all.
    if (n < 0 || n > static_cast<int>(states.size()))
        throw std::out_of_range("SceneStateManager::Push: position " + std::to_string(n) +
                                " is outside the stack, which holds " + std::to_string(states.size()) +
                                " states (allowed: 0 to " + std::to_string(states.size()) + ")");
    ISceneStateInternal& internal = Internal(state);
    states.insert(states.begin() + n, sg::Ref<ISceneState>(state));
    statesListChanged = true;
    internal.InternalActivate();
}

void SceneStateManager::Pop(ISceneState* state) {
    if (!state) return;
    statesListChanged = true;
    for (auto it = states.begin(); it != states.end(); ++it)
        if (it->get() == state) {
            states.erase(it);
            break;
        }
    // Resigning comes before deactivation. Once currentState is cleared, the next rebuild has no
    // old state to resign, so the event is not sent a second time.
    if (state == currentState.get()) {
        Internal(state).InternalResignTopmost();
        currentState.Reset();
    }
    Internal(state).InternalDeactivate();
}

void SceneStateManager::GoTop(ISceneState* state) {
    if (!state || states.empty()) return;
    std::size_t at = states.size();
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].get() == state) {
            at = i;
            break;
        }
    if (at == states.size()) return;
    statesListChanged = true;
    // Only two places change: GoTop(B) on A, B, C, D gives A, D, C, B, so the old top takes B's
    // place instead of moving down by one.
    std::swap(states[at], states.back());
    Internal(state).InternalActivate();
}

void SceneStateManager::RebuildIfChanged() {
    if (!statesListChanged) return;
    // Cleared before observers are notified, so a push or pop made by one of them raises it again
    // and leads to another rebuild.
    statesListChanged = false;
    // A state destroyed while on the stack leaves it (a pass that met it asked for this rebuild).
    states.erase(
        std::remove_if(states.begin(), states.end(), [](const sg::Ref<ISceneState>& s) { return !s; }),
        states.end());
    statesCache.clear();
    for (auto& s : states) statesCache.push_back(s);
    ISceneState* top = states.empty() ? nullptr : states.back().get();
    if (top && top != currentState.get()) {
        ISceneState* old = currentState.get();
        currentState.Reset(top);
        // currentState already names the new top when the events go out, and the new state becomes
        // topmost before the old one resigns.
        Internal(top).InternalBecomeTopmost();
        if (old) Internal(old).InternalResignTopmost();
    } else if (!top && currentState) {
        ISceneState* old = currentState.get();
        currentState.Reset();
        Internal(old).InternalResignTopmost();
    }
    int counter = 0;
    for (auto& s : statesCache)
        if (ISceneState* st = s.get()) Internal(st).InternalSetSortingOrder(counter++);
}

void SceneStateManager::RunUpdatePass(float timeDelta) {
    RebuildIfChanged();
    bool updating = true;
    for (std::size_t i = statesCache.size(); i-- > 0;) {
        ISceneState* s = statesCache[i].get();
        if (!s) {
            statesListChanged = true;  // destroyed on the stack: it leaves at the next rebuild
            continue;
        }
        // Once false, updating stays false for the rest of the walk. If the top state returns true
        // and the second false, both get OnUpdate, and those below get OnUpdateDuringPause
        // whatever they return themselves.
        if (updating) {
            for (IOnUpdate* o : s->OnUpdate().Enumerate()) o->Do(timeDelta);
            updating = s->UpdateParentState();
        } else {
            for (IOnUpdateDuringPause* o : s->OnUpdateDuringPause().Enumerate()) o->Do(timeDelta);
        }
    }
}

void SceneStateManager::RunFixedPass() {
    RebuildIfChanged();
    for (std::size_t i = statesCache.size(); i-- > 0;) {
        ISceneState* s = statesCache[i].get();
        if (!s) {
            statesListChanged = true;  // destroyed on the stack: it leaves at the next rebuild
            continue;
        }
        for (IOnFixedUpdate* o : s->OnFixedUpdate().Enumerate()) o->Do();
        // A state that blocks its parent ends the walk, since the physics step has no paused event
        // to deliver further down.
        if (!s->UpdateParentState()) break;
    }
}

void SceneStateManager::RunLatePass(float timeDelta) {
    RebuildIfChanged();
    for (std::size_t i = statesCache.size(); i-- > 0;) {
        ISceneState* s = statesCache[i].get();
        if (!s) {
            statesListChanged = true;  // destroyed on the stack: it leaves at the next rebuild
            continue;
        }
        for (IOnLateUpdate* o : s->OnLateUpdate().Enumerate()) o->Do(timeDelta);
        if (!s->UpdateParentState()) break;
    }
}

void SceneStateManager::Start() {
    for (auto& s : InitialStates)
        if (SceneState* st = s.get()) Push(st);
}

void SceneStateManager::Update() {
    RunUpdatePass(engine().time().deltaTime);
}
void SceneStateManager::FixedUpdate() {
    RunFixedPass();
}
void SceneStateManager::LateUpdate() {
    RunLatePass(engine().time().deltaTime);
}

}  // namespace Foundation
