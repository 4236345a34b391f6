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

void GameSounds::OnEnable() {
    if (!audio) return;
    if (started) Subscribe();
    partsGrown = 0;
    audio->StartMusic();
    audio->SetMusicPaused(false);
}

void GameSounds::Start() {
    started = true;
    // The spider's victim holder is found once every object of the level is in.
    if (audio && enabled()) Subscribe();
}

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
    AbstractBehaviour::OnDisable();
    if (audio) audio->StopMusic();
}

void GameSounds::Update() {
    if (audio && sg::Input::Of(engine()).KeyDown(muteKey)) audio->ToggleMute();
}

void GameSounds::Do(float) {
    if (audio->MusicPaused()) audio->SetMusicPaused(false);
}

void GameSounds::DoDuringPause(float) {
    if (!audio->MusicPaused()) audio->SetMusicPaused(true);
}

void GameSounds::Play(sg::Sound s, float pitch) {
    audio->Play(s, 1, pitch);
}

void GameSounds::WebLaid(Foundation::AbstractElement&) {
    Play(sg::Sound::Jump);
    Play(sg::Sound::WebLaid);
}

void GameSounds::WebBroken(Foundation::AbstractElement&) {
    Play(sg::Sound::WebBroken);
}

void GameSounds::WebUpgraded(Foundation::ConfigElement::TypeElement, Foundation::ConfigElement::TypeElement) {
    Play(sg::Sound::WebUpgraded);
}

void GameSounds::FlyStuck(FlyingObject&, int) {
    Play(sg::Sound::FlyStuck);
}

void GameSounds::VictimCaught(FlyingObject&) {
    Play(sg::Sound::FlyCaught);
}

void GameSounds::PartGrown(TreePart&, int, int) {
    // A semitone higher with each part of the level.
    Play(sg::Sound::PartGrown, std::pow(2.0f, static_cast<float>(partsGrown) / 12.0f));
    ++partsGrown;
}

void GameSounds::CoinsCounted(int, int) {
    Play(sg::Sound::Coins);
}

void GameSounds::GameWin(int) {
    Play(sg::Sound::LevelWon);
}

void GameSounds::GameLost(int) {
    Play(sg::Sound::LevelLost);
}

}  // namespace silkgrove
