#include "game/sound/sound_bank.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace silkgrove {
namespace {

using sg::AudioClip;

constexpr float kPi = 3.14159265358979f;

// Each clip's peak, of full scale: the mix. The win stands above everything; a part grown and a
// loss are the other payoffs; the routine jump and its web stay quiet, as they come every few
// seconds; the tune is a bed under all of it.
constexpr float kLoudest = 1.0f;
constexpr float kPayoff = 0.62f;
constexpr float kMiddle = 0.45f;
constexpr float kSoft = 0.3f;
constexpr float kQuiet = 0.2f;
constexpr float kTune = 0.2f;

// Builds one clip sample by sample.
class Synth {
public:
    Synth(const char* name, int rate, float seconds) {
        clip.name = name;
        clip.sampleRate = rate;
        clip.samples.assign(static_cast<std::size_t>(seconds * static_cast<float>(rate)), 0.0f);
    }
    float T(std::size_t i) const { return static_cast<float>(i) / static_cast<float>(clip.sampleRate); }
    std::size_t Count() const { return clip.samples.size(); }
    float Length() const { return T(Count()); }
    // Adds a tone from `start` for `duration` seconds whose frequency glides from f0 to f1,
    // with harmonics weighted by `h2`, `h3`, a quick attack and an exponential decay `decay` (1/s).
    void Tone(float start, float duration, float f0, float f1, float amp, float decay, float h2 = 0,
              float h3 = 0) {
        const std::size_t a = static_cast<std::size_t>(start * clip.sampleRate);
        const std::size_t n = static_cast<std::size_t>(duration * clip.sampleRate);
        float phase = 0;
        for (std::size_t i = 0; i < n && a + i < Count(); ++i) {
            const float t = T(i);
            const float f = f0 + (f1 - f0) * (t / duration);
            phase += 2 * kPi * f / static_cast<float>(clip.sampleRate);
            const float attack = std::min(1.0f, t / 0.005f);
            const float release = std::min(1.0f, (duration - t) / 0.01f);
            const float env = attack * release * std::exp(-decay * t);
            const float s = std::sin(phase) + h2 * std::sin(2 * phase) + h3 * std::sin(3 * phase);
            clip.samples[a + i] += amp * env * s;
        }
    }
    // Adds low-passed noise from `start` for `duration` seconds.
    void Noise(float start, float duration, float amp, float decay, float smooth) {
        const std::size_t a = static_cast<std::size_t>(start * clip.sampleRate);
        const std::size_t n = static_cast<std::size_t>(duration * clip.sampleRate);
        float low = 0;
        for (std::size_t i = 0; i < n && a + i < Count(); ++i) {
            seed = seed * 1664525u + 1013904223u;
            const float white = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2 - 1;
            low += (white - low) * smooth;
            clip.samples[a + i] += amp * low * std::exp(-decay * T(i));
        }
    }
    // Scales the clip so that its largest sample is `peak`: the clip's place in the mix.
    AudioClip Take(float peak) {
        float largest = 0;
        for (float v : clip.samples) largest = std::max(largest, std::fabs(v));
        if (largest > 0)
            for (float& v : clip.samples) v *= peak / largest;
        return std::move(clip);
    }
    AudioClip clip;

private:
    std::uint32_t seed = 12345;
};

AudioClip Jump(int r) {
    Synth s("jump", r, 0.18f);
    s.Tone(0, 0.18f, 320, 760, 0.45f, 12, 0.3f);
    return s.Take(kQuiet);
}

AudioClip WebLaid(int r) {
    Synth s("web_laid", r, 0.45f);
    s.Tone(0, 0.45f, 420, 980, 0.35f, 6, 0.5f, 0.25f);
    s.Noise(0, 0.03f, 0.15f, 80, 0.5f);
    return s.Take(kQuiet);
}

AudioClip FlyStuck(int r) {
    Synth s("fly_stuck", r, 0.5f);
    // A buzz: a rough low tone trembling at 28 Hz, cut off at the end.
    for (std::size_t i = 0; i < s.Count(); ++i) {
        const float t = s.T(i);
        const float saw = 2 * std::fmod(t * 190.0f, 1.0f) - 1;
        const float tremble = 0.6f + 0.4f * std::sin(2 * kPi * 28 * t);
        const float cut = std::min(1.0f, (s.Length() - t) / 0.015f);
        s.clip.samples[i] = 0.22f * saw * tremble * cut;
    }
    return s.Take(kSoft);
}

AudioClip WebBroken(int r) {
    Synth s("web_broken", r, 0.3f);
    s.Noise(0, 0.3f, 0.5f, 14, 0.25f);
    s.Tone(0, 0.3f, 620, 180, 0.3f, 9);
    return s.Take(kSoft);
}

AudioClip FlyCaught(int r) {
    Synth s("fly_caught", r, 0.25f);
    s.Tone(0, 0.1f, 880, 880, 0.35f, 20, 0.2f);
    s.Tone(0.08f, 0.17f, 1320, 1320, 0.35f, 16, 0.2f);
    return s.Take(kMiddle);
}

AudioClip PartGrown(int r) {
    Synth s("part_grown", r, 1.0f);
    // A bell: inharmonic partials fading at different rates.
    s.Tone(0, 1.0f, 660, 660, 0.3f, 3.5f);
    s.Tone(0, 1.0f, 660 * 2.76f, 660 * 2.76f, 0.12f, 6);
    s.Tone(0, 0.6f, 660 * 5.4f, 660 * 5.4f, 0.06f, 10);
    return s.Take(kPayoff);
}

AudioClip WebUpgraded(int r) {
    Synth s("web_upgraded", r, 0.55f);
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int k = 0; k < 4; ++k)
        s.Tone(0.1f * static_cast<float>(k), 0.25f, notes[k], notes[k], 0.25f, 8, 0.3f);
    return s.Take(kMiddle);
}

