#pragma once
// Shows an arrow (this object's first child) while the last aim hit a branch.
#include "engine/core/object.h"
#include "foundation/core/abstract_behaviour.h"
#include "foundation/core/scene_state.h"

namespace sg {
class GameObject;
}

namespace silkgrove {

class PL_Main;

class PL_Arrow : public Foundation::AbstractBehaviour, public Foundation::IOnUpdate {
public:
    static constexpr std::string_view kTypeName = "PL_Arrow";
    void ShowArrow();
    void HideArrow();

    // The frame, seconds of game time.
    void Do(float timeDelta) override;

    void Inject(sg::Injector& in) override;
    void OnEnable() override;

private:
    sg::Ref<Foundation::ISceneState> sceneState;
    sg::Ref<PL_Main> pl_Main;
    sg::Ref<sg::GameObject> arrow;
};

}  // namespace silkgrove
