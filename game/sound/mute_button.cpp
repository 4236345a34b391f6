#include "game/sound/mute_button.h"

#include "engine/core/game_object.h"

namespace silkgrove {

void MuteButton::Inject(sg::Injector& in) {
    in.Optional(audio);
}

void MuteButton::Awake() {
    button.Reset(gameObject()->GetComponent<sg::Button>());
    if (button) button->onClick.Add<&MuteButton::Clicked>(this);
}

void MuteButton::OnDestroy() {
    if (button) button->onClick.Remove<&MuteButton::Clicked>(this);
}

void MuteButton::Clicked() {
    if (audio) audio->ToggleMute();
}

}  // namespace silkgrove
