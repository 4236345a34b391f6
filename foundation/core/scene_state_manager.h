#pragma once
// The stack of scene states, and the frame loop: the engine calls the manager each frame, each
// physics step and late in each frame, and it passes each call down the stack from the top.
// Each pass first rebuilds its copy of the stack if the stack changed (the new top becomes
// topmost, sorting orders are renumbered from the bottom), then walks the copy top down.
#include <vector>

#include "engine/core/object.h"
#include "foundation/core/abstract_service.h"
#include "foundation/core/scene_state.h"

namespace Foundation {

class ISceneStateManager {
public:
    virtual ~ISceneStateManager() = default;
    // The topmost state as of the last rebuild, or nullptr.
    virtual ISceneState* CurrentState() const = 0;
    // Puts the state on top and activates it at once; it becomes topmost at the next pass.
    virtual void Push(ISceneState* state) = 0;
    // Inserts the state at position n (0 = bottom; n from 0 to the number of states).
    virtual void Push(ISceneState* state, int n) = 0;
    // Removes the lowest occurrence, resigns topmost at once if it is current, and deactivates it.
    virtual void Pop(ISceneState* state) = 0;
    // Swaps the state with the top one and activates it; nothing if it is not on the stack.
    virtual void GoTop(ISceneState* state) = 0;
};

class SceneStateManager : public AbstractService<ISceneStateManager>, public ISceneStateManager {
public:
    static constexpr std::string_view kTypeName = "SceneStateManager";
    // Authored: states pushed, in list order, at the first frame (the last one ends on top).
    std::vector<sg::Ref<SceneState>> InitialStates;

    SceneStateManager();
    void Fields(sg::FieldVisitor& v) override { v.Field("InitialStates", InitialStates); }

    ISceneState* CurrentState() const override { return currentState.get(); }
    void Push(ISceneState* state) override;
    void Push(ISceneState* state, int n) override;
    void Pop(ISceneState* state) override;
    void GoTop(ISceneState* state) override;

    // The stack, bottom first.
    int Count() const { return static_cast<int>(states.size()); }
    ISceneState* StateAt(int i) const { return states.at(static_cast<std::size_t>(i)).get(); }

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    // The three passes, as the engine's callbacks run them.
    void RunUpdatePass(float timeDelta);
    void RunFixedPass();
    void RunLatePass(float timeDelta);

private:
    void RebuildIfChanged();

    sg::Ref<ISceneState> currentState;
    std::vector<sg::Ref<ISceneState>> states;       // position 0 is the bottom
    std::vector<sg::Ref<ISceneState>> statesCache;  // the copy the passes walk; grows once
    bool statesListChanged = false;
};

}  // namespace Foundation
