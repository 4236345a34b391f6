// The audio service as the game uses it: the sounds it makes, mute and volumes kept, offline mix.
#include "engine/audio/audio_service.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine/io/data_folder.h"
#include "engine/io/file_system.h"
#include "engine/io/preference_store.h"
#include "tests/engine/io/temp_dir.h"

namespace sg {
namespace {

TEST(GameSounds, EverySoundIsMadeAudibleWithinFullScale) {
    const auto clips = MakeGameSounds(AudioService::kSampleRate);
    // Clips are found by casting a Sound to an index, so there has to be one per enum value, in
    // enum order; the name check in the loop proves the order.
    ASSERT_EQ(clips.size(), static_cast<std::size_t>(Sound::Count));
    for (int i = 0; i < static_cast<int>(Sound::Count); ++i) {
        const AudioClip& c = clips[static_cast<std::size_t>(i)];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.name, SoundName(static_cast<Sound>(i)));
        EXPECT_GT(c.Seconds(), 0.03f);
        float peak = 0;
        for (float s : c.samples) peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.05f);
        EXPECT_LE(peak, 1.0f);
    }
    // The tune loops without a click: it starts and ends near silence.
    const AudioClip& tune = clips[static_cast<std::size_t>(Sound::Ambient)];
    // When the tune loops, its first sample follows its last. With both below 0.01 the jump at the
    // seam stays under 0.02.
    EXPECT_LT(std::fabs(tune.samples.front()), 0.01f);
    EXPECT_LT(std::fabs(tune.samples.back()), 0.01f);
}

TEST(AudioService, MutedItPlaysNothingAndMuteAndVolumesSurviveARestart) {
    test::TempDir dir;
    DataFolder folder(dir.Path());
    {
        // The block ends the first store and service before the next pair opens the same folder,
        // so what the second pair knows can only come from what was stored.
        PreferenceStore prefs(PosixFileSystem::Instance(), folder);
        AudioService audio(&prefs);
        SoundRecorder rec;
        audio.SetRecorder(&rec);
        audio.Play(Sound::Jump);
        audio.SetMuted(true);
        // The recorder sees just the sounds that get past the mute, so this one has to be absent
        // from its list. The volumes are set while muted and have to be kept all the same.
        audio.Play(Sound::WebLaid);
        audio.SetVolumes(0.7f, 0.6f, 0.25f);
        EXPECT_EQ(rec.sounds, std::vector<Sound>{Sound::Jump});
    }
    PreferenceStore prefs(PosixFileSystem::Instance(), folder);
    AudioService again(&prefs);
    EXPECT_TRUE(again.Muted());
    EXPECT_FLOAT_EQ(again.MasterVolume(), 0.7f);
    EXPECT_FLOAT_EQ(again.EffectsVolume(), 0.6f);
    EXPECT_FLOAT_EQ(again.MusicVolume(), 0.25f);
    // The second argument keeps the change out of the store: this service is unmuted, yet the
    // third one, reading the folder afresh, still starts muted from the first block's
    // SetMuted(true).
    again.SetMuted(false, false);  // a --mute switch is not kept either way
    PreferenceStore third(PosixFileSystem::Instance(), folder);
    EXPECT_TRUE(AudioService(&third).Muted());
}

TEST(AudioService, WithoutADeviceAnOfflineMixCapturesWhatPlayedAsAWav) {
    AudioService audio;
    EXPECT_FALSE(audio.HasDevice());
    audio.StartCapture();
    audio.StartMusic();
    audio.Play(Sound::LevelWon);
    // Thirty calls of a sixtieth of a second each give half a second of sound. The capture holds
    // two floats per frame, left and right, hence the factor 2 in the expected size.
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
    // Bytes 4 to 7 hold the RIFF chunk size, so the form type starts at offset 8.
    EXPECT_EQ(head.substr(8, 4), "WAVE");
    // A 44-byte header, then each captured float as a 16-bit sample of two bytes.
    EXPECT_EQ(std::filesystem::file_size(path), 44 + captured.size() * 2);
}

}  // namespace
}  // namespace sg