AudioClip LevelWon(int r) {
    Synth s("level_won", r, 1.3f);
    const float notes[] = {392.0f, 523.25f, 659.25f, 783.99f};
    const float at[] = {0, 0.14f, 0.28f, 0.42f};
    const float len[] = {0.16f, 0.16f, 0.16f, 0.85f};
    for (int k = 0; k < 4; ++k)
        s.Tone(at[k], len[k], notes[k], notes[k], 0.22f, k == 3 ? 2.5f : 4, 0.4f, 0.2f);
    s.Tone(0.42f, 0.85f, 523.25f, 523.25f, 0.12f, 2.5f, 0.3f);
    return s.Take(kLoudest);
}

AudioClip LevelLost(int r) {
    Synth s("level_lost", r, 1.0f);
    const float notes[] = {329.63f, 261.63f, 220.0f};
    for (int k = 0; k < 3; ++k)
        s.Tone(0.25f * static_cast<float>(k), k == 2 ? 0.5f : 0.26f, notes[k],
               notes[k] * (k == 2 ? 0.94f : 1.0f), 0.28f, 3, 0.2f, 0.1f);
    return s.Take(kPayoff);
}

AudioClip Click(int r) {
    Synth s("click", r, 0.05f);
    s.Tone(0, 0.05f, 1500, 1100, 0.3f, 60);
    return s.Take(kSoft);
}

AudioClip Coins(int r) {
    Synth s("coins", r, 0.22f);
    s.Tone(0, 0.22f, 1568, 1568, 0.2f, 14);
    s.Tone(0.04f, 0.18f, 2093, 2093, 0.16f, 14);
    return s.Take(kMiddle);
}

AudioClip Ambient(int r) {
    // Four soft chords of two seconds each, every one swelling over four seconds so that each
    // fades out as the next fades in: the sum never dips, and the first chord is full at the
    // start, so the tune is heard from its first moment. The frequencies are whole eighths of a
    // hertz, so every partial completes its cycles in the eight-second loop and the joint is
    // seamless.
    Synth s("ambient", r, 8.0f);
    const float chords[4][3] = {{220.0f, 261.625f, 329.625f},
                                {174.625f, 220.0f, 261.625f},
                                {196.0f, 247.0f, 293.625f},
                                {164.875f, 207.625f, 247.0f}};
    const float length = s.Length();
    for (std::size_t i = 0; i < s.Count(); ++i) {
        const float t = s.T(i);
        float v = 0;
        for (int c = 0; c < 4; ++c) {
            // Distance to the chord's centre, around the loop.
            float d = std::fabs(t - 2.0f * static_cast<float>(c));
            d = std::min(d, length - d);
            if (d >= 2.0f) continue;
            const float env = 0.5f + 0.5f * std::cos(kPi * d / 2.0f);
            for (float f : chords[c]) v += env * std::sin(2 * kPi * f * t);
        }
        s.clip.samples[i] = v;
    }
    return s.Take(kTune);
}

}  // namespace

std::string_view SoundName(GameSound s) {
    static constexpr std::array<std::string_view, static_cast<int>(GameSound::Count)> names = {
        "jump",         "web_laid",  "fly_stuck",  "web_broken", "fly_caught", "part_grown",
        "web_upgraded", "level_won", "level_lost", "click",      "coins",      "ambient"};
    const int i = static_cast<int>(s);
    return i >= 0 && i < static_cast<int>(GameSound::Count) ? names[static_cast<std::size_t>(i)] : "";
}

std::vector<AudioClip> MakeGameSounds(int r) {
    std::vector<AudioClip> clips;
    clips.reserve(static_cast<std::size_t>(GameSound::Count));
    clips.push_back(Jump(r));
    clips.push_back(WebLaid(r));
    clips.push_back(FlyStuck(r));
    clips.push_back(WebBroken(r));
    clips.push_back(FlyCaught(r));
    clips.push_back(PartGrown(r));
    clips.push_back(WebUpgraded(r));
    clips.push_back(LevelWon(r));
    clips.push_back(LevelLost(r));
    clips.push_back(Click(r));
    clips.push_back(Coins(r));
    clips.push_back(Ambient(r));
    return clips;
}

const sg::ISoundSource& GameSoundSource() {
    struct Source : sg::ISoundSource {
        std::vector<AudioClip> MakeClips(int sampleRate) const override { return MakeGameSounds(sampleRate); }
    };
    static const Source source;
    return source;
}

}  // namespace silkgrove
