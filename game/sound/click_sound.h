#pragma once
#include <string_view>

#include "engine/audio/audio_service.h"
#include "engine/ui/button.h"
#include "foundation/core/abstract_behaviour.h"

namespace silkgrove {

// Plays the click sound when its object's Button is clicked (the HUD's buttons carry one).
class ClickSound : public Foundation::AbstractBehaviour {
public:
    static constexpr std::string_view kTypeName = "ClickSound";

    void Inject(sg::Injector& in) override;
    void Awake() override;
    void OnDestroy() override;

private:
    void Clicked();
    sg::Ref<sg::AudioService> audio;
    sg::Ref<sg::Button> button;
};

}  // namespace silkgrove
