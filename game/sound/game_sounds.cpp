/*
 * Turns game events into sounds by observing whichever services the scene provides. Subscribing
 * waits for Start, and on a later enable it happens at once; it is skipped without an audio
 * service, so the event handlers use `audio` unchecked. Two members carry state between events:
 * partsGrown raises the pitch of the chimes, and fanfareAt holds the win's fanfare until Update
 * finds it due.
 */
#include "game/sound/game_sounds.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/di/container.h"
#include "engine/ui/pointer.h"
#include "foundation/kit/win_coin_manager.h"
#include "game/flow/game_manager.h"
#include "game/spider/pl_victim_holder.h"
#include "game/spider/spider_web_manager.h"
#include "game/world/flying_objects_manager_interface.h"
#include "game/world/tree_manager.h"

namespace silkgrove {

void GameSounds::Inject(sg::Injector& in) {
    in.Optional(audio);
    in.Optional(sceneState);
    in.Optional(gameManager);
    in.Optional(webs);
    in.Optional(flyingObjects);
    in.Optional(tree);
    in.Optional(coins);
}

// While `started` is false the subscribing is left to Start, so the two do not both subscribe on
// the first enable.
void GameSounds::OnEnable() {
    if (!audio) return;
    if (started) Subscribe();
    partsGrown = 0;
    // The tune of the last level goes on where it is: no gap over the loading.
    audio->StartMusic(Id(GameSound::Ambient));
    audio->SetMusicPaused(false);
}

void GameSounds::Start() {
    started = true;
    // The spider's victim holder is found once every object of the level is in.
    if (audio && enabled()) Subscribe();
}

// Call this only with `audio` bound, since Do, DoDuringPause and Play dereference it. Each source
// is tested on its own, so a missing one costs just its own sounds.
void GameSounds::Subscribe() {
    if (sceneState) {
        Observe<Foundation::IOnUpdate>(sceneState->OnUpdate());
        Observe<&GameSounds::DoDuringPause>(sceneState->OnUpdateDuringPause());
    }
    if (GameManager* g = gameManager.get()) {
        Observe<&GameSounds::GameWin>(g->OnGameWin());
        Observe<&GameSounds::GameLost>(g->OnGameLost());
    }
    if (SpiderWebManager* w = webs.get()) {
        Observe<&GameSounds::WebLaid>(w->OnWebLaid());
        Observe<&GameSounds::WebBroken>(w->OnWebBroken());
        Observe<&GameSounds::WebUpgraded>(w->OnWebUpgraded());
    }
    if (IFlyingObjectsManager* f = flyingObjects.get()) Observe<&GameSounds::FlyStuck>(f->OnFlyStuck());
    if (TreeManager* t = tree.get()) Observe<&GameSounds::PartGrown>(t->OnPartGrown());
    if (Foundation::IWinCoinManager* c = coins.get()) Observe<&GameSounds::CoinsCounted>(c->OnCoinsCounted());
    if (PL_VictimHolder* holder = scene()->FindObjectOfType<PL_VictimHolder>())
        Observe<&GameSounds::VictimCaught>(holder->OnVictimCaught());
}

void GameSounds::OnDisable() {
    // The tune is left playing: the next level's sound takes it over.
    AbstractBehaviour::OnDisable();
}

void GameMusic::Inject(sg::Injector& in) {
    in.Optional(audio);
}

void GameMusic::OnEnable() {
    if (audio) audio->StartMusic(Id(GameSound::Ambient));
}

void GameSounds::Update() {
    if (!audio) return;
    if (sg::Input::Of(engine()).KeyDown(muteKey)) audio->ToggleMute();
    // The time is cleared before playing, so the fanfare sounds once. Unscaled time keeps the
    // delay the same whatever the time scale: a win at 12.0 is heard in the first Update at or
    // after 12.35.
    if (fanfareAt >= 0 && engine().time().unscaledTime >= fanfareAt) {
        fanfareAt = -1;
        Play(GameSound::LevelWon);
    }
}

// Without a game manager the level counts as in play, so its sounds are still heard.
bool GameSounds::LevelInPlay() const {
    const GameManager* g = gameManager.get();
    return !g ||
           (g->statusGame != GameManager::StatusGame::Win && g->statusGame != GameManager::StatusGame::Lost);
}

void GameSounds::Do(float) {
    if (audio->MusicPaused()) audio->SetMusicPaused(false);
}

void GameSounds::DoDuringPause(float) {
    // Only a pause of the level in play holds the tune; over the screen before play and the
    // result screens it plays on.
    const GameManager* g = gameManager.get();
    // Doubles as the wanted pause state of the tune. The comparison below acts on a difference
    // alone, which also resumes a paused tune once the status leaves play.
    const bool inPlay = !g || g->statusGame == GameManager::StatusGame::Game ||
                        g->statusGame == GameManager::StatusGame::tutorial;
    if (audio->MusicPaused() != inPlay) audio->SetMusicPaused(inPlay);
}

void GameSounds::Play(GameSound s, float pitch) {
    audio->Play(Id(s), 1, pitch);
}

void GameSounds::WebLaid(Foundation::AbstractElement&) {
    if (!LevelInPlay()) return;
    Play(GameSound::Jump);
    Play(GameSound::WebLaid);
}

void GameSounds::WebBroken(Foundation::AbstractElement&) {
    if (!LevelInPlay()) return;
    Play(GameSound::WebBroken);
}

// Not held back by LevelInPlay, unlike the other web events, so an upgrade after the level's end
// is heard.
void GameSounds::WebUpgraded(Foundation::ConfigElement::TypeElement, Foundation::ConfigElement::TypeElement) {
    Play(GameSound::WebUpgraded);
}

void GameSounds::FlyStuck(FlyingObject&, int) {
    if (!LevelInPlay()) return;
    Play(GameSound::FlyStuck);
}

void GameSounds::VictimCaught(FlyingObject&) {
    if (!LevelInPlay()) return;
    Play(GameSound::FlyCaught);
}

// The count is raised after playing, so the first part sounds at pitch 1, the fourth at 2^(3/12),
// about 1.19, and the thirteenth at 2, an octave up. OnEnable sets it back to 0.
void GameSounds::PartGrown(TreePart&, int, int) {
    // A semitone higher with each part of the level.
    Play(GameSound::PartGrown, std::pow(2.0f, static_cast<float>(partsGrown) / 12.0f));
    ++partsGrown;
}

void GameSounds::CoinsCounted(int, int) {
    Play(GameSound::Coins);
}

// Just sets the due time; Update does the playing, so the component must stay enabled until then.
void GameSounds::GameWin(int) {
    fanfareAt = engine().time().unscaledTime + kFanfareDelay;
}

void GameSounds::GameLost(int) {
    Play(GameSound::LevelLost);
}

}  // namespace silkgrove
