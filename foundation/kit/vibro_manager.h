#pragma once
// The scene's haptics service: a thin front for the platform's haptics that other components call
// with a haptic type. It also plays one selection haptic 0.5 s of game time after its first frame.
#include "engine/services/haptics.h"
#include "foundation/core/abstract_service.h"

namespace Foundation {

class IVibroManager {
public:
    virtual ~IVibroManager() = default;
    // Plays one haptic of `hapticTypes` (no plain-vibration fallback, also as gamepad rumble).
    virtual void Vibro(sg::HapticTypes hapticTypes) = 0;
};

class VibroManager : public AbstractService<IVibroManager>, public IVibroManager {
public:
    static constexpr std::string_view kTypeName = "VibroManager";
    static void RegisterNamed(sg::NamedCalls& calls) { calls.Method<&VibroManager::Inst>("Inst"); }

    // Injected where the platform has haptics; without, the calls play nothing.
    sg::Ref<sg::IHaptics> haptics;

    void Vibro(sg::HapticTypes hapticTypes) override;
    // Plays a selection haptic; invoked by name 0.5 s after the first frame.
    void Inst();

    void Inject(sg::Injector& in) override { in.Optional(haptics); }
    void Start() override;
};

}  // namespace Foundation
