#pragma once
// The game's sounds, made by code when the audio service starts (nothing is loaded from disk):
// short plucks, chimes and buzzes from sines, a little noise and envelopes, and a quiet looping
// tune. Every sound is deterministic: the same build makes the same samples.
#include <array>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace sg {

enum class Sound : int {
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

// "jump", "web_laid", ... (the names recordings and logs use).
std::string_view SoundName(Sound s);

// One clip per Sound, in enum order, at `sampleRate`.
std::vector<AudioClip> MakeGameSounds(int sampleRate);

}  // namespace sg
