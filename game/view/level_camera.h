#pragma once
// The level's shots, on the level's main camera: the level opens on the picture the camera was
// authored with (the whole tree), held for openingSeconds of game time or until play begins,
// and the spider's virtual camera then eases from it onto the spider (the rig's blendSeconds).
// While the spider carries a victim, the growth zones on show are handed to the rig each frame
// so that its framing (authored on the rig: margin, pull-back, damping) keeps them in view.
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/graphics/virtual_camera.h"
#include "foundation/core/abstract_behaviour.h"
#include "foundation/core/scene_state.h"
#include "game/flow/game_events.h"
#include "game/flow/game_manager.h"
#include "game/spider/pl_main.h"
#include "game/world/tree_manager.h"

namespace silkgrove {

class LevelCamera : public Foundation::AbstractBehaviour,
                    public Foundation::IOnLateUpdate,
                    public IOnGameBegin {
public:
    static constexpr std::string_view kTypeName = "LevelCamera";
    // Authored, optional: the rig that follows the spider; without one, the virtual camera that
    // drives the main camera when the level starts.
    sg::Ref<sg::VirtualCamera> _virtualCamera;
    // Seconds of game time the opening picture is held before play begins (0: no opening shot).
    float openingSeconds = 1.5f;

    void Fields(sg::FieldVisitor& v) override;
    void Inject(sg::Injector& in) override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    // Play has begun: the opening shot gives way at once.
    void Do() override;
    // Late in the frame, before the rig places the camera: the zones to keep in view.
    void Do(float timeDelta) override;

private:
    sg::Ref<Foundation::ISceneState> sceneState;
    sg::Ref<GameManager> gameManager;
    sg::Ref<TreeManager> treeManager;
    sg::Ref<PL_Main> pl_Main;
    sg::Vector3 openingPosition;
    sg::Quaternion openingRotation;
};

}  // namespace silkgrove
