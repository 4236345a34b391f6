#include "foundation/core/register_components.h"

#include "engine/core/registry.h"
#include "foundation/core/canvas_controller.h"
#include "foundation/core/game_state_manager.h"
#include "foundation/core/reparent_on_awake.h"
#include "foundation/core/scene_state_manager.h"
#include "foundation/core/small_components.h"
#include "foundation/core/time_scale_debug_indicator.h"
#include "foundation/core/time_scale_manager.h"

namespace Foundation {

void RegisterFoundationCoreComponents() {
    using sg::ComponentRegistry;
    ComponentRegistry::Register<SceneState>("SceneState");
    ComponentRegistry::Register<SceneStateManager>("SceneStateManager");
    ComponentRegistry::Register<TimeScaleManager>("TimeScaleManager");
    ComponentRegistry::Register<TimeScaleDebug>("TimeScaleDebug");
    ComponentRegistry::Register<TimeScaleDebugIndicator>("TimeScaleDebugIndicator");
    ComponentRegistry::Register<ReparentOnAwake>("ReparentOnAwake");
    ComponentRegistry::Register<DvigRot>("DvigRot");
    ComponentRegistry::Register<GOBRandom>("GOBRandom");
    ComponentRegistry::Register<GameStateManager>("GameStateManager");
    ComponentRegistry::Register<CanvasController>("CanvasController");
    ComponentRegistry::Register<FadeCanvasAnimator>("FadeCanvasAnimator");
    ComponentRegistry::Register<PushStateButton>("PushStateButton");
    ComponentRegistry::Register<PopCurrentStateButton>("PopCurrentStateButton");
}

}  // namespace Foundation
