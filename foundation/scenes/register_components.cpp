/*
 * Hands the concrete scene-loading components to the engine's component registry through one
 * function.
 */
#include "foundation/scenes/register_components.h"

#include "engine/core/registry.h"
#include "foundation/scenes/loading_screen.h"
#include "foundation/scenes/scene_begin_c.h"
#include "foundation/scenes/scene_load_button.h"
#include "foundation/scenes/scene_load_button_int.h"
#include "foundation/scenes/scene_manager.h"

namespace Foundation {

void RegisterFoundationScenesComponents() {
    sg::ComponentRegistry::Register<SceneManager>();
    sg::ComponentRegistry::Register<LoadingScreen>();
    // The shared base SceneButton gets no entry here: its Load and CheckScene are pure virtual, so
    // only a subclass can be instantiated.
    sg::ComponentRegistry::Register<SceneLoadButton>();
    sg::ComponentRegistry::Register<SceneLoadButton_int>();
    sg::ComponentRegistry::Register<SceneBegin_C>();
}

}  // namespace Foundation
