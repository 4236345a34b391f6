// The mixer: what it plays, how loud, and that it never goes beyond full scale.
#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace sg {
namespace {

// The default rate equals the 100 the mixers here run at, so at pitch 1 one clip sample becomes
// one output frame and the frame numbers in the tests can be read as sample numbers.
AudioClip Constant(float value, int samples, int rate = 100) {
    AudioClip c;
    c.sampleRate = rate;
    c.samples.assign(static_cast<std::size_t>(samples), value);
    return c;
}

// The buffer starts at -9, far outside full scale, so a frame the mixer failed to write would show
// up in the checks. Frame i lies at out[2 * i] and out[2 * i + 1].
std::vector<float> Mix(Mixer& m, int frames) {
    std::vector<float> out(static_cast<std::size_t>(2 * frames), -9.0f);
    m.Mix(out.data(), frames);
    return out;
}

TEST(Mixer, BelowFullScaleTheOutputIsThePlainSumOfTheVoices) {
    std::vector<AudioClip> clips = {Constant(0.2f, 10), Constant(0.3f, 5)};
    // The mixer is given the address of the clips, so they are declared first and outlive it.
    Mixer m(&clips, 100);
    m.Play(0, 1, 1);
    m.Play(1, 0.5f, 1);
    auto out = Mix(m, 12);
    for (int i = 0; i < 12; ++i) {
        // The second clip plays at half volume, 0.3 * 0.5 = 0.15: frames 0 to 4 hold 0.35, frames
        // 5 to 9 hold 0.2, and the last two are silent.
        const float expected = (i < 10 ? 0.2f : 0.0f) + (i < 5 ? 0.15f : 0.0f);
        EXPECT_NEAR(out[2 * i], expected, 1e-6) << i;
        EXPECT_EQ(out[2 * i], out[2 * i + 1]) << "both channels";
    }
    EXPECT_EQ(m.ActiveVoices(), 0) << "ended voices are free again";
}

TEST(Mixer, EveryVoiceAtFullScaleAtOnceStaysWithinFullScale) {
    std::vector<AudioClip> clips = {Constant(1.0f, 400), Constant(-1.0f, 400)};
    Mixer m(&clips, 100);
    for (int i = 0; i < Mixer::kVoices; ++i) m.Play(0, 1, 1);
    auto out = Mix(m, 300);
    // The clips last 400 frames and only 300 were mixed, so no voice has ended yet.
    EXPECT_EQ(m.ActiveVoices(), Mixer::kVoices);
    for (float s : out) ASSERT_LE(std::fabs(s), Mixer::kThreshold + 1e-6f);
    // Index 200 is the left channel of frame 100. The limit has to hold the sum down without
    // turning it into silence.
    EXPECT_GT(out[200], 0.9f) << "loud, not silenced";
    EXPECT_LE(m.Peak(), Mixer::kThreshold + 1e-6f);
}

TEST(Mixer, AVoiceTooManyTakesTheOldestAndPitchChangesTheLength) {
    std::vector<AudioClip> clips = {Constant(0.01f, 100)};
    Mixer m(&clips, 100);
    // Each voice adds 0.01, so the first output sample counts the voices: the three extra plays
    // must not raise it.
    for (int i = 0; i < Mixer::kVoices + 3; ++i) m.Play(0, 1, 1);
    auto out = Mix(m, 1);
    EXPECT_NEAR(out[0], 0.01f * Mixer::kVoices, 1e-5) << "never more voices than there are";
    Mixer fast(&clips, 100);
    fast.Play(0, 1, 2);
    auto twice = Mix(fast, 60);
    // At pitch 2 the 100 samples are used up in 50 frames: frame 40 still sounds, frame 55 is past
    // the end.
    EXPECT_GT(twice[2 * 40], 0.0f);
    EXPECT_EQ(twice[2 * 55], 0.0f) << "an octave up plays in half the time";
}

TEST(Mixer, VolumesScaleAndTheTuneLoopsAndPauses) {
    std::vector<AudioClip> clips = {Constant(0.4f, 4)};
    Mixer m(&clips, 100);
    m.PlayMusic(0, 1);
    m.SetMasterVolume(0.5f);
    m.SetMusicVolume(0.5f);
    auto out = Mix(m, 20);
    // 0.4 * 0.5 * 0.5 = 0.1, and 20 frames are five rounds of the four-sample clip.
    for (int i = 0; i < 20; ++i) EXPECT_NEAR(out[2 * i], 0.1f, 1e-6) << "the tune loops: " << i;
    m.SetMusicPaused(true);
    EXPECT_EQ(Mix(m, 5)[0], 0.0f);
    m.SetMusicPaused(false);
    EXPECT_NEAR(Mix(m, 5)[0], 0.1f, 1e-6);
    m.StopAll();
    EXPECT_EQ(Mix(m, 5)[0], 0.0f);
}

TEST(Mixer, AFullCommandRingDropsPlaysInsteadOfWaiting) {
    std::vector<AudioClip> clips = {Constant(0.1f, 4)};
    Mixer m(&clips, 100);
    int accepted = 0;
    for (int i = 0; i < Mixer::kCommands + 10; ++i) accepted += m.Play(0, 1, 1) ? 1 : 0;
    // Nothing is mixed during the loop, so nothing leaves the ring: the first kCommands plays are
    // accepted and the last ten return false at once.
    EXPECT_EQ(accepted, Mixer::kCommands);
    EXPECT_FALSE(m.Play(5, 1, 1)) << "an unknown clip";
    Mix(m, 1);
    EXPECT_TRUE(m.Play(0, 1, 1)) << "room again once the audio side has drained it";
}

}  // namespace
}  // namespace sg
