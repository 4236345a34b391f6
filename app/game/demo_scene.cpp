#include "app/game/demo_scene.h"

#include <sstream>
#include <vector>

#include "foundation/core/abstract_behaviour.h"
#include "foundation/core/observer_relay.h"
#include "foundation/core/scene_state_manager.h"

namespace silkgrove {
namespace {

using namespace Foundation;

// Counts what its state did.
class StateWatcher : public AbstractBehaviour, public IOnUpdate, public IOnFixedUpdate {
public:
    sg::Ref<ISceneState> state;
    int updates = 0, paused = 0, fixed = 0, lates = 0, shown = 0, hidden = 0, topmost = 0, resigned = 0;

    void Inject(sg::Injector& in) override { in.Require(state); }
    void OnEnable() override {
        AbstractBehaviour::OnEnable();
        Observe<IOnUpdate>(state->OnUpdate());
        Observe<IOnFixedUpdate>(state->OnFixedUpdate());
        Observe(state->OnUpdateDuringPause(), &pauseRelay);
        Observe(state->OnLateUpdate(), &lateRelay);
        Observe(state->OnActivate(), &activateRelay);
        Observe(state->OnDeactivate(), &deactivateRelay);
        Observe(state->OnBecomeTopmost(), &topRelay);
        Observe(state->OnResignTopmost(), &resignRelay);
    }
    void Do(float) override { ++updates; }
    void Do() override { ++fixed; }

private:
    void Paused(float) { ++paused; }
    void Late(float) { ++lates; }
    void Shown() { ++shown; }
    void Hidden() { ++hidden; }
    void Top() { ++topmost; }
    void Resign() { ++resigned; }
    Relay<IOnUpdateDuringPause, &StateWatcher::Paused> pauseRelay{this};
    Relay<IOnLateUpdate, &StateWatcher::Late> lateRelay{this};
    Relay<IOnStateActivate, &StateWatcher::Shown> activateRelay{this};
    Relay<IOnStateDeactivate, &StateWatcher::Hidden> deactivateRelay{this};
    Relay<IOnStateBecomeTopmost, &StateWatcher::Top> topRelay{this};
    Relay<IOnStateResignTopmost, &StateWatcher::Resign> resignRelay{this};
};

// Opens the pause overlay at frame 120, closes it at 240 and shows the result screen at 480.
class DemoDirector : public sg::Component {
public:
    sg::Ref<ISceneStateManager> manager;
    sg::Ref<SceneState> overlay, result;
    void Inject(sg::Injector& in) override { in.Require(manager); }
    void Update() override {
        const auto frame = engine().time().frameCount;
        if (frame == 120) manager->Push(overlay.get());
        if (frame == 240) manager->Pop(overlay.get());
        if (frame == 480) manager->Push(result.get());
    }
};

SceneState* AddState(sg::Scene& scene, const char* name, bool updateParent) {
    auto* go = scene.CreateGameObject(name);
    go->AddComponent<sg::ObjectContext>();
    auto* st = go->AddComponent<SceneState>();
    st->updateParentState = updateParent;
    scene.CreateGameObject("watcher", go->transform())->AddComponent<StateWatcher>();
    return st;
}

}  // namespace

DemoScene BuildDemoScene(sg::Engine& engine) {
    sg::Scene& scene = engine.activeScene() ? *engine.activeScene() : engine.CreateScene("Demo");
    sg::Engine::Construction batch(engine);
    auto* manager = scene.CreateGameObject("SceneStateManager")->AddComponent<SceneStateManager>();
    auto* play = AddState(scene, "Play", false);
    auto* overlay = AddState(scene, "PauseOverlay", false);
    auto* result = AddState(scene, "ResultScreen", true);
    manager->InitialStates.emplace_back(play);
    auto* director = scene.CreateGameObject("Director")->AddComponent<DemoDirector>();
    director->overlay = overlay;
    director->result = result;
    batch.Finish();
    return {&scene};
}

std::string DemoReport(sg::Engine& engine) {
    std::vector<StateWatcher*> watchers;
    engine.FindObjectsOfType<StateWatcher>(watchers);
    std::ostringstream out;
    for (auto* w : watchers) {
        out << w->gameObject()->Parent()->name << ": " << w->updates << " updates, " << w->paused
            << " paused frames, " << w->fixed << " physics steps, " << w->lates << " late passes, shown "
            << w->shown << "x, hidden " << w->hidden << "x, topmost " << w->topmost << "x, resigned "
            << w->resigned << "x\n";
    }
    return out.str();
}

}  // namespace silkgrove
