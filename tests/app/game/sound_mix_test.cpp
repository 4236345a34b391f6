// The mix of an autoplayed level, as a player hears it: level 1 played to its win, its result
// screen, the loading and the start of level 2, mixed offline. Each sound's peak is measured in
// the mix from its start to the next sound's (at most 0.6 s); sounds that start together are
// heard as one (the jump and its web). The win must stand above every other event, the routine
// jump well below it; no fly's buzz may sound over the result screen; and the mix never falls
// silent for a quarter of a second, from the first frame to the next level's play.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "game/sound/sound_bank.h"
#include "tests/app/game/game_run.h"
#include "tests/support/temp_dir.h"

namespace sg::test {
namespace {

using silkgrove::GameSound;
using silkgrove::Id;

constexpr int kRate = sg::AudioService::kSampleRate;

// Each sound played and the mix frame it started at.
struct Timeline : sg::ISoundRecorder {
    const sg::AudioService* audio = nullptr;
    struct Played {
        int sound;
        std::size_t frame;
    };
    std::vector<Played> played;
    void Played(int sound, float) override { played.push_back({sound, audio->Captured().size() / 2}); }
    std::size_t FirstOf(GameSound s) const {
        for (const auto& p : played)
            if (p.sound == Id(s)) return p.frame;
        return SIZE_MAX;
    }
};

struct Mix {
    sg::AudioService audio{nullptr, &silkgrove::GameSoundSource()};
    Timeline timeline;
    // The mix, mono (the channels are equal).
    std::vector<float> mono;

    float Peak(std::size_t from, std::size_t to) const {
        float peak = 0;
        for (std::size_t i = from; i < to && i < mono.size(); ++i) peak = std::max(peak, std::fabs(mono[i]));
        return peak;
    }
    // Each kind's loudest moment in the mix.
    std::map<int, float> PeaksByKind() const {
        std::map<int, float> peaks;
        const auto& p = timeline.played;
        for (std::size_t i = 0; i < p.size();) {
            std::size_t j = i;
            while (j < p.size() && p[j].frame == p[i].frame) ++j;
            const std::size_t end = std::min(p[i].frame + static_cast<std::size_t>(0.6 * kRate),
                                             j < p.size() ? p[j].frame : mono.size());
            if (end > p[i].frame + kRate / 20) {
                const float peak = Peak(p[i].frame, end);
                for (std::size_t k = i; k < j; ++k) peaks[p[k].sound] = std::max(peaks[p[k].sound], peak);
            }
            i = j;
        }
        return peaks;
    }
    // The longest stretch, in seconds, of 50 ms blocks each quieter than `rms`.
    double LongestQuiet(float rms) const {
        const std::size_t block = kRate / 20;
        int run = 0, longest = 0;
        for (std::size_t a = 0; a + block <= mono.size(); a += block) {
            double sum = 0;
            for (std::size_t i = a; i < a + block; ++i) sum += static_cast<double>(mono[i]) * mono[i];
            run = std::sqrt(sum / block) < rms ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        return longest * 0.05;
    }
};

TEST(SoundMix, TheWinIsLoudestTheJumpIsQuietNoBuzzOverTheResultAndNoSilence) {
    sg::test::TempDir dir;
    Mix m;
    m.timeline.audio = &m.audio;
    m.audio.SetRecorder(&m.timeline);
    m.audio.StartCapture();
    GameRun run(dir.Path(), 1, 7, &m.audio);
    // Level 1 to its win, then on until level 2 has been played for two seconds.
    double secondPlay = -1;
    for (int frame = 0; frame < 60 * 120; ++frame) {
        run.Play(0, 1.0 / 60);
        m.audio.RenderFrames(kRate / 60);
        if (secondPlay < 0 && run.player.Records().size() >= 2) secondPlay = run.engine->time().time;
        if (secondPlay >= 0 && run.engine->time().time > secondPlay + 2) break;
    }
    ASSERT_GE(secondPlay, 0) << "level 2 never began";
    ASSERT_TRUE(run.player.Records().front().won);
    const auto& stereo = m.audio.Captured();
    for (std::size_t i = 0; i < stereo.size(); i += 2) m.mono.push_back(stereo[i]);

    const std::map<int, float> peaks = m.PeaksByKind();
    std::string table;
    for (const auto& [sound, peak] : peaks) {
        char row[64];
        std::snprintf(row, sizeof row, "  %-13s %.3f\n", std::string(SoundName(GameSound(sound))).c_str(),
                      peak);
        table += row;
    }
    const double quiet = m.LongestQuiet(0.005f);
    if (std::getenv("SOUND_MIX_TRACE")) {
        for (const auto& p : m.timeline.played)
            std::printf("%7.2f s  %s\n", static_cast<double>(p.frame) / kRate,
                        std::string(SoundName(GameSound(p.sound))).c_str());
        const std::size_t block = kRate / 20;
        for (std::size_t a = 0; a + block <= m.mono.size(); a += block) {
            double sum = 0;
            for (std::size_t i = a; i < a + block; ++i) sum += static_cast<double>(m.mono[i]) * m.mono[i];
            if (std::sqrt(sum / block) < 0.005)
                std::printf("quiet at %.2f s\n", static_cast<double>(a) / kRate);
        }
    }
    std::printf("peaks in the mix:\n%slongest quiet stretch: %.2f s\n", table.c_str(), quiet);

    ASSERT_TRUE(peaks.count(Id(GameSound::LevelWon))) << table;
    ASSERT_TRUE(peaks.count(Id(GameSound::Jump))) << table;
    const float win = peaks.at(Id(GameSound::LevelWon));
    for (const auto& [sound, peak] : peaks)
        if (sound != Id(GameSound::LevelWon))
            EXPECT_GT(win, 1.2f * peak) << SoundName(GameSound(sound)) << " is nearly as loud as the win\n"
                                        << table;
    EXPECT_LT(peaks.at(Id(GameSound::Jump)), 0.5f * win) << "the routine jump is too loud\n" << table;

    // From the win to the next level's play: the result screen and the loading.
    const std::size_t wonAt = m.timeline.FirstOf(GameSound::LevelWon);
    int buzzes = 0;
    for (const auto& p : m.timeline.played)
        if (p.frame > wonAt && p.sound == Id(GameSound::FlyStuck)) ++buzzes;
    EXPECT_EQ(buzzes, 0) << "a fly buzzed over the result screen";

    EXPECT_LT(quiet, 0.25) << "the mix fell silent";
}

}  // namespace
}  // namespace sg::test
