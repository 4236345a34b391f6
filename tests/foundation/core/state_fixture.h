#pragma once
// A scene with a state manager and named states, each state in a context of its own, and a
// recorder component per state that writes every event it receives into one journal.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "foundation/core/abstract_behaviour.h"
#include "foundation/core/scene_state_manager.h"

namespace sg::test {

using namespace Foundation;

class StateRecorder : public AbstractBehaviour,
                      public IOnUpdate,
                      public IOnFixedUpdate,
                      public IOnStateSortingOrderChanged {
public:
    std::vector<std::string>* journal = nullptr;
    sg::Ref<ISceneState> state;

    void Inject(sg::Injector& in) override { in.Require(state); }
    void OnEnable() override {
        AbstractBehaviour::OnEnable();
        Observe<IOnUpdate>(state->OnUpdate());
        Observe<&StateRecorder::OnPause>(state->OnUpdateDuringPause());
        Observe<IOnFixedUpdate>(state->OnFixedUpdate());
        Observe<&StateRecorder::OnLate>(state->OnLateUpdate());
        Observe<IOnStateSortingOrderChanged>(state->OnSortingOrderChanged());
        Observe<&StateRecorder::OnActivate>(state->OnActivate());
        Observe<&StateRecorder::OnDeactivate>(state->OnDeactivate());
        Observe<&StateRecorder::OnTop>(state->OnBecomeTopmost());
        Observe<&StateRecorder::OnResign>(state->OnResignTopmost());
    }
    void Do(float) override { Note("update"); }
    void Do() override { Note("fixed"); }
    void Do(int order) override { Note("order " + std::to_string(order)); }

private:
    void Note(const std::string& what) {
        if (journal) journal->push_back(gameObject()->Parent()->name + " " + what);
    }
    void OnActivate() { Note("activate"); }
    void OnDeactivate() { Note("deactivate"); }
    void OnTop() { Note("topmost"); }
    void OnResign() { Note("resign"); }
    void OnPause(float) { Note("pause"); }
    void OnLate(float) { Note("late"); }

    friend class StateFixture;
};

class StateFixture : public ::testing::Test {
protected:
    StateFixture() : scene(engine.CreateScene("states")) {
        sg::Engine::Construction batch(engine);
        manager = scene.CreateGameObject("manager")->AddComponent<SceneStateManager>();
        batch.Finish();
    }

    // A state under its own context, with a recorder below it.
    SceneState* AddState(const std::string& name, bool updateParent) {
        sg::Engine::Construction batch(engine);
        auto* go = scene.CreateGameObject(name);
        go->AddComponent<sg::ObjectContext>();
        auto* st = go->AddComponent<SceneState>();
        st->updateParentState = updateParent;
        auto* rec = scene.CreateGameObject("recorder", go->transform())->AddComponent<StateRecorder>();
        rec->journal = &journal;
        batch.Finish();
        states[name] = st;
        return st;
    }
    // The journal's lines that match one of the kinds, then cleared.
    std::vector<std::string> Take() {
        auto out = journal;
        journal.clear();
        return out;
    }
    void Frame() { engine.Tick(1.0f / 50.0f); }  // exactly one fixed step per frame

    sg::Engine engine;
    sg::Scene& scene;
    SceneStateManager* manager = nullptr;
    std::map<std::string, SceneState*> states;
    std::vector<std::string> journal;
};

}  // namespace sg::test
