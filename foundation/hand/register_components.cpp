/*
 * Enters the hand service and the components that make up its hints in the component registry, one
 * Register call per type.
 */
#include "foundation/hand/register_components.h"

#include "engine/core/registry.h"
#include "foundation/hand/hand_animation.h"
#include "foundation/hand/hand_canvas.h"
#include "foundation/hand/hand_follow.h"
#include "foundation/hand/hand_infinity.h"
#include "foundation/hand/hand_joystick.h"
#include "foundation/hand/hand_manager.h"
#include "foundation/hand/hand_ping_pong.h"

namespace Foundation {

// A component class added to this folder needs its own call here, with its header included above.
void RegisterFoundationHandComponents() {
    sg::ComponentRegistry::Register<HandManager>();
    sg::ComponentRegistry::Register<HandAnimation>();
    sg::ComponentRegistry::Register<HandInfinity>();
    sg::ComponentRegistry::Register<HandJoystick>();
    sg::ComponentRegistry::Register<HandFollow>();
    sg::ComponentRegistry::Register<HandPingPong>();
    sg::ComponentRegistry::Register<HandCanvas>();
}

}  // namespace Foundation
