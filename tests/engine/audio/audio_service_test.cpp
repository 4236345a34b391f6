// The audio service as the game uses it: the sounds it makes, mute and volumes kept, offline mix.
#include "engine/audio/audio_service.h"

#include <gtest/gtest.h>

#include <cmath>
#include <chrono>
#include <fstream>
#include <thread>

#include "engine/io/data_folder.h"
#include "engine/io/file_system.h"
#include "engine/io/preference_store.h"
#include "tests/support/temp_dir.h"

namespace sg {
namespace {

// Two clips: a short beep (0) and a steady tone to loop (1).
struct TwoClips : ISoundSource {
    std::vector<AudioClip> MakeClips(int rate) const override {
        std::vector<AudioClip> clips(2);
        for (std::size_t c = 0; c < 2; ++c) {
            clips[c].name = c == 0 ? "beep" : "tone";
            clips[c].sampleRate = rate;
            clips[c].samples.resize(static_cast<std::size_t>(rate / (c == 0 ? 10 : 1)));
            for (std::size_t i = 0; i < clips[c].samples.size(); ++i)
                clips[c].samples[i] = (c == 0 ? 0.5f : 0.2f) * std::sin(static_cast<float>(i) * 0.05f);
        }
        return clips;
    }
};
const TwoClips kClips;

TEST(AudioService, MutedItPlaysNothingAndMuteAndVolumesSurviveARestart) {
    test::TempDir dir;
    DataFolder folder(dir.Path());
    {
        PreferenceStore prefs(PosixFileSystem::Instance(), folder);
        AudioService audio(&prefs, &kClips);
        SoundRecorder rec;
        audio.SetRecorder(&rec);
        audio.Play(0);
        audio.Play(2);  // no such clip
        audio.SetMuted(true);
        audio.Play(1);
        audio.SetVolumes(0.7f, 0.6f, 0.25f);
        EXPECT_EQ(rec.sounds, std::vector<int>{0});
    }
    PreferenceStore prefs(PosixFileSystem::Instance(), folder);
    AudioService again(&prefs);
    EXPECT_TRUE(again.Muted());
    EXPECT_FLOAT_EQ(again.MasterVolume(), 0.7f);
    EXPECT_FLOAT_EQ(again.EffectsVolume(), 0.6f);
    EXPECT_FLOAT_EQ(again.MusicVolume(), 0.25f);
    again.SetMuted(false, false);  // a --mute switch is not kept either way
    PreferenceStore third(PosixFileSystem::Instance(), folder);
    EXPECT_TRUE(AudioService(&third).Muted());
}

TEST(AudioService, WithoutADeviceAnOfflineMixCapturesWhatPlayedAsAWav) {
    AudioService audio(nullptr, &kClips);
    EXPECT_FALSE(audio.HasDevice());
    audio.StartCapture();
    audio.StartMusic(1);
    audio.Play(0);
    for (int frame = 0; frame < 30; ++frame) audio.RenderFrames(AudioService::kSampleRate / 60);
    const auto& captured = audio.Captured();
    ASSERT_EQ(captured.size(), static_cast<std::size_t>(2 * 30 * (AudioService::kSampleRate / 60)));
    float peak = 0;
    for (float s : captured) peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.1f);
    test::TempDir dir;
    const std::string path = (dir.Path() / "mix.wav").string();
    WriteWav(path, captured, AudioService::kSampleRate);
    std::ifstream in(path, std::ios::binary);
    std::string head(12, '\0');
    in.read(head.data(), 12);
    EXPECT_EQ(head.substr(0, 4), "RIFF");
    EXPECT_EQ(head.substr(8, 4), "WAVE");
    EXPECT_EQ(std::filesystem::file_size(path), 44 + captured.size() * 2);
}

// A source still making its clips when the first sound and the tune are asked for: neither is
// dropped, and the first mix already holds both.
TEST(AudioService, WhatIsPlayedBeforeTheClipsAreMadeIsStillHeard) {
    struct SlowClips : ISoundSource {
        std::vector<AudioClip> MakeClips(int rate) const override {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            return kClips.MakeClips(rate);
        }
    };
    const SlowClips slow;
    AudioService audio(nullptr, &slow);
    SoundRecorder rec;
    audio.SetRecorder(&rec);
    audio.StartCapture();
    audio.Play(0);
    audio.StartMusic(1);
    EXPECT_TRUE(audio.MusicPlaying());
    EXPECT_EQ(rec.sounds, std::vector<int>{0});
    audio.RenderFrames(AudioService::kSampleRate / 60);
    float peak = 0;
    for (float s : audio.Captured()) peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.1f);
    EXPECT_EQ(audio.Clips().size(), 2u);
}

// The same tune asked for again (the next scene's sound) goes on where it is; another restarts.
TEST(AudioService, TheSameTuneAskedForAgainPlaysOnWithoutAGap) {
    AudioService audio(nullptr, &kClips);
    audio.StartCapture();
    audio.StartMusic(1);
    audio.RenderFrames(1000);
    audio.StartMusic(1);
    audio.RenderFrames(1000);
    const auto& c = audio.Captured();
    // Frame 1000 continues the tune's sample 1000 (a restart would give sample 0, silence).
    EXPECT_NEAR(c[2 * 1000], 0.5f * 0.2f * std::sin(1000 * 0.05f), 1e-3f);
    EXPECT_TRUE(audio.MusicPlaying());
    audio.StopMusic();
    EXPECT_FALSE(audio.MusicPlaying());
}

}  // namespace
}  // namespace sg
