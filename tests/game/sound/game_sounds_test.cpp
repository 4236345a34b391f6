// The level's sound hears the services' events: a level played in the spider fixture plays each
// event's sound once, in order; the remaining events (a web upgraded or broken, coins counted,
// the level lost) each play theirs; a muted game plays none and a disabled component hears nothing.
#include "game/sound/game_sounds.h"

#include <gtest/gtest.h>

#include "../spider/spider_fixture.h"
#include "engine/di/container.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "foundation/core/abstract_service.h"
#include "foundation/kit/win_coin_manager.h"
#include "game/sound/click_sound.h"
#include "game/sound/mute_button.h"

namespace sg::test {
namespace {

using Sound = silkgrove::GameSound;

std::vector<int> Ids(std::initializer_list<Sound> sounds) {
    std::vector<int> ids;
    for (Sound s : sounds) ids.push_back(silkgrove::Id(s));
    return ids;
}

// The result screen's coin service as far as the sound hears it: crediting raises its event.
class CoinCounter : public Foundation::AbstractService<Foundation::IWinCoinManager>,
                    public Foundation::IWinCoinManager {
public:
    float TimeWait_1() const override { return 0; }
    float TimeGo_2() const override { return 0; }
    float HieghtRect_2() const override { return 0; }
    float TimeWait_3() const override { return 0; }
    float TimeGo_4() const override { return 0; }
    sg::Vector2 PosCanTarget_4() const override { return {}; }
    void ShowWinCoin(sg::Vector3, int, sg::TweenCallback) override {}
    void Target4_to_posCan(sg::Vector3, int, float) override {}
    void CreditWinCoins(int countCoin) override {
        total += countCoin;
        for (Foundation::IOnCoinsCounted* o : counted.Enumerate()) o->Do(countCoin, total);
    }
    Foundation::ObserverList<Foundation::IOnCoinsCounted>& OnCoinsCounted() override { return counted; }

private:
    int total = 0;
    Foundation::ObserverList<Foundation::IOnCoinsCounted> counted;
};

// The spider fixture's waiting tree, a coin service; the sound component on the level's HUD object.
struct SoundLevel {
    sg::AudioService audio{nullptr, &silkgrove::GameSoundSource()};
    sg::SoundRecorder recorder;
    WaitingTree tree;
    GameSounds* sounds = nullptr;
    CoinCounter* coins = nullptr;
    SpiderLevel l{{3, false, [this](SpiderLevel& level) { Build(level); }}};

