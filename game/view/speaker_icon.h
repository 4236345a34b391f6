#pragma once
// The mute button's picture: its object's Image shows `onSprite` while the sound plays and
// `offSprite` while it is muted (by the button or the M key).
#include <string>

#include "engine/audio/audio_service.h"
#include "engine/core/component.h"
#include "engine/di/container.h"
#include "engine/ui/image.h"

namespace silkgrove {

class SpeakerIcon : public sg::Component {
public:
    static constexpr std::string_view kTypeName = "SpeakerIcon";
    std::string onSprite = "icon_speaker";
    std::string offSprite = "icon_speaker_off";

    void Fields(sg::FieldVisitor& v) override {
        v.Field("onSprite", onSprite);
        v.Field("offSprite", offSprite);
    }
    void Inject(sg::Injector& in) override { in.Optional(audio); }
    void Update() override;

private:
    sg::Ref<sg::AudioService> audio;
    int shown = -1;
};

}  // namespace silkgrove
