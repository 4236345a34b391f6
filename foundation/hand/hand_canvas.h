#pragma once
// Keeps the hand's scene state on top while it is visible: when another state is pushed above it,
// the hand state is brought back to the top.
#include "engine/core/object.h"
#include "foundation/core/abstract_behaviour.h"
#include "foundation/core/scene_state.h"
#include "foundation/core/scene_state_manager.h"

namespace Foundation {

class HandCanvas : public AbstractBehaviour, public IOnStateResignTopmost {
public:
    static constexpr std::string_view kTypeName = "HandCanvas";
    void Inject(sg::Injector& in) override {
        in.Require(sceneState);
        in.Require(sceneStateManager);
    }
    void OnEnable() override;
    void Do() override;

private:
    sg::Ref<ISceneState> sceneState;
    sg::Ref<ISceneStateManager> sceneStateManager;
};

}  // namespace Foundation
