/*
 * Ties a Button on the same object to the audio service: Awake adds the click listener, OnDestroy
 * removes it, and lacking either button or service it stays silent.
 */
#include "game/sound/click_sound.h"

#include "engine/core/game_object.h"
#include "game/sound/sound_bank.h"

namespace silkgrove {

void ClickSound::Inject(sg::Injector& in) {
    in.Optional(audio);
}

void ClickSound::Awake() {
    button.Reset(gameObject()->GetComponent<sg::Button>());
    if (button) button->onClick.Add<&ClickSound::Clicked>(this);
}

void ClickSound::OnDestroy() {
    if (button) button->onClick.Remove<&ClickSound::Clicked>(this);
}

void ClickSound::Clicked() {
    if (audio) audio->Play(Id(GameSound::Click));
}

}  // namespace silkgrove
