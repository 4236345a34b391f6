/*
 * Drives a level through its statuses and tells the rest of the scene about each outcome. Start
 * puts up the opening state, the first touch reaches GameBegin through Do, and Win or Lost ends
 * play. Each of these three checks the status first and changes it before broadcasting, so a
 * repeated call, even from an observer, is refused. The stored level number and speed factor pass
 * through the data manager.
 */
#include "game/flow/game_manager.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/services/analytics.h"
#include "engine/tween/tweens.h"
#include "game/flow/level_log.h"

namespace silkgrove {

using Foundation::DataMainPeremen;

const char* StatusGameName(GameManager::StatusGame status) {
    switch (status) {
        case GameManager::StatusGame::beginScena:
            return "beginScena";
        case GameManager::StatusGame::tutorial:
            return "tutorial";
        case GameManager::StatusGame::Game:
            return "Game";
        case GameManager::StatusGame::Win:
            return "Win";
        case GameManager::StatusGame::Lost:
            return "Lost";
    }
    return "?";
}

void GameManager::Fields(sg::FieldVisitor& v) {
    v.Field("StateBegin", StateBegin);
}

void GameManager::Inject(sg::Injector& in) {
    in.Require(touchManager);
    in.Require(dataMainManager);
    in.Require(sceneStateManager);
    // A scene without the tutorial hand (a test level, a tool scene) plays without its hints.
    in.Optional(handManager);
    in.Optional(analytics);
}

void GameManager::Awake() {
    // The level scene's tweens: one setting for the whole scene, made here and nowhere else.
    sg::Tweens::Manager(engine()).SetCapacity(500, 200);
}

void GameManager::OnEnable() {
    AbstractService::OnEnable();
    // Injection must have filled touchManager by now, as it is used unchecked.
    Observe<Foundation::IOnTouchBegin>(touchManager->OnTouchBegin());
}

void GameManager::Start() {
    Change_Status(StatusGame::beginScena);
    if (StateBegin) sceneStateManager->Push(StateBegin.get());
    const int level = dataMainManager->GetDataMainInt(DataMainPeremen::nLevel, 1);
    LogLine("level ", Num(level), " begun");
    if (analytics) analytics->GameStarted(std::to_string(level));
    sg::Tweens::DelayedCall<&GameManager::ShowOpeningHints>(this, kHintDelay, true);
}

void GameManager::ShowOpeningHints() {
    if (handManager) {
        handManager->ShowInfinity();
        handManager->ShowJoystick();
    }
    if (!OnShowInfinity.Empty()) OnShowInfinity.Invoke();
}

void GameManager::HideEndedHints() {
    if (handManager) handManager->HideJoystick();
}

void GameManager::Do(sg::Vector2, bool) {
    GameBegin();
}

void GameManager::GameBegin() {
    // Later touches end here, so the state is popped and the begin broadcast once per beginScena.
    if (statusGame != StatusGame::beginScena) return;
    Change_Status(StatusGame::Game);
    if (StateBegin) sceneStateManager->Pop(StateBegin.get());
    // Observers run with the status already Game, and may move it on to tutorial.
    for (IOnGameBegin* o : onGameBegin.Enumerate()) o->Do();
    if (handManager) handManager->HideInfinity();
}

void GameManager::Win() {
    if (statusGame != StatusGame::tutorial && statusGame != StatusGame::Game) return;
    Change_Status(StatusGame::Win);
    // Read before the increment, because observers and analytics need the level just played:
    // winning level 3 stores 4 and reports 3.
    const int oldLevel = dataMainManager->GetDataMainInt(DataMainPeremen::nLevel, 1);
    dataMainManager->PlusDataMain(DataMainPeremen::nLevel, Foundation::DataValue(std::int32_t{1}), false);
    LogLine("level ", Num(oldLevel), " won; next level ", Num(oldLevel + 1));
    for (IOnGameWin* o : onGameWin.Enumerate()) o->Do(oldLevel);
    // Wins raise the speed only from level 6 on, whereas a loss lowers it at any level.
    if (oldLevel >= 6) ChangeSpeed(kSpeedWinStep);
    // Comes after the broadcast and the speed step, so the save follows both changes as well as
    // the new level number.
    dataMainManager->Save();
    ReportFinished(true, oldLevel);
    HideEndedHints();
}

void GameManager::Lost() {
    // Unlike Win, a loss is refused during tutorial.
    if (statusGame != StatusGame::Game) return;
    Change_Status(StatusGame::Lost);
    const int oldLevel = dataMainManager->GetDataMainInt(DataMainPeremen::nLevel, 1);
    LogLine("level ", Num(oldLevel), " lost");
    for (IOnGameLost* o : onGameLost.Enumerate()) o->Do(oldLevel);
    ChangeSpeed(-kSpeedLostStep);
    ReportFinished(false, oldLevel);
    HideEndedHints();
}

void GameManager::Change_Status(StatusGame newStatusGame) {
    statusGame = newStatusGame;
    isStatusGame_Game = newStatusGame == StatusGame::Game;
}

void GameManager::ChangeSpeed(float delta) {
    const float speed = dataMainManager->GetDataMainFloat(DataMainPeremen::speed, 1.0f);
    // Near a bound the step is cut short: 1.48 plus 0.05 gives 1.5, and 0.75 minus 0.07 gives 0.7.
    const float next = std::clamp(speed + delta, kSpeedMin, kSpeedMax);
    dataMainManager->SetDataMain(DataMainPeremen::speed, Foundation::DataValue(next), false);
}

void GameManager::ReportFinished(bool completed, int level) {
    if (analytics) analytics->GameFinished(completed, kScore, std::to_string(level));
}

}  // namespace silkgrove
