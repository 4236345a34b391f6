#pragma once
// The sound of a run: plays the clips of a sound source (the game registers its own; the engine
// holds no sound of its own) and a looping tune through a mixer, on an audio device when there
// is one. Without a device (headless runs, tests, SDL's dummy driver)
// nothing is heard and nothing fails; an offline render (RenderFrames) can still mix what would
// have played, for a WAV file of a run. Mute and the three volumes are kept in the preference
// store, so they survive a restart. A recorder, when set, lists every sound played, in order.
//
// Game thread only, except the mixer, which the device's audio thread drives.
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"

namespace sg {

class PreferenceStore;

// What the service plays: the clips, made once when the service starts (on a worker thread where
// there are threads, so the start goes on meanwhile; MakeClips must not touch shared state); a
// sound is named by its clip's index in this list.
class ISoundSource {
public:
    virtual ~ISoundSource() = default;
    virtual std::vector<AudioClip> MakeClips(int sampleRate) const = 0;
};

// Receives each sound the service played (not the ones a mute swallowed).
class ISoundRecorder {
public:
    virtual ~ISoundRecorder() = default;
    virtual void Played(int sound, float pitch) = 0;
};

// Lists played sounds by clip index, for tests.
class SoundRecorder : public ISoundRecorder {
public:
    void Played(int sound, float) override { sounds.push_back(sound); }
    int Count(int sound) const;
    std::vector<int> sounds;
};

// Something that runs the mixer on an audio thread (engine/platform's SDL device).
class IAudioDevice {
public:
    virtual ~IAudioDevice() = default;
    // Starts pulling mixed frames from `mixer`; false when no device could be opened.
    virtual bool Start(Mixer& mixer) = 0;
    virtual void Stop() = 0;
};

class AudioService {
public:
    static constexpr int kSampleRate = 44100;

    // Preference keys.
    static constexpr const char* kMuteKey = "AUDIO_MUTE";
    static constexpr const char* kMasterKey = "AUDIO_MASTER";
    static constexpr const char* kEffectsKey = "AUDIO_EFFECTS";
    static constexpr const char* kMusicKey = "AUDIO_MUSIC";

    // `preferences` (may be null) keeps mute and the volumes; `sounds` (may be null: nothing to
    // play) is asked for its clips once, here, on a worker; the first call that needs the clips
    // (a sound, the tune, the device, an offline mix, Clips) waits for them.
    explicit AudioService(PreferenceStore* preferences = nullptr, const ISoundSource* sounds = nullptr);
    ~AudioService();
    AudioService(const AudioService&) = delete;
    AudioService& operator=(const AudioService&) = delete;

    // Opens `device` (kept); without one, or when it fails, the service runs silent.
    void AttachDevice(std::unique_ptr<IAudioDevice> device);
    bool HasDevice() const { return deviceRunning; }

    // Plays clip `sound` as an effect; `pitch` 1 is the sound as made (2 an octave up). Nothing
    // when muted or when the source has no such clip.
    void Play(int sound, float volume = 1, float pitch = 1);
    // Starts clip `tune` as the looping tune; the same tune already playing goes on where it is
    // (from one scene to the next). StopMusic ends it.
    void StartMusic(int tune);
    void StopMusic();
    bool MusicPlaying() const { return musicClip >= 0; }
    // Pauses the tune (pause state, lost focus) and resumes it.
    void SetMusicPaused(bool paused);
    bool MusicPaused() const { return musicPaused; }

    bool Muted() const { return muted; }
    // Mutes or unmutes (kept in the preferences unless `keep` is false: a --mute switch).
    void SetMuted(bool value, bool keep = true);
    void ToggleMute() { SetMuted(!muted); }
    float MasterVolume() const { return master; }
    float EffectsVolume() const { return effects; }
    float MusicVolume() const { return music; }
    void SetVolumes(float master, float effects, float music);

    void SetRecorder(ISoundRecorder* value) { recorder = value; }

    // Offline: mixes `frames` frames (what the device would have pulled) and appends them to the
    // capture, when capturing. Only without a running device.
    void RenderFrames(int frames);
    void StartCapture() { capturing = true; }
    const std::vector<float>& Captured() const { return captured; }  // interleaved stereo
    // Forgets what was captured (after it was written out); the buffer keeps its room.
    void ClearCaptured() { captured.clear(); }

    Mixer& mixer() {
        AwaitClips();
        return *mix;
    }
    const std::vector<AudioClip>& Clips() const {
        AwaitClips();
        return clips;
    }

private:
    // Takes the clips from the worker the first time; nothing after.
    void AwaitClips() const;
    void ApplyVolumes();
    void Keep();

    PreferenceStore* preferences;
    mutable std::future<std::vector<AudioClip>> pendingClips;  // valid until the clips are taken
    mutable std::vector<AudioClip> clips;
    std::unique_ptr<Mixer> mix;
    std::unique_ptr<IAudioDevice> device;
    bool deviceRunning = false;
    ISoundRecorder* recorder = nullptr;
    bool muted = false;
    bool keepMute = true;
    int musicClip = -1;  // the tune playing, or -1
    bool musicPaused = false;
    float master = 1, effects = 0.8f, music = 0.5f;
    bool capturing = false;
    std::vector<float> captured;
    std::vector<float> block;  // offline scratch, grows once
};

// Writes interleaved stereo floats as a 16-bit PCM WAV file; throws EngineError on failure.
void WriteWav(const std::string& path, const std::vector<float>& stereo, int sampleRate);

}  // namespace sg
