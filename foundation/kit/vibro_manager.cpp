#include "foundation/kit/vibro_manager.h"

namespace Foundation {

void VibroManager::Vibro(sg::HapticTypes hapticTypes) {
    haptics->Play(hapticTypes);
}

void VibroManager::Inst() {
    haptics->Play(sg::HapticTypes::Selection);
}

void VibroManager::Start() {
    AbstractService<IVibroManager>::Start();
    Invoke("Inst", 0.5f);
}

}  // namespace Foundation
