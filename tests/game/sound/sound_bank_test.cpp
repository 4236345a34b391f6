// The game's sounds as made: each audible within full scale, the tune a seamless loop that never
// falls silent.
#include "game/sound/sound_bank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace silkgrove {
namespace {

TEST(SoundBank, EverySoundIsMadeAudibleWithinFullScale) {
    const auto clips = MakeGameSounds(sg::AudioService::kSampleRate);
    ASSERT_EQ(clips.size(), static_cast<std::size_t>(GameSound::Count));
    for (int i = 0; i < static_cast<int>(GameSound::Count); ++i) {
        const sg::AudioClip& c = clips[static_cast<std::size_t>(i)];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.name, SoundName(static_cast<GameSound>(i)));
        EXPECT_GT(c.Seconds(), 0.03f);
        float peak = 0;
        for (float s : c.samples) peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.05f);
        EXPECT_LE(peak, 1.0f);
    }
}

// Looping, the tune joins without a click, and no 50 ms of it (its start included) is near silence.
TEST(SoundBank, TheTuneLoopsSeamlesslyAndNeverFallsSilent) {
    const auto clips = MakeGameSounds(sg::AudioService::kSampleRate);
    const sg::AudioClip& tune = clips[static_cast<std::size_t>(GameSound::Ambient)];
    const std::vector<float>& s = tune.samples;
    const float joint = std::fabs(s.front() - s.back());
    float largestStep = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
    EXPECT_LE(joint, 2 * largestStep) << "the loop's joint is no larger a step than the tune's own";
    const std::size_t window = static_cast<std::size_t>(tune.sampleRate / 20);
    float quietest = 1;
    for (std::size_t a = 0; a + window <= s.size(); a += window) {
        double sum = 0;
        for (std::size_t i = a; i < a + window; ++i) sum += static_cast<double>(s[i]) * s[i];
        quietest = std::min(quietest, static_cast<float>(std::sqrt(sum / static_cast<double>(window))));
    }
    EXPECT_GT(quietest, 0.02f);
}

}  // namespace
}  // namespace silkgrove
