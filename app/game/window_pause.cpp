#include "app/game/window_pause.h"

#include "engine/content/content_error.h"
#include "engine/content/scene_loader.h"
#include "engine/core/game_object.h"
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

// The pause's object in `scene`: a copy of the pause panel, or a bare object when the content has
// no panel (said once in the log).
sg::GameObject* MakePauseObject(sg::Engine& engine, sg::Scene& scene, bool& panel) {
    panel = false;
    if (auto* loader = engine.GetSystem<sg::SceneLoader>()) {
        try {
            if (loader->templates().Exists("pause_panel")) {
                sg::GameObject* g =
                    engine.Instantiate(*loader->templates().Get("pause_panel"), nullptr, &scene);
                panel = true;
                return g;
            }
        } catch (const sg::ContentError& e) {
            sg::Log::Warning(std::string("the pause panel cannot be shown: ") + e.what());
        }
    }
    return scene.CreateGameObject("WindowPause");
}
}  // namespace

WindowPause::~WindowPause() {
    // The time-scale service keeps a pointer to the handle while it is begun.
    if (auto* service = dynamic_cast<Foundation::TimeScaleManager*>(scaler.get()))
        if (frozen) service->EndTimeScale(&handle);
}

bool WindowPause::Pause(sg::Engine& engine) {
    if (paused(engine)) return true;
    Follow(engine);
    sg::Scene* scene = engine.activeScene();
    auto* stack = scene ? scene->FindObjectOfType<Foundation::SceneStateManager>() : nullptr;
    if (!stack) return false;
    auto* s = dynamic_cast<PauseState*>(state.get());
    if (!s || s->gameObject()->scene() != scene) {
        sg::GameObject* g = MakePauseObject(engine, *scene, panel);
        s = g->AddComponent<PauseState>();
        s->updateParentState = false;
        state = s;
    }
    s->gameObject()->SetActive(true);
    stack->Push(s);
    manager = stack;
    Freeze(engine, *scene);
    sg::Log::Info("paused (Escape or a click goes on)");
    return true;
}

void WindowPause::Resume(sg::Engine& engine) {
    Thaw(engine);
    if (!paused(engine)) return;
    auto* stack = dynamic_cast<Foundation::SceneStateManager*>(manager.get());
    stack->Pop(dynamic_cast<Foundation::ISceneState*>(state.get()));
    // The panel goes; a bare pause object stays as it was.
    if (panel) state->gameObject()->SetActive(false);
    manager = nullptr;
    sg::Log::Info("going on");
}

void WindowPause::Follow(sg::Engine& engine) {
    if (frozen && !paused(engine)) Thaw(engine);
}

void WindowPause::Freeze(sg::Engine& engine, sg::Scene& scene) {
    if (frozen) return;
    heldScale = engine.timeScale();
    auto* service = scene.FindObjectOfType<Foundation::TimeScaleManager>();
    if (service) {
        service->BeginTimeScale(&handle, 0);
        scaler = service;
    } else {
        scaler = nullptr;
        engine.SetTimeScale(0);
    }
    frozen = true;
}

void WindowPause::Thaw(sg::Engine& engine) {
    if (!frozen) return;
    frozen = false;
    if (auto* service = dynamic_cast<Foundation::TimeScaleManager*>(scaler.get()))
        service->EndTimeScale(&handle);
    else
        engine.SetTimeScale(heldScale);
    scaler = nullptr;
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

bool WindowPause::showsPanel(sg::Engine& engine) const {
    return panel && paused(engine);
}

}  // namespace silkgrove
