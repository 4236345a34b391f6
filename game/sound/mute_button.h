#pragma once
#include <string_view>

#include "engine/audio/audio_service.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "foundation/core/abstract_behaviour.h"

namespace silkgrove {

// Toggles mute when its object's Button is clicked; its label (optional) says "Sound" or "Muted".
class MuteButton : public Foundation::AbstractBehaviour {
public:
    static constexpr std::string_view kTypeName = "MuteButton";

    // Authored (optional): the text that shows the state.
    sg::Ref<sg::Text> label;

    void Fields(sg::FieldVisitor& v) override { v.Field("label", label); }
    void Inject(sg::Injector& in) override;
    // The label follows mute switched by the M key too.
    void Update() override;
    void Awake() override;
    void OnDestroy() override;

private:
    void Clicked();
    void ShowState();
    sg::Ref<sg::AudioService> audio;
    sg::Ref<sg::Button> button;
    bool shownMuted = false;
};

}  // namespace silkgrove
