/*
 * Hands the component types of the Foundation core to the engine's ComponentRegistry, one Register
 * call per type, all from a single function that takes no input and returns nothing.
 */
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

// Keeps no record of having run, so a second call repeats every registration below.
void RegisterFoundationCoreComponents() {
    using sg::ComponentRegistry;
    // The type travels only as a template argument, so a component added to this list must also
    // have its declaration reachable through the includes above.
    ComponentRegistry::Register<SceneState>();
    ComponentRegistry::Register<SceneStateManager>();
    ComponentRegistry::Register<TimeScaleManager>();
    ComponentRegistry::Register<TimeScaleDebug>();
    ComponentRegistry::Register<TimeScaleDebugIndicator>();
    ComponentRegistry::Register<ReparentOnAwake>();
    ComponentRegistry::Register<DvigRot>();
    ComponentRegistry::Register<GOBRandom>();
    ComponentRegistry::Register<GameStateManager>();
    ComponentRegistry::Register<CanvasController>();
    ComponentRegistry::Register<FadeCanvasAnimator>();
    ComponentRegistry::Register<PushStateButton>();
    ComponentRegistry::Register<PopCurrentStateButton>();
}

}  // namespace Foundation
