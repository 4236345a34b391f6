#pragma once
// Haptic feedback: play one haptic of a type. The player's build binds the desktop sink (a line
// in the log), tests bind the recording one.
#include <vector>

namespace sg {

enum class HapticTypes : int {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
    None = 9,
};

const char* HapticTypeName(HapticTypes type);

class IHaptics {
public:
    virtual ~IHaptics() = default;
    virtual void Play(HapticTypes type) = 0;
};

class RecordingHaptics : public IHaptics {
public:
    void Play(HapticTypes type) override { played.push_back(type); }
    std::vector<HapticTypes> played;
};

// A desktop has no haptics: each one is a debug line in the log ("Haptic: SoftImpact").
class DesktopHaptics : public IHaptics {
public:
    void Play(HapticTypes type) override;
};

}  // namespace sg
