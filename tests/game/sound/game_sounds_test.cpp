// The level's sound: each level event line plays its sound once, a muted game plays none.
#include "game/sound/game_sounds.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/di/container.h"

namespace silkgrove {
namespace {

using sg::Sound;

class GameSoundsTest : public ::testing::Test {
protected:
    // What the engine points at outlives it.
    sg::AudioService audio;
    sg::SoundRecorder recorder;
    sg::Engine engine;
    sg::LogCapture quiet;
    GameSounds* sounds = nullptr;

    void SetUp() override {
        audio.SetRecorder(&recorder);
        engine.ProjectContainer().Bind<sg::AudioService>(&audio);
        // The audio service is bound before the component is added, so it can already be resolved
        // from the container when the component is created.
        sounds = engine.CreateScene("level").CreateGameObject("sound")->AddComponent<GameSounds>();
    }
};

TEST_F(GameSoundsTest, EachLevelEventPlaysItsSoundOnce) {
    struct Case {
        const char* line;
        std::vector<Sound> sounds;
    };
    // Each row holds the full list of sounds in playing order, so "Web laid" must give Jump and
    // then WebLaid, with nothing extra. The last two rows expect an empty list: a line that
    // matches no event stays silent.
    const Case cases[] = {
        {"Web laid: StandartWeb, length 3.20", {Sound::Jump, Sound::WebLaid}},
        {"Fly stuck: Fly (3) in 1 web", {Sound::FlyStuck}},
        {"Web broken by a fly's time: StandartWeb (2) held 6 s", {Sound::WebBroken}},
        {"Web broken by an enemy: Wasp (1)", {Sound::WebBroken}},
        {"Fly caught", {Sound::FlyCaught}},
        {"Tree part grown: Branch2 (3 of 4)", {Sound::PartGrown}},
        {"Flower grown: Flower (4 of 4)", {Sound::PartGrown}},
        {"Spider improoved", {Sound::WebUpgraded}},
        {"level 3 won; next level 4", {Sound::LevelWon}},
        {"level 3 lost", {Sound::LevelLost}},
        {"Coins counted: 3 (103 in all)", {Sound::Coins}},
        {"level 3 begun", {}},
        {"restart asked for", {}},
    };
    for (const Case& c : cases) {
        // Emptied for each row, so the comparison sees only what this line played.
        recorder.sounds.clear();
        sg::Log::Info(c.line);
        EXPECT_EQ(recorder.sounds, c.sounds) << c.line;
    }
    // The last row left the list empty, so a count of zero here needs no further clearing.
    sg::Log::Warning("Fly caught");  // only the game's info lines are events
    EXPECT_EQ(recorder.Count(Sound::FlyCaught), 0);
}

TEST_F(GameSoundsTest, ChimesRiseWithEachPartAndAMutedGamePlaysNothing) {
    struct Pitches : sg::ISoundRecorder {
        std::vector<float> pitch;
        void Played(Sound, float p) override { pitch.push_back(p); }
    } pitches;
    // Replaces the fixture's recorder, because this test compares pitches and not which sound was
    // played.
    audio.SetRecorder(&pitches);
    sg::Log::Info("Tree part grown: A (2 of 3)");
    sg::Log::Info("Tree part grown: B (3 of 3)");
    // Stops the test here on a wrong count, since the next check indexes both entries.
    ASSERT_EQ(pitches.pitch.size(), 2u);
    EXPECT_GT(pitches.pitch[1], pitches.pitch[0]);
    audio.SetMuted(true, false);
    sg::Log::Info("Fly caught");
    // Still the two chimes from before: the muted line added no third pitch.
    EXPECT_EQ(pitches.pitch.size(), 2u);
}

TEST_F(GameSoundsTest, ADisabledComponentNoLongerListens) {
    sounds->SetEnabled(false);
    sg::Log::Info("Fly caught");
    EXPECT_TRUE(recorder.sounds.empty());
    sounds->gameObject()->SetActive(true);
    sounds->SetEnabled(true);
    sg::Log::Info("Fly caught");
    // Exactly one: the line logged while disabled is not played late, and enabling again does not
    // make the component hear a line twice.
    EXPECT_EQ(recorder.Count(Sound::FlyCaught), 1);
}

}  // namespace
}  // namespace silkgrove
