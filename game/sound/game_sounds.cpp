/*
 * Turns log lines into sounds and steers the music. OnEnable subscribes to the log and, where a
 * scene state is bound, to its running and paused updates; Heard then matches the wording of Info
 * lines, so rewording such a message silences its sound. With no audio service nothing is
 * subscribed, which is why Do, DoDuringPause and Play use audio unchecked.
 */
#include "game/sound/game_sounds.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/di/container.h"
#include "engine/ui/pointer.h"

namespace silkgrove {
namespace {

bool Starts(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}
// The size test comes first because the subtraction is unsigned and would wrap for a text shorter
// than the suffix.
bool Ends(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

void GameSounds::Inject(sg::Injector& in) {
    in.Optional(audio);
    in.Optional(sceneState);
}

void GameSounds::OnEnable() {
    if (!audio) return;
    sg::Log::AddListener(this);
    listening = true;
    if (sceneState) {
        Observe<Foundation::IOnUpdate>(sceneState->OnUpdate());
        Observe<&GameSounds::DoDuringPause>(sceneState->OnUpdateDuringPause());
    }
    partsGrown = 0;
    audio->StartMusic();
    audio->SetMusicPaused(false);
}

void GameSounds::OnDisable() {
    // The flag makes the removal happen once: OnDestroy after OnDisable finds it false.
    if (listening) sg::Log::RemoveListener(this);
    listening = false;
    if (audio) audio->StopMusic();
}

void GameSounds::OnDestroy() {
    if (listening) sg::Log::RemoveListener(this);
    listening = false;
}

void GameSounds::Update() {
    if (audio && sg::Input::Of(engine()).KeyDown(muteKey)) audio->ToggleMute();
}

void GameSounds::Do(float) {
    if (audio->MusicPaused()) audio->SetMusicPaused(false);
}

void GameSounds::DoDuringPause(float) {
    if (!audio->MusicPaused()) audio->SetMusicPaused(true);
}

void GameSounds::Play(sg::Sound s, float pitch) {
    audio->Play(s, 1, pitch);
}

void GameSounds::Heard(sg::LogLevel level, std::string_view text) {
    if (level != sg::LogLevel::Info) return;
    using sg::Sound;
    if (Starts(text, "Web laid")) {
        Play(Sound::Jump);
        Play(Sound::WebLaid);
    } else if (Starts(text, "Fly stuck")) {
        Play(Sound::FlyStuck);
    } else if (Starts(text, "Web broken")) {
        Play(Sound::WebBroken);
    } else if (Starts(text, "Fly caught")) {
        Play(Sound::FlyCaught);
    } else if (Starts(text, "Tree part grown") || Starts(text, "Flower grown")) {
        // A semitone higher with each part of the level.
        Play(Sound::PartGrown, std::pow(2.0f, static_cast<float>(partsGrown) / 12.0f));
        // Raised after playing, so the first part sounds at pitch 1 and the thirteenth, with
        // partsGrown at 12, at 2, an octave higher.
        ++partsGrown;
    } else if (Starts(text, "Spider improoved")) {
        Play(Sound::WebUpgraded);
    } else if (Starts(text, "level ") && Ends(text, " lost")) {
        Play(Sound::LevelLost);
    } else if (Starts(text, "level ") && text.find(" won") != std::string_view::npos) {
        // Here the word may stand anywhere after the start, while a lost level's line has to end
        // with it.
        Play(Sound::LevelWon);
    } else if (Starts(text, "Coins counted")) {
        Play(Sound::Coins);
    }
}

}  // namespace silkgrove
