#pragma once
// The level's sound, in one component: it observes the services that know each level event (a
// web laid or broken, a web upgraded, a fly stuck, a victim caught, a part grown, coins counted,
// the level won or lost) and plays the matching sound, so no class of the game has to know about
// sound. Once the level has ended its world's events go unheard (flies that settle into webs
// under the result screen do not buzz), and the win's fanfare comes a beat after the last part's
// chime. The tune plays on across the result screens and the loading of the next level; it
// pauses only while the level in play is paused. M toggles mute (kept in the preferences). Services missing
// from the scene are simply not heard. Without a bound audio service it does nothing.
#include <string_view>

#include "engine/audio/audio_service.h"
#include "engine/core/object.h"
#include "engine/ui/keys.h"
#include "foundation/core/abstract_behaviour.h"
#include "foundation/core/scene_state.h"
#include "foundation/elements/config_element.h"
#include "game/flow/game_events.h"
#include "game/sound/sound_bank.h"
#include "game/spider/spider_events.h"
#include "game/world/world_events.h"

namespace Foundation {
class IWinCoinManager;
}

namespace silkgrove {

class GameManager;
class IFlyingObjectsManager;
class PL_VictimHolder;
class SpiderWebManager;
class TreeManager;

class GameSounds : public Foundation::AbstractBehaviour, public Foundation::IOnUpdate {
public:
    static constexpr std::string_view kTypeName = "GameSounds";

    void Inject(sg::Injector& in) override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    // Runs while play is paused too: the mute key.
    void Update() override;

    // The play state updates: the tune plays.
    void Do(float deltaTime) override;
    // The play state is paused beneath another: the tune pauses.
    void DoDuringPause(float deltaTime);

    // The events heard.
    void WebLaid(Foundation::AbstractElement& web);
    void WebBroken(Foundation::AbstractElement& web);
    void WebUpgraded(Foundation::ConfigElement::TypeElement from, Foundation::ConfigElement::TypeElement to);
    void FlyStuck(FlyingObject& fly, int webs);
    void VictimCaught(FlyingObject& victim);
    void PartGrown(TreePart& part, int grown, int total);
    void CoinsCounted(int countCoin, int total);
    void GameWin(int nOldLevel);
    void GameLost(int nOldLevel);

    // Parts grown in this level so far (each chime a little higher).
    int partsGrown = 0;

    // Seconds (unscaled) from the win to its fanfare: the last part's chime is heard first.
    static constexpr double kFanfareDelay = 0.35;

private:
    void Subscribe();
    // The level is still being played (not yet won or lost): its world's events are heard.
    bool LevelInPlay() const;
    void Play(GameSound s, float pitch = 1);

    sg::Ref<sg::AudioService> audio;
    sg::Ref<Foundation::ISceneState> sceneState;
    sg::Ref<GameManager> gameManager;
    sg::Ref<SpiderWebManager> webs;
    sg::Ref<IFlyingObjectsManager> flyingObjects;
    sg::Ref<TreeManager> tree;
    sg::Ref<Foundation::IWinCoinManager> coins;
    // The mute key, resolved once (Update runs every frame).
    const sg::Key muteKey = sg::ParseKey("M");
    bool started = false;
    double fanfareAt = -1;  // unscaled time the win's fanfare is due, or -1
};

// Starts the tune as soon as its scene starts (the start scene, kept across every scene switch,
// carries it) and leaves it playing; the level's sound takes it over. Without a bound audio
// service it does nothing.
class GameMusic : public Foundation::AbstractBehaviour {
public:
    static constexpr std::string_view kTypeName = "GameMusic";

    void Inject(sg::Injector& in) override;
    void OnEnable() override;

private:
    sg::Ref<sg::AudioService> audio;
};

}  // namespace silkgrove