    void Build(SpiderLevel& level) {
        audio.SetRecorder(&recorder);
        level.engine.ProjectContainer().Bind<sg::AudioService>(&audio);
        tree.Build(level);
        coins = level.scene.CreateGameObject("Coins")->AddComponent<CoinCounter>();
        sounds = level.scene.CreateGameObject("HUD")->AddComponent<GameSounds>();
    }
};

// A web laid by a swipe holds a fly; jumping back through it catches it; walking into the zone
// grows the last part and the level is won. Events after the win (the other web breaking) are
// not heard.
TEST(GameSounds, ALevelPlayedPlaysEachEventsSoundInOrder) {
    SoundLevel s;
    SpiderLevel& l = s.l;
    l.Branch("home", {0, 0, 0}, {12, 2});
    l.Branch("above", {0, 4.5f, 0}, {12, 1});
    l.flightPath->points = {{-3, 2, 0}, {20, 2, 0}};
    l.Step(30);

    l.Swipe({0, 250});
    l.Step(60);
    l.spawner->Spawn(ConfigElement::TypeElement::Fly);
    l.Step(90);
    l.Swipe({0, -250});
    for (int i = 0; i < 60 && !l.spider->plVictimHolder->IsCarringVictim(); ++i) l.Step();
    l.Step(60);
    l.Stick({0.6f, 0});
    for (int i = 0; i < 240 && l.spider->plVictimHolder->IsCarringVictim(); ++i) l.Step();
    l.Lift();
    ASSERT_EQ(l.gameManager->statusGame, GameManager::StatusGame::Win);
    l.Step(30);  // the fanfare comes a beat after the last chime

    const std::vector<int> expected =
        Ids({Sound::Jump, Sound::WebLaid, Sound::FlyStuck, Sound::Jump, Sound::WebLaid, Sound::FlyCaught,
             Sound::PartGrown, Sound::LevelWon});
    std::vector<int> heard;
    for (int played : s.recorder.sounds)
        if (played != Id(Sound::WebBroken)) heard.push_back(played);  // the webs' holding times may run out
    EXPECT_EQ(heard, expected);
}

TEST(GameSounds, UpgradesBreaksCoinsAndALossPlayTheirs) {
    SoundLevel s;
    SpiderLevel& l = s.l;
    l.Branch("home", {0, 0, 0}, {12, 2});
    l.Step();
    l.gameManager->GameBegin();

    l.data()->UpgradeWeb();
    EXPECT_EQ(s.recorder.sounds, Ids({Sound::WebUpgraded}));
    s.recorder.sounds.clear();
    auto* web = l.webs->CreateWeb(ConfigElement::TypeElement::StandartWeb, {0, 0, 0});
    web->gameObject()->GetComponent<AbstractSpiderWeb>()->BreakWeb(0);
    l.Step(2);
    EXPECT_EQ(s.recorder.Count(Id(Sound::WebLaid)), 1);
    EXPECT_EQ(s.recorder.Count(Id(Sound::WebBroken)), 1);
    s.recorder.sounds.clear();
    s.coins->CreditWinCoins(3);
    s.coins->CreditWinCoins(2);
    EXPECT_EQ(s.recorder.sounds, Ids({Sound::Coins, Sound::Coins}));
    s.recorder.sounds.clear();
    l.gameManager->Lost();
    EXPECT_EQ(s.recorder.sounds, Ids({Sound::LevelLost}));
}

TEST(GameSounds, ChimesRiseWithEachPartAndAMutedOrDisabledComponentPlaysNothing) {
    SoundLevel s;
    SpiderLevel& l = s.l;
    l.Step();
    struct Pitches : sg::ISoundRecorder {
        std::vector<float> pitch;
        void Played(int, float p) override { pitch.push_back(p); }
    } pitches;
    s.audio.SetRecorder(&pitches);
    TreePart* more = WaitingTree::Part(l, "More", false);
    for (IOnPartGrown* o : l.tree->OnPartGrown().Enumerate()) o->Do(*more, 2, 3);
    for (IOnPartGrown* o : l.tree->OnPartGrown().Enumerate()) o->Do(*more, 3, 3);
    ASSERT_EQ(pitches.pitch.size(), 2u);
    EXPECT_GT(pitches.pitch[1], pitches.pitch[0]);

    s.audio.SetMuted(true, false);
    l.data()->UpgradeWeb();
    EXPECT_EQ(pitches.pitch.size(), 2u);
    s.audio.SetMuted(false, false);
    s.sounds->SetEnabled(false);
    l.data()->UpgradeWeb();
    EXPECT_EQ(pitches.pitch.size(), 2u);
    s.sounds->SetEnabled(true);
    l.data()->UpgradeWeb();
    EXPECT_EQ(pitches.pitch.size(), 3u);
}

// A button with a click sound plays the click once per click; a mute button switches the sound
// off and on and its label says which, also when the mute was switched elsewhere.
TEST(GameSounds, ButtonsClickAndMute) {
    sg::AudioService audio{nullptr, &silkgrove::GameSoundSource()};
    sg::SoundRecorder recorder;
    audio.SetRecorder(&recorder);
    sg::Engine engine;
    engine.ProjectContainer().Bind<sg::AudioService>(&audio);
    sg::Scene& scene = engine.CreateScene("menu");
    sg::Button *playButton = nullptr, *muteButton = nullptr;
    sg::Text* label = nullptr;
    {
        sg::Engine::Construction batch(engine);  // fields set before creation, as a scene file does
        sg::GameObject* play = scene.CreateGameObject("Play");
        playButton = play->AddComponent<sg::Button>();
        play->AddComponent<silkgrove::ClickSound>();
        sg::GameObject* mute = scene.CreateGameObject("Mute");
        muteButton = mute->AddComponent<sg::Button>();
        label = scene.CreateGameObject("Label", mute->transform())->AddComponent<sg::Text>();
        mute->AddComponent<silkgrove::MuteButton>()->label.Reset(label);
        batch.Finish();
    }
    engine.Tick(1.0f / 60);
    EXPECT_EQ(label->text, "Sound");
    const int click = silkgrove::Id(Sound::Click);

    playButton->onClick.Invoke();
    playButton->onClick.Invoke();
    EXPECT_EQ(recorder.Count(click), 2);

    muteButton->onClick.Invoke();
    EXPECT_TRUE(audio.Muted());
    EXPECT_EQ(label->text, "Muted");
    playButton->onClick.Invoke();
    EXPECT_EQ(recorder.Count(click), 2) << "muted, the click is not heard";
    audio.SetMuted(false, false);  // switched elsewhere (the M key)
    engine.Tick(1.0f / 60);
    EXPECT_EQ(label->text, "Sound");
    muteButton->onClick.Invoke();
    EXPECT_TRUE(audio.Muted());
}

}  // namespace
}  // namespace sg::test
