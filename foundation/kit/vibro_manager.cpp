/*
 * Passes haptic requests to the injected haptics when there are any, and schedules one by name at
 * start.
 */
#include "foundation/kit/vibro_manager.h"

namespace Foundation {

void VibroManager::Vibro(sg::HapticTypes hapticTypes) {
    if (haptics) haptics->Play(hapticTypes);
}

void VibroManager::Inst() {
    if (haptics) haptics->Play(sg::HapticTypes::Selection);
}

void VibroManager::Start() {
    AbstractService<IVibroManager>::Start();
    Invoke("Inst", 0.5f);
}

}  // namespace Foundation
