#pragma once
// The mixer behind the audio service: a fixed number of effect voices and one looping music
// voice, mixed into interleaved stereo floats. The game thread hands commands over through a
// fixed ring without locks (one producer, one consumer); the audio thread drains it at the start
// of each Mix and never allocates, waits or takes a lock. A limiter keeps the mix within full
// scale: below its threshold the output is the plain sum of the voices, above it the gain drops
// at once and comes back slowly.
#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace sg {

class Mixer {
public:
    static constexpr int kVoices = 24;          // effect voices (the oldest is taken when all play)
    static constexpr int kCommands = 256;       // commands waiting for the audio thread at most
    static constexpr float kThreshold = 0.98f;  // the limiter's ceiling, of full scale
    static constexpr int kMaxBlock = 4096;      // frames mixed per pass (longer requests loop)

    // `clips` must outlive the mixer and stay unchanged while it runs; `outputRate` is the rate
    // Mix produces, in frames per second.
    Mixer(const std::vector<AudioClip>* clips, int outputRate);

    // --- the game thread ---
    // Starts clip `index` on a free effect voice. Returns false when the command ring is full (the
    // sound is dropped) or the index is out of range.
    bool Play(int index, float volume, float pitch);
    // Starts (or, with -1, stops) the looping music clip.
    bool PlayMusic(int index, float volume);
    bool StopAll();
    void SetMusicPaused(bool paused) { musicPaused.store(paused, std::memory_order_relaxed); }
    // Volumes in [0, 1]; read by the audio thread at each pass.
    void SetMasterVolume(float v) { master.store(Clamp01(v), std::memory_order_relaxed); }
    void SetEffectsVolume(float v) { effects.store(Clamp01(v), std::memory_order_relaxed); }
    void SetMusicVolume(float v) { music.store(Clamp01(v), std::memory_order_relaxed); }

    // --- the audio thread (or an offline render) ---
    // Mixes `frames` frames of interleaved stereo into `out` (2 * frames floats).
    void Mix(float* out, int frames);
    // Effect voices playing after the last Mix.
    int ActiveVoices() const;
    // The largest absolute sample Mix has written since the last reset.
    float Peak() const { return peak; }
    void ResetPeak() { peak = 0; }

    int OutputRate() const { return rate; }

private:
    struct Command {
        enum Kind : std::uint8_t { Play, Music, StopAll } kind = Play;
        int clip = -1;
        float volume = 1;
        float pitch = 1;
    };
    struct Voice {
        const AudioClip* clip = nullptr;  // nothing when free
        double position = 0;              // in clip samples
        double step = 1;                  // clip samples per output frame
        float volume = 1;
        std::uint64_t started = 0;  // order of starting, for stealing the oldest
    };

    static float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
    bool Push(const Command& c);
    void Drain();
    void Start(Voice& v, const AudioClip& clip, float volume, float pitch);
    // Adds `frames` frames of the voice to `acc` (mono); returns false when it has ended.
    static bool Render(Voice& v, float* acc, int frames, float gain, bool loop);

    const std::vector<AudioClip>* clips;
    int rate;
    std::array<Command, kCommands> ring{};
    std::atomic<std::uint32_t> head{0};  // written by the game thread
    std::atomic<std::uint32_t> tail{0};  // written by the audio thread
    std::atomic<float> master{1}, effects{1}, music{1};
    std::atomic<bool> musicPaused{false};
    std::atomic<int> active{0};

    // Audio thread only.
    std::array<Voice, kVoices> voices{};
    Voice musicVoice;
    std::uint64_t startCounter = 0;
    std::vector<float> acc;  // mono scratch, kMaxBlock frames, sized once
    float gain = 1;          // the limiter's gain
    float peak = 0;
};

}  // namespace sg
