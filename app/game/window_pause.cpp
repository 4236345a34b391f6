/*
 * Pauses by pushing one reusable state onto the active scene's state stack and resumes by popping
 * it from the remembered stack; both decide by searching that stack rather than by a flag.
 */
#include "app/game/window_pause.h"

#include "engine/core/log.h"
#include "foundation/core/scene_state.h"
#include "foundation/core/scene_state_manager.h"

namespace silkgrove {

namespace {
// A scene state made while the level runs: it is pushed by hand and binds nothing in the scene's
// container (the level's own state keeps the ISceneState binding).
class PauseState : public Foundation::SceneState {
public:
    void InstallBindings(sg::DiContainer&) override {}
};
}  // namespace

bool WindowPause::Pause(sg::Engine& engine) {
    if (paused(engine)) return true;
    sg::Scene* scene = engine.activeScene();
    auto* stack = scene ? scene->FindObjectOfType<Foundation::SceneStateManager>() : nullptr;
    if (!stack) return false;
    auto* s = dynamic_cast<PauseState*>(state.get());
    // The state is reused only inside the scene it was made in; after a switch to another scene a
    // new object is made there.
    if (!s || s->gameObject()->scene() != scene) {
        sg::GameObject* g = scene->CreateGameObject("WindowPause");
        s = g->AddComponent<PauseState>();
        s->updateParentState = false;
        state = s;
    }
    stack->Push(s);
    manager = stack;
    sg::Log::Info("paused (Escape or a click goes on)");
    return true;
}

void WindowPause::Resume(sg::Engine& engine) {
    if (!paused(engine)) return;
    auto* stack = dynamic_cast<Foundation::SceneStateManager*>(manager.get());
    stack->Pop(dynamic_cast<Foundation::ISceneState*>(state.get()));
    // Only the stack is forgotten; the state stays for the next Pause.
    manager = nullptr;
    sg::Log::Info("going on");
}

bool WindowPause::paused(sg::Engine&) const {
    auto* stack = dynamic_cast<Foundation::SceneStateManager*>(manager.get());
    auto* s = dynamic_cast<Foundation::ISceneState*>(state.get());
    if (!stack || !s) return false;
    // Searches the whole stack, not just its top, so the pause still counts with another state
    // pushed over it.
    for (int i = 0; i < stack->Count(); ++i)
        if (stack->StateAt(i) == s) return true;
    return false;
}

}  // namespace silkgrove
