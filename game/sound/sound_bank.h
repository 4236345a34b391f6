#pragma once
// The game's sounds, made by code when the audio service starts (nothing is loaded from disk):
// short plucks, chimes and buzzes from sines, a little noise and envelopes, and a quiet looping
// tune. Every sound is deterministic: the same build makes the same samples. The levels are the
// mix: the win is the loudest sound, the routine jump and web among the quietest, the tune a bed
// under everything that never falls silent.
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_service.h"

namespace silkgrove {

enum class GameSound : int {
    Jump,
    WebLaid,   // a pluck that rises along the strand
    FlyStuck,  // a buzz that stops
    WebBroken,
    FlyCaught,
    PartGrown,  // a chime; the caller raises its pitch with each part of the level
    WebUpgraded,
    LevelWon,  // a short fanfare
    LevelLost,
    Click,
    Coins,
    Ambient,  // the looping tune
    Count
};

// The clip index the audio service knows the sound by.
constexpr int Id(GameSound s) {
    return static_cast<int>(s);
}

// "jump", "web_laid", ... (the clips' names, which recordings and logs use).
std::string_view SoundName(GameSound s);

// One clip per GameSound, in enum order, at `sampleRate`.
std::vector<sg::AudioClip> MakeGameSounds(int sampleRate);

// The game's sounds as the source the audio service asks for its clips.
const sg::ISoundSource& GameSoundSource();

}  // namespace silkgrove
