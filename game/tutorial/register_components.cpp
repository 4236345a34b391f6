/*
 * Makes both tutorial components known to the component registry by type, so they need to be
 * default-registered nowhere else here.
 */
#include "game/tutorial/register_components.h"

#include "engine/core/registry.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/tutorial/tutorial_manager2.h"

namespace silkgrove {

void RegisterGameTutorialComponents() {
    sg::ComponentRegistry::Register<TutorialManager>();
    sg::ComponentRegistry::Register<TutorialManager2>();
}

}  // namespace silkgrove
