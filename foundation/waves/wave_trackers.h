/*
 * Ties a moving object to the sand or sea surface. Enabling a tracker subscribes it to the scene
 * state's update event, and each Do then passes the object's x and z to the manager's NewCenter,
 * so injection must come before OnEnable.
 */
#pragma once
// Trackers: on every update of their scene state they move the window of their surface to their
// own world position.
#include "engine/core/transform.h"
#include "foundation/core/abstract_behaviour.h"
#include "foundation/core/scene_state.h"
#include "foundation/waves/sand_manager.h"
#include "foundation/waves/sea_manager.h"

namespace Foundation {

class SandCenWave : public AbstractBehaviour, public IOnUpdate {
public:
    static constexpr std::string_view kTypeName = "SandCenWave";
    sg::Ref<ISandManager> sandManager;
    sg::Ref<ISceneState> sceneState;
    void Inject(sg::Injector& in) override {
        in.Require(sandManager);
        in.Require(sceneState);
    }
    // Observe's subscription ends when the component is disabled, so no OnDisable is needed here.
    void OnEnable() override { Observe(sceneState->OnUpdate()); }
    void Do(float) override {
        const sg::Vector3 p = transform()->position();
        sandManager->NewCenter(p.x, p.z);
    }
};

class SeaCenWave : public AbstractBehaviour, public IOnUpdate {
public:
    static constexpr std::string_view kTypeName = "SeaCenWave";
    sg::Ref<ISeaManager> seaManager;
    sg::Ref<ISceneState> sceneState;
    void Inject(sg::Injector& in) override {
        in.Require(seaManager);
        in.Require(sceneState);
    }
    void OnEnable() override { Observe(sceneState->OnUpdate()); }
    void Do(float) override {
        const sg::Vector3 p = transform()->position();
        // The sea window is 10 cells of 1 unit, 10 units across, against 10 x 20 = 200 for the
        // sand.
        seaManager->NewCenter(p.x, p.z);
    }
};

}  // namespace Foundation
