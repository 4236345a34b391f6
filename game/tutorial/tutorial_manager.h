#pragma once
// The walking-and-jumping tutorial: a hand model in the scene walks to where the spider is to go,
// waits for it there, rises and moves to the swipe point, and the level is won the moment the
// spider jumps. It takes the level over (status tutorial) a moment after play begins.
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "foundation/core/abstract_behaviour.h"
#include "foundation/data/data_main_manager_interface.h"
#include "game/flow/game_events.h"
#include "game/flow/game_manager.h"

namespace sg {
class NamedCalls;
}

namespace silkgrove {

class PL_Main;

class TutorialManager : public Foundation::AbstractBehaviour, public IOnGameBegin {
public:
    static constexpr std::string_view kTypeName = "TutorialManager";
    // Seconds of real time from game begin to the first hint.
    float _tutorialDelayTime = 1.0f;
    // Authored: the hand model; where the spider is to walk; where the hand shows the swipe.
    sg::Ref<sg::GameObject> _hand;
    sg::Ref<sg::Transform> _showMovementPoint;
    // Seconds of the hand's move to the movement point.
    float _showMovementPointTime = 2.0f;
    // World units: how close the spider must come to the movement point.
    float _errorDistance = 0.5f;
    sg::Ref<sg::Transform> _showSwipePoint;
    // Seconds of each of the hand's two moves toward the swipe point.
    float _showSwipePointTime = 1.0f;
    // Seconds of the hand's turn back to the neutral rotation.
    float _swipeTime = 0.25f;

    // The scene's spider, found when enabled.
    sg::Ref<PL_Main> _plMain;

    static void RegisterNamed(sg::NamedCalls& calls);
    void Fields(sg::FieldVisitor& v) override;
    void Inject(sg::Injector& in) override {
        in.Require(_gameManager);
        in.Require(_dataMainManager);
    }
    void OnEnable() override;
    void Start() override;
    // Play began: the first hint follows after the delay.
    void Do() override;

    sg::Routine WaitForPlayerMovement();
    sg::Routine WaitForSwipe();

private:
    void ShowMovementTutorial();
    void StartWaitForPlayerMovement();
    void MoveToSwipePoint();
    void StartWaitForSwipe();
    sg::Vector3 SpiderPosition() const;

    sg::Ref<GameManager> _gameManager;
    sg::Ref<Foundation::IDataMainManager> _dataMainManager;
};

// Records in the progress store that the tutorial of this scene was shown (without saving).
void RecordTutorialShown(Foundation::IDataMainManager& store, int sceneBuildIndex);

}  // namespace silkgrove
