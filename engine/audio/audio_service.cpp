/*
 * Has the clips made in the background and turns game calls into mixer commands. The mixer points
 * at the service's own clip list, which stays empty until AwaitClips moves the result in, so calls
 * that check a clip index wait for it first. Settings reach the mixer through ApplyVolumes and the
 * preferences through Keep. Either a running device or RenderFrames drives the mixing, not both.
 */
#include "engine/audio/audio_service.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "engine/core/engine_error.h"
#include "engine/core/log.h"
#include "engine/io/preference_store.h"

namespace sg {

int SoundRecorder::Count(int sound) const {
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), sound));
}

AudioService::AudioService(PreferenceStore* prefs, const ISoundSource* sounds)
    : preferences(prefs),
      mix(std::make_unique<Mixer>(&clips, kSampleRate)) {
    if (sounds) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
        // No threads in this build: the clips are made at their first use (the tune, in the start
        // scene's first frame, under the loading cover whose fade lasts a second of game time
        // however long that frame takes), not before the first frame is shown.
        pendingClips = std::async(std::launch::deferred, [sounds] { return sounds->MakeClips(kSampleRate); });
#else
        // The task holds only a pointer, so the source must live until the clips are made.
        pendingClips = std::async(std::launch::async, [sounds] { return sounds->MakeClips(kSampleRate); });
#endif
    }
    if (preferences) {
        muted = preferences->GetInt(kMuteKey, 0) != 0;
        auto volume = [&](const char* key, float fallback) {
            const float v = preferences->GetFloat(key, fallback);
            // A stored value outside 0 to 1, or NaN, fails this test and leaves the default.
            return v >= 0 && v <= 1 ? v : fallback;
        };
        master = volume(kMasterKey, master);
        effects = volume(kEffectsKey, effects);
        music = volume(kMusicKey, music);
    }
    ApplyVolumes();
}

AudioService::~AudioService() {
    // The device stops first, since its thread reads the mixer and clips that are destroyed next.
    if (device) device->Stop();
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    if (pendingClips.valid()) pendingClips.wait();  // (a deferred making is simply dropped)
#endif
}

void AudioService::AwaitClips() const {
    if (pendingClips.valid()) clips = pendingClips.get();
}

void AudioService::AttachDevice(std::unique_ptr<IAudioDevice> d) {
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    AwaitClips();  // the device's thread must never see the clips while they are made
#endif  // (in a page the device mixes on the game's thread, between frames)
    if (device) device->Stop();
    device = std::move(d);
    // Stays false for a null device or a failed start, which leaves RenderFrames usable.
    deviceRunning = device && device->Start(*mix);
    if (device && !deviceRunning) Log::Info("No audio device could be opened: the game runs without sound");
}

void AudioService::ApplyVolumes() {
    // Mute zeroes only the mixer's master, so the chosen volume is still here to return on
    // unmuting.
    mix->SetMasterVolume(muted ? 0.0f : master);
    mix->SetEffectsVolume(effects);
    mix->SetMusicVolume(music);
}

void AudioService::Keep() {
    if (!preferences) return;
    try {
        // After a mute set with `keep` false, a later volume change saves the volumes but leaves
        // the stored mute alone.
        if (keepMute) preferences->SetInt(kMuteKey, muted ? 1 : 0);
        preferences->SetFloat(kMasterKey, master);
        preferences->SetFloat(kEffectsKey, effects);
        preferences->SetFloat(kMusicKey, music);
    } catch (const std::exception& e) {
        Log::Warning(std::string("The sound settings could not be kept: ") + e.what());
    }
}

void AudioService::Play(int sound, float volume, float pitch) {
    AwaitClips();
    if (muted || sound < 0 || sound >= static_cast<int>(clips.size())) return;
    mix->Play(sound, volume, pitch);
    if (recorder) recorder->Played(sound, pitch);
}

void AudioService::StartMusic(int tune) {
    AwaitClips();
    if (tune < 0 || tune >= static_cast<int>(clips.size()) || tune == musicClip) return;
    musicClip = tune;
    mix->PlayMusic(tune, 1);
}

void AudioService::StopMusic() {
    // Forgetting the tune lets StartMusic begin the same one again, which it would otherwise
    // ignore.
    musicClip = -1;
    mix->PlayMusic(-1, 0);
}

void AudioService::SetMusicPaused(bool paused) {
    musicPaused = paused;
    mix->SetMusicPaused(paused);
}

void AudioService::SetMuted(bool value, bool keep) {
    muted = value;
    keepMute = keep;
    ApplyVolumes();
    if (keep) Keep();
}

void AudioService::SetVolumes(float m, float fx, float mu) {
    auto clamp = [](float v) { return v < 0 ? 0.0f : (v > 1 ? 1.0f : v); };
    master = clamp(m);
    effects = clamp(fx);
    music = clamp(mu);
    ApplyVolumes();
    Keep();
}

void AudioService::RenderFrames(int frames) {
    // The command ring allows one consumer, so this must not mix beside a running device.
    if (deviceRunning || frames <= 0) return;
    AwaitClips();
    block.resize(std::max(block.size(), static_cast<std::size_t>(2 * frames)));  // grows once
    mix->Mix(block.data(), frames);
    // The block may be longer from an earlier, larger call, so only this call's floats are copied.
    if (capturing) captured.insert(captured.end(), block.begin(), block.begin() + 2 * frames);
}

void WriteWav(const std::string& path, const std::vector<float>& stereo, int sampleRate) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw EngineError("WriteWav: cannot create " + path);
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(stereo.size() * 2);
    auto u32 = [&](std::uint32_t v) {
        unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                              static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
        std::fwrite(b, 1, 4, f);
    };
    auto u16 = [&](std::uint16_t v) {
        unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
        std::fwrite(b, 1, 2, f);
    };
    std::fwrite("RIFF", 1, 4, f);
    // Counts the bytes after this field: 4 for WAVE, 24 for the format chunk, 8 for the data
    // header, then the samples.
    u32(36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);  // PCM
    u16(2);  // stereo
    u32(static_cast<std::uint32_t>(sampleRate));
    u32(static_cast<std::uint32_t>(sampleRate) * 4);
    u16(4);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(dataBytes);
    for (float s : stereo) {
        // Clamped first because converting a float beyond the 16-bit range is undefined; 0.5
        // becomes 16383, its fraction cut.
        const float c = s < -1 ? -1 : (s > 1 ? 1 : s);
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(c * 32767.0f)));
    }
    const bool ok = std::ferror(f) == 0;
    // fclose is tested first so the file is closed even after a failed write; it can fail itself
    // while flushing the last bytes.
    if (std::fclose(f) != 0 || !ok) throw EngineError("WriteWav: writing " + path + " failed");
}

}  // namespace sg
