/*
 * Builds a small scene that exercises the state stack and reports what happened in it. Clicks and
 * the frame count drive DemoDirector, which pushes and pops states on the manager; each state's
 * signals reach a StateWatcher that only counts them. The report reads those counters and the
 * progress store afterwards. References between the objects are partly injected and partly
 * assigned by hand while the scene is being built.
 */
#include "app/game/demo_scene.h"

#include <sstream>
#include <vector>

#include "foundation/core/abstract_behaviour.h"
#include "foundation/core/scene_state_manager.h"
#include "foundation/data/data_main_manager.h"
#include "foundation/input/touch_manager.h"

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
        // The two interface subscriptions arrive at the Do overloads, told apart by signature:
        // Do(float) for updates, Do() for physics steps. A pause tick also carries a float, so it
        // needs a named handler to be counted separately.
        Observe<IOnUpdate>(state->OnUpdate());
        Observe<IOnFixedUpdate>(state->OnFixedUpdate());
        Observe<&StateWatcher::Paused>(state->OnUpdateDuringPause());
        Observe<&StateWatcher::Late>(state->OnLateUpdate());
        Observe<&StateWatcher::Shown>(state->OnActivate());
        Observe<&StateWatcher::Hidden>(state->OnDeactivate());
        Observe<&StateWatcher::Top>(state->OnBecomeTopmost());
        Observe<&StateWatcher::Resign>(state->OnResignTopmost());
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
};

// A click toggles the pause overlay; frame 480 shows the result screen and counts the run.
class DemoDirector : public AbstractBehaviour, public IOnTouchClick {
public:
    sg::Ref<ISceneStateManager> manager;
    sg::Ref<ITouchManager> touch;
    sg::Ref<IDataMainManager> data;
    // Not injected: BuildDemoScene assigns both, and the methods below use them without a null
    // check.
    sg::Ref<SceneState> overlay, result;
    int clicks = 0;

    void Inject(sg::Injector& in) override {
        in.Require(manager);
        in.Require(touch);
        in.Require(data);
    }
    void OnEnable() override {
        AbstractBehaviour::OnEnable();
        Observe<IOnTouchClick>(touch->OnTouchClick());
    }
    // The position is ignored, so a click anywhere toggles. Visibility is asked of the overlay
    // itself rather than kept in a flag here, so the choice follows the real state of the stack.
    void Do(sg::Vector2, float) override {
        ++clicks;
        if (overlay->IsVisible()) {
            manager->Pop(overlay.get());
        } else {
            manager->Push(overlay.get());
        }
    }
    void Update() override {
        // The equality test makes this happen once, on a single frame; a run that stops before
        // frame 480 neither shows the result screen nor adds the coin.
        if (engine().time().frameCount != 480) return;
        manager->Push(result.get());
        data->PlusDataMain(DataMainPeremen::countCoin, std::int32_t{1}, true);
    }
};

// Makes one state with its own ObjectContext and puts the watcher on a child object, so that the
// ISceneState the watcher requires is this state and not a sibling's.
SceneState* AddState(sg::Scene& scene, const char* name, bool updateParent) {
    auto* go = scene.CreateGameObject(name);
    go->AddComponent<sg::ObjectContext>();
    auto* st = go->AddComponent<SceneState>();
    st->updateParentState = updateParent;
    scene.CreateGameObject("watcher", go->transform())->AddComponent<StateWatcher>();
    return st;
}

}  // namespace

void BuildDemoScene(sg::Engine& engine) {
    sg::Scene& scene = engine.CreateScene("Demo", 0);
    engine.SetActiveScene(scene);
    // The objects below refer to each other, so they are made inside one construction batch;
    // InitialStates, overlay and result must be assigned before Finish().
    sg::Engine::Construction batch(engine);
    auto* services = scene.CreateGameObject("Services");
    auto* manager = services->AddComponent<SceneStateManager>();
    services->AddComponent<TouchManager>();
    services->AddComponent<DataMainManager>();
    auto* play = AddState(scene, "Play", false);
    auto* overlay = AddState(scene, "PauseOverlay", false);
    auto* result = AddState(scene, "ResultScreen", true);
    // Only the play state starts on the stack; DemoDirector pushes the other two later.
    manager->InitialStates.emplace_back(play);
    auto* director = scene.CreateGameObject("Director")->AddComponent<DemoDirector>();
    director->overlay = overlay;
    director->result = result;
    batch.Finish();
}

void QueueDemoAutoplay(sg::ScriptedPointer& pointer) {
    // The centre of a 1080 by 1920 area. DemoDirector does not look at the position.
    const sg::Vector2 centre(540, 960);
    // Press and release take one frame each: 118 idle frames put the press on 119 and the release
    // on 120. The second wait counts from there, 120 + 118 = 238, which gives 239 and 240.
    pointer.Idle(118);
    pointer.Press(centre);  // frame 119 down, 120 up: a click
    pointer.Release(centre);
    pointer.Idle(118);
    pointer.Press(centre);  // frame 239 down, 240 up
    pointer.Release(centre);
}

std::string DemoReport(sg::Engine& engine) {
    std::vector<StateWatcher*> watchers;
    engine.FindObjectsOfType<StateWatcher>(watchers);
    std::ostringstream out;
    for (auto* w : watchers) {
        // Every watcher object is called "watcher", so the line takes its name from the parent,
        // which is the state's object.
        out << w->gameObject()->Parent()->name << ": " << w->updates << " updates, " << w->paused
            << " paused frames, " << w->fixed << " physics steps, " << w->lates << " late passes, shown "
            << w->shown << "x, hidden " << w->hidden << "x, topmost " << w->topmost << "x, resigned "
            << w->resigned << "x\n";
    }
    // Without a director in the engine the report ends after the state lines. The store is reached
    // through the director's injected reference.
    if (auto* d = engine.FindObjectOfType<DemoDirector>()) {
        out << "clicks: " << d->clicks << "\n";
        out << "progress: level " << d->data->GetDataMainInt(DataMainPeremen::nLevel) << ", coins "
            << d->data->GetDataMainInt(DataMainPeremen::countCoin) << "\n";
    }
    return out.str();
}

}  // namespace silkgrove
