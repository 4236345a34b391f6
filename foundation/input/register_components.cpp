/*
 * Enters the touch service, the swipe services built on it and the drag mover in the component
 * registry.
 */
#include "foundation/input/register_components.h"

#include "engine/core/registry.h"
#include "foundation/input/dvig_pl.h"
#include "foundation/input/swipe_manager.h"
#include "foundation/input/swipe_manager2.h"
#include "foundation/input/touch_manager.h"

namespace Foundation {

void RegisterFoundationInputComponents() {
    sg::ComponentRegistry::Register<TouchManager>();
    sg::ComponentRegistry::Register<SwipeManager>();
    // A separate class from SwipeManager, so it needs its own call.
    sg::ComponentRegistry::Register<SwipeManager2>();
    sg::ComponentRegistry::Register<DvigPL>();
}

}  // namespace Foundation
