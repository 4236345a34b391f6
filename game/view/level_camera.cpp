/*
 * Steers a virtual camera rig through three calls: a held opening pose at start, a release when
 * play begins, and points to keep in view late in the frame. Only the scene state is required; the
 * other references may be empty and are checked before use.
 */
#include "game/view/level_camera.h"

#include "engine/core/engine.h"
#include "engine/di/container.h"
#include "engine/graphics/graphics_system.h"
#include "game/spider/pl_victim_holder.h"
#include "game/view/play_targets.h"

namespace silkgrove {

void LevelCamera::Fields(sg::FieldVisitor& v) {
    v.Field("_virtualCamera", _virtualCamera);
    v.Field("openingSeconds", openingSeconds).Min(0);
}

void LevelCamera::Inject(sg::Injector& in) {
    in.Require(sceneState);
    in.Optional(gameManager);
    in.Optional(treeManager);
    in.Optional(pl_Main);
}

void LevelCamera::Awake() {
    // Read in Awake so that Start can hand the rig the pose the camera had at load.
    openingPosition = transform()->position();
    openingRotation = transform()->rotation();
}

void LevelCamera::OnEnable() {
    AbstractBehaviour::OnEnable();
    Observe<Foundation::IOnLateUpdate>(sceneState->OnLateUpdate());
    if (gameManager) Observe<IOnGameBegin>(gameManager->OnGameBegin());
}

void LevelCamera::Start() {
    // Rigs register when they are enabled, before any Start.
    if (!_virtualCamera) _virtualCamera.Reset(sg::GraphicsSystem::Of(engine()).ActiveVirtualCamera());
    // With openingSeconds 0 the hold is skipped, but the rig found above is still kept for the
    // later calls.
    if (_virtualCamera && openingSeconds > 0)
        _virtualCamera->HoldAt(openingPosition, openingRotation, openingSeconds);
}

void LevelCamera::Do() {
    if (_virtualCamera) _virtualCamera->Release();
}

void LevelCamera::Do(float) {
    if (!_virtualCamera || !treeManager || !pl_Main) return;
    const PL_VictimHolder* holder = pl_Main->plVictimHolder.get();
    if (!holder || !holder->IsCarringVictim()) return;
    sg::VirtualCamera& rig = *_virtualCamera;
    ForEachShownZone(*treeManager, [&rig](const ZoneSpan& z) {
        // Both ends are passed, since the centre alone would let half the zone slip out of frame.
        rig.KeepInView(z.centre - z.halfAlong);
        rig.KeepInView(z.centre + z.halfAlong);
    });
}

}  // namespace silkgrove
