#pragma once
// Delayed calls for any component: a routine on the component waits the given seconds of game
// time (a time scale of 0 holds it), then calls the action once. Nothing is returned; the call
// is cancelled only when the component's routines end (its object deactivated or destroyed).
#include <functional>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace Foundation {

class BehaviourExtentions {
public:
    // delay: seconds of game time.
    static void CallWithDelay(sg::Component& component, std::function<void()> action, float delay) {
        component.StartCoroutine(CallWithDelayRoutine(std::move(action), delay));
    }
    // First waits `delay` seconds, then calls `action` and ends.
    static sg::Routine CallWithDelayRoutine(std::function<void()> action, float delay) {
        co_await sg::WaitForSeconds(delay);
        if (action) action();
    }
};

}  // namespace Foundation
