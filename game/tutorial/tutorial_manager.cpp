/*
 * Leads the player through one walk and one jump as a chain in which each step starts the next. Do
 * schedules the first hint, a finished hand tween starts a coroutine, and the coroutine polls the
 * spider each frame until the player has done what was shown. The last coroutine wins the level
 * and records the tutorial. The tweens and coroutines share the hand object and the spider found
 * in OnEnable.
 */
#include "game/tutorial/tutorial_manager.h"

#include "engine/core/component_type.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/tween/tweens.h"
#include "game/spider/pl_main.h"
#include "game/spider/pl_mesh.h"
#include "game/spider/pldo_jump.h"

namespace silkgrove {

using Foundation::DataMainPeremen;

void RecordTutorialShown(Foundation::IDataMainManager& store, int sceneBuildIndex) {
    store.SetDataMain(DataMainPeremen::tutorialSceneIndex,
                      Foundation::DataValue(std::int32_t{sceneBuildIndex}), false);
    store.SetDataMain(DataMainPeremen::tutorialWasShown, Foundation::DataValue(std::int32_t{1}), false);
}

void TutorialManager::RegisterNamed(sg::NamedCalls& calls) {
    // These names must match the strings given to StartCoroutine below.
    calls.Routine<&TutorialManager::WaitForPlayerMovement>("WaitForPlayerMovement");
    calls.Routine<&TutorialManager::WaitForSwipe>("WaitForSwipe");
}

void TutorialManager::Fields(sg::FieldVisitor& v) {
    v.Field("_tutorialDelayTime", _tutorialDelayTime).Min(0);
    v.Field("_hand", _hand);
    v.Field("_showMovementPoint", _showMovementPoint);
    v.Field("_showMovementPointTime", _showMovementPointTime).Min(0);
    v.Field("_errorDistance", _errorDistance).Min(0);
    v.Field("_showSwipePoint", _showSwipePoint);
    v.Field("_showSwipePointTime", _showSwipePointTime).Min(0);
    v.Field("_swipeTime", _swipeTime).Min(0);
}

void TutorialManager::OnEnable() {
    AbstractBehaviour::OnEnable();
    Observe<IOnGameBegin>(_gameManager->OnGameBegin());
    _plMain = engine().FindObjectOfType<PL_Main>();
}

// Falls back to the world origin when the spider or its mesh is absent, so callers always get a
// usable point.
sg::Vector3 TutorialManager::SpiderPosition() const {
    if (_plMain && _plMain->pl_Mesh) return _plMain->pl_Mesh->transform()->position();
    return sg::Vector3::zero();
}

void TutorialManager::Start() {
    if (!_hand) return;
    _hand->SetActive(false);
    // The hand starts at the spider, so its first move traces the path the player is to walk.
    _hand->transform()->SetPosition(SpiderPosition());
}

void TutorialManager::Do() {
    sg::Tweens::DelayedCall<&TutorialManager::ShowMovementTutorial>(this, _tutorialDelayTime, true);
}

void TutorialManager::ShowMovementTutorial() {
    // The status changes before the check on the hand, so the level enters the tutorial state even
    // when no hint can be shown.
    _gameManager->Change_Status(GameManager::StatusGame::tutorial);
    if (!_hand || !_showMovementPoint) return;
    _hand->SetActive(true);
    sg::Tweens::Move(_hand->transform(), _showMovementPoint->position(), _showMovementPointTime)
        .OnComplete<&TutorialManager::StartWaitForPlayerMovement>(this);
}

void TutorialManager::StartWaitForPlayerMovement() {
    StartCoroutine("WaitForPlayerMovement");
}

sg::Routine TutorialManager::WaitForPlayerMovement() {
    // With the default of 0.5, a spider exactly 0.5 away counts as arrived.
    while (sg::Vector3::Distance(SpiderPosition(), _showMovementPoint->position()) > _errorDistance)
        co_await sg::NextFrame{};
    sg::Transform* hand = _hand->transform();
    // The lift is relative to where the hand stands: from y 1 it rises to 1.5.
    sg::Tweens::MoveY(hand, hand->position().y + 0.5f, _showSwipePointTime)
        .OnComplete<&TutorialManager::MoveToSwipePoint>(this);
}

void TutorialManager::MoveToSwipePoint() {
    sg::Transform* hand = _hand->transform();
    if (_showSwipePoint) sg::Tweens::Move(hand, _showSwipePoint->position(), _showSwipePointTime);
    // The turn runs alongside the move, and its end starts the wait for the jump. With the
    // defaults the turn takes 0.25 seconds and the move 1, so a jump counts while the hand is
    // still travelling. The turn also keeps the chain going when there is no swipe point.
    sg::Tweens::Rotate(hand, sg::Vector3::zero(), _swipeTime)
        .OnComplete<&TutorialManager::StartWaitForSwipe>(this);
}

void TutorialManager::StartWaitForSwipe() {
    StartCoroutine("WaitForSwipe");
}

sg::Routine TutorialManager::WaitForSwipe() {
    while (!(_plMain && _plMain->pl_DoJump && _plMain->pl_DoJump->IsJumping)) co_await sg::NextFrame{};
    _hand->SetActive(false);
    _gameManager->Win();
    StopAllCoroutines();
    RecordTutorialShown(*_dataMainManager, scene()->buildIndex());
}

}  // namespace silkgrove
