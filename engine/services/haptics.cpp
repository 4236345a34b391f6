/*
 * Gives haptic types their names and plays a haptic on the desktop by logging that name at debug
 * level.
 */
#include "engine/services/haptics.h"

#include <string>

#include "engine/core/log.h"

namespace sg {

// Returns string literals, so the pointer stays valid. Without a default case, compilers can warn
// about an enumerator left out; a number cast from outside the enum gives "unknown".
const char* HapticTypeName(HapticTypes type) {
    switch (type) {
        case HapticTypes::Selection:
            return "Selection";
        case HapticTypes::Success:
            return "Success";
        case HapticTypes::Warning:
            return "Warning";
        case HapticTypes::Failure:
            return "Failure";
        case HapticTypes::LightImpact:
            return "LightImpact";
        case HapticTypes::MediumImpact:
            return "MediumImpact";
        case HapticTypes::HeavyImpact:
            return "HeavyImpact";
        case HapticTypes::RigidImpact:
            return "RigidImpact";
        case HapticTypes::SoftImpact:
            return "SoftImpact";
        case HapticTypes::None:
            return "None";
    }
    return "unknown";
}

void DesktopHaptics::Play(HapticTypes type) {
    // None is logged like the other types.
    Log::Debug(std::string("Haptic: ") + HapticTypeName(type));
}

}  // namespace sg
