#pragma once
// The whole-loop tutorial, told with the tutorial hand: a swipe to a first branch, a fly spawned
// and caught in a web, a second swipe to the caught fly, and a walk to the flower while carrying
// it. Between the steps it takes the spider's controls away and gives back only what the next
// step needs. The level begins by itself once the opening hints are up.
#include <cstdint>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "foundation/core/abstract_behaviour.h"
#include "foundation/data/data_main_manager_interface.h"
#include "foundation/hand/hand_manager_interface.h"
#include "game/flow/game_events.h"
#include "game/flow/game_manager.h"

namespace sg {
class NamedCalls;
}

namespace silkgrove {

class PL_Main;
class Fly;
class IFlyingObjectsManager;
class TreeManager;
class TreePart;

class TutorialManager2 : public Foundation::AbstractBehaviour, public IOnGameBegin {
public:
    static constexpr std::string_view kTypeName = "TutorialManager2";
    // Authored: off during the first two steps, on once the spider carries its first victim.
    sg::Ref<sg::Collider> _blockingCollider;
    // Authored: the first swipe's target (a branch), the second's (toward the caught fly), the
    // point at the flower the spider is to walk to.
    sg::Ref<sg::Transform> _swipe_1_Pos;
    sg::Ref<sg::Transform> _swipe_2_Pos;
    sg::Ref<sg::Transform> _movePos;
    // Seconds per leg of the swipe hints to the two swipe targets.
    float _swipeTime = 0.25f;
    // Seconds of game time a hint plays before the controls come back.
    float _returnControllDelayTime = 1.5f;
    // Seconds per leg of the walking hint toward the flower.
    float _showMovementPointTime = 2.0f;
    // World units: how close the spider must come to a target.
    float _errorDistance = 1.0f;

    // The scene's spider, found when enabled.
    sg::Ref<PL_Main> _plMain;
    // The scene's tree, found when enabled (none: the walking step only walks).
    sg::Ref<TreeManager> _treeManager;

    static void RegisterNamed(sg::NamedCalls& calls);
    void Fields(sg::FieldVisitor& v) override;
    void Inject(sg::Injector& in) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    // Play began: the first step starts.
    void Do() override;

    // The opening hints are up: hide the loop and begin the game.
    void StopShowInfinity();
    // The watched fly touched a web.
    void StartSecondSwipeCouroutine();

    sg::Routine WaitForFirstSwipe();
    sg::Routine WaitForSecondSwipe();
    sg::Routine MoveToFlower();

    // The level was won or lost: the hints end with it (nothing of the tutorial is drawn over a
    // result screen) and so do the tutorial's steps.
    void LevelEnded(int nOldLevel);
private:
    void SpawnWatchedFly();
    // Stops listening to the watched fly, so that no handler of the tutorial stays on a pooled
    // fly's later flights.
    void ReleaseWatchedFly();
    Fly* WatchedFly() const;
    // Switches aiming, jumping and steering (and walking with `move`) on or off.
    void SetControls(bool aim, bool move);
    sg::Vector3 SpiderPosition() const;
    bool Near(const sg::Transform* target) const;
    bool Carrying() const;
    bool Jumping() const;
    // The tree part at `p` (the tree's plane), or nullptr off the tree.
    TreePart* PartAt(sg::Vector3 p) const;
    // The part that `part` grows from, followed down to the one nothing grows from.
    TreePart* RootOf(TreePart* part) const;
    // Both points stand on parts of one branch system (or either is off the tree).
    bool OnTheSameBranches(sg::Vector3 a, sg::Vector3 b) const;
    // World units: where the probe down onto the tree starts, in front of it.
    static constexpr float kProbeZ = 5.0f;

    sg::Ref<GameManager> _gameManager;
    sg::Ref<Foundation::IDataMainManager> _dataMainManager;
    sg::Ref<Foundation::IHandManager> _handManager;
    sg::Ref<IFlyingObjectsManager> _flyingObjectsManager;
    // The fly this tutorial spawned, until the spider carries a victim.
    sg::Ref<Fly> _watchedFly;
    // The walking step has begun; the tutorial's flags are written.
    bool walkingShown = false;
    // The layer "Tree", found when enabled.
    std::int32_t treeMask = 0;
    bool shownRecorded = false;
};

}  // namespace silkgrove
