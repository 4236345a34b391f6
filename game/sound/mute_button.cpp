/*
 * Keeps a label in step with the audio service's mute state. Clicked toggles and refreshes at
 * once, while Update compares the state with shownMuted and rewrites the text only on a
 * difference.
 */
#include "game/sound/mute_button.h"

#include "engine/core/game_object.h"

namespace silkgrove {

void MuteButton::Inject(sg::Injector& in) {
    in.Optional(audio);
}

void MuteButton::Awake() {
    button.Reset(gameObject()->GetComponent<sg::Button>());
    if (button) button->onClick.Add<&MuteButton::Clicked>(this);
    ShowState();
}

void MuteButton::OnDestroy() {
    if (button) button->onClick.Remove<&MuteButton::Clicked>(this);
}

void MuteButton::Clicked() {
    if (audio) audio->ToggleMute();
    ShowState();
}

void MuteButton::Update() {
    if (audio && audio->Muted() != shownMuted) ShowState();
}

void MuteButton::ShowState() {
    // Without an audio service this is false and the label reads Sound.
    shownMuted = audio && audio->Muted();
    if (label) label->SetText(shownMuted ? "Muted" : "Sound");
}

}  // namespace silkgrove
