/*
 * Turns queued commands into voices and sums those into limited stereo. Play, PlayMusic and
 * StopAll check their input and Push it into the ring; Mix drains the ring, then renders the
 * voices block by block into a mono buffer. Volumes and the pause flag bypass the ring as atomics,
 * so they apply from the next Mix even when the ring is full.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace sg {

Mixer::Mixer(const std::vector<AudioClip>* clips, int outputRate) : clips(clips), rate(outputRate) {
    acc.assign(kMaxBlock, 0.0f);
}

bool Mixer::Push(const Command& c) {
    const std::uint32_t h = head.load(std::memory_order_relaxed);
    const std::uint32_t t = tail.load(std::memory_order_acquire);
    // The counters run freely and wrap; unsigned subtraction still gives the number waiting. With
    // h 300 and t 44 that is 256, so the ring is full.
    if (h - t >= static_cast<std::uint32_t>(kCommands)) return false;
    ring[h % kCommands] = c;
    // Published only after the slot is written; the release pairs with the acquire in Drain, which
    // then sees the whole command.
    head.store(h + 1, std::memory_order_release);
    return true;
}

bool Mixer::Play(int index, float volume, float pitch) {
    if (!clips || index < 0 || index >= static_cast<int>(clips->size())) return false;
    // The floor keeps the step above zero, as a voice that never advanced would never end.
    return Push({Command::Play, index, Clamp01(volume), pitch > 0.01f ? pitch : 0.01f});
}

bool Mixer::PlayMusic(int index, float volume) {
    // A negative index passes on purpose: Drain takes it as the order to stop.
    if (!clips || index >= static_cast<int>(clips->size())) return false;
    return Push({Command::Music, index, Clamp01(volume), 1});
}

bool Mixer::StopAll() {
    return Push({Command::StopAll, -1, 0, 1});
}

void Mixer::Start(Voice& v, const AudioClip& clip, float volume, float pitch) {
    v.clip = &clip;
    v.position = 0;
    // A 22050 Hz clip at pitch 1 and a 44100 Hz output steps 0.5 samples per frame; pitch 2 makes
    // it 1.
    v.step = static_cast<double>(pitch) * clip.sampleRate / rate;
    v.volume = volume;
    v.started = ++startCounter;
}

void Mixer::Drain() {
    const std::uint32_t h = head.load(std::memory_order_acquire);
    std::uint32_t t = tail.load(std::memory_order_relaxed);
    for (; t != h; ++t) {
        const Command& c = ring[t % kCommands];
        switch (c.kind) {
            case Command::Play: {
                const AudioClip& clip = (*clips)[static_cast<std::size_t>(c.clip)];
                // An empty clip is dropped before it can take a voice from a sound still playing.
                if (clip.samples.empty()) break;
                Voice* target = &voices[0];
                for (Voice& v : voices) {
                    if (!v.clip) {
                        target = &v;
                        break;
                    }
                    // Reached only while no free voice has been found, so the lowest start number,
                    // the oldest voice, is replaced.
                    if (v.started < target->started) target = &v;
                }
                Start(*target, clip, c.volume, c.pitch);
                break;
            }
            case Command::Music:
                if (c.clip < 0 || (*clips)[static_cast<std::size_t>(c.clip)].samples.empty())
                    musicVoice.clip = nullptr;
                else
                    Start(musicVoice, (*clips)[static_cast<std::size_t>(c.clip)], c.volume, 1);
                break;
            case Command::StopAll:
                for (Voice& v : voices) v.clip = nullptr;
                musicVoice.clip = nullptr;
                break;
        }
    }
    // Slots go back to the producer only here, once their commands have been carried out.
    tail.store(t, std::memory_order_release);
}

bool Mixer::Render(Voice& v, float* out, int frames, float gainFactor, bool loop) {
    const std::vector<float>& s = v.clip->samples;
    const double length = static_cast<double>(s.size());
    const float g = v.volume * gainFactor;
    for (int i = 0; i < frames; ++i) {
        if (v.position >= length) {
            if (!loop) return false;
            // The overshoot is kept so the loop stays in time: position 100.5 in a 100-sample clip
            // becomes 0.5.
            v.position = std::fmod(v.position, length);
        }
        const std::size_t i0 = static_cast<std::size_t>(v.position);
        const float frac = static_cast<float>(v.position - static_cast<double>(i0));
        const float a = s[i0];
        // The last sample blends into the first when looping, otherwise into silence, which avoids
        // reading past the end.
        const float b = i0 + 1 < s.size() ? s[i0 + 1] : (loop ? s[0] : 0.0f);
        out[i] += (a + (b - a) * frac) * g;
        v.position += v.step;
    }
    return loop || v.position < length;
}

void Mixer::Mix(float* out, int frames) {
    Drain();
    const float m = master.load(std::memory_order_relaxed);
    const float fx = effects.load(std::memory_order_relaxed) * m;
    const float mu = music.load(std::memory_order_relaxed) * m;
    const bool paused = musicPaused.load(std::memory_order_relaxed);
    // The limiter's gain recovers to 1 over about 50 ms.
    const float release = 1.0f / (0.05f * static_cast<float>(rate));
    while (frames > 0) {
        const int n = std::min(frames, kMaxBlock);
        std::fill(acc.begin(), acc.begin() + n, 0.0f);
        for (Voice& v : voices)
            if (v.clip && !Render(v, acc.data(), n, fx, false)) v.clip = nullptr;
        // A paused tune isn't rendered, so its position stands still and it resumes from there.
        if (musicVoice.clip && !paused) Render(musicVoice, acc.data(), n, mu, true);
        for (int i = 0; i < n; ++i) {
            const float s = acc[i];
            const float a = std::fabs(s);
            const float needed = a > kThreshold ? kThreshold / a : 1.0f;
            // A sum of 1.96 needs gain 0.5 and gets it in the same frame; recovery adds one
            // release step per frame but never exceeds what the current sample allows.
            gain = std::min(needed, std::min(1.0f, gain + release));
            const float y = s * gain;
            peak = std::max(peak, std::fabs(y));
            out[2 * i] = y;
            out[2 * i + 1] = y;
        }
        out += 2 * n;
        frames -= n;
    }
    int count = 0;
    for (const Voice& v : voices) count += v.clip ? 1 : 0;
    active.store(count, std::memory_order_relaxed);
}

int Mixer::ActiveVoices() const {
    return active.load(std::memory_order_relaxed);
}

}  // namespace sg
