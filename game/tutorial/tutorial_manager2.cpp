#include "game/tutorial/tutorial_manager2.h"

#include "engine/core/component_type.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/tween/tweens.h"
#include "game/spider/pl_check_jump.h"
#include "game/spider/pl_control.h"
#include "game/spider/pl_main.h"
#include "game/spider/pl_mesh.h"
#include "game/spider/pl_move.h"
#include "game/spider/pl_victim_holder.h"
#include "game/spider/pldo_jump.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/world/flying_object.h"
#include "game/world/flying_objects_manager_interface.h"
#include "game/world/tree_manager.h"
#include "game/world/tree_part.h"
#include "engine/physics/physics_world.h"

namespace silkgrove {

void TutorialManager2::RegisterNamed(sg::NamedCalls& calls) {
    calls.Routine<&TutorialManager2::WaitForFirstSwipe>("WaitForFirstSwipe");
    calls.Routine<&TutorialManager2::WaitForSecondSwipe>("WaitForSecondSwipe");
    calls.Routine<&TutorialManager2::MoveToFlower>("MoveToFlower");
}

void TutorialManager2::Fields(sg::FieldVisitor& v) {
    v.Field("_blockingCollider", _blockingCollider);
    v.Field("_swipe_1_Pos", _swipe_1_Pos);
    v.Field("_swipe_2_Pos", _swipe_2_Pos);
    v.Field("_movePos", _movePos);
    v.Field("_swipeTime", _swipeTime).Min(0);
    v.Field("_returnControllDelayTime", _returnControllDelayTime).Min(0);
    v.Field("_showMovementPointTime", _showMovementPointTime).Min(0);
    v.Field("_errorDistance", _errorDistance).Min(0);
}

void TutorialManager2::Inject(sg::Injector& in) {
    in.Require(_gameManager);
    in.Require(_dataMainManager);
    in.Require(_handManager);
    in.Require(_flyingObjectsManager);
}

void TutorialManager2::OnEnable() {
    AbstractBehaviour::OnEnable();
    Observe<IOnGameBegin>(_gameManager->OnGameBegin());
    Observe<&TutorialManager2::LevelEnded>(_gameManager->OnGameWin());
    Observe<&TutorialManager2::LevelEnded>(_gameManager->OnGameLost());
    _plMain = engine().FindObjectOfType<PL_Main>();
    _treeManager = engine().FindObjectOfType<TreeManager>();
    treeMask = sg::PhysicsWorld::Of(engine()).layers().GetMask({"Tree"});
    _gameManager->OnShowInfinity.Add<&TutorialManager2::StopShowInfinity>(this);
}

void TutorialManager2::OnDisable() {
    AbstractBehaviour::OnDisable();
    if (_gameManager) _gameManager->OnShowInfinity.Remove<&TutorialManager2::StopShowInfinity>(this);
    ReleaseWatchedFly();
}

void TutorialManager2::LevelEnded(int) {
    // A win can come before the spider is counted at the flower (its zone reaches further): the
    // tutorial was shown all the same.
    if (walkingShown && !shownRecorded && _gameManager->statusGame == GameManager::StatusGame::Win) {
        RecordTutorialShown(*_dataMainManager, scene()->buildIndex());
        shownRecorded = true;
    }
    StopAllCoroutines();
    ReleaseWatchedFly();
    _handManager->PingPongEnd();
    _handManager->HideJoystick();
}

void TutorialManager2::SetControls(bool aim, bool move) {
    if (!_plMain) return;
    if (_plMain->pl_Move) _plMain->pl_Move->SetEnabled(move);
    if (_plMain->pl_CheckJump) _plMain->pl_CheckJump->SetEnabled(aim);
    if (_plMain->pl_DoJump) _plMain->pl_DoJump->SetEnabled(aim);
    // Control stays on if either ability needs it: SetControls(false, true) enables walking and
    // control but leaves aiming and jumping off.
    if (_plMain->pl_Control) _plMain->pl_Control->SetEnabled(aim || move);
}

void TutorialManager2::Start() {
    // Input is off from the start, so the player cannot act until the first hint has played.
    SetControls(false, false);
    if (_blockingCollider) _blockingCollider->SetEnabled(false);
}

void TutorialManager2::StopShowInfinity() {
    // The loop is hidden before the game begins, because the first step puts up a hint of its own.
    _handManager->HideInfinity();
    _gameManager->GameBegin();
}

void TutorialManager2::Do() {
    StartCoroutine("WaitForFirstSwipe");
}

sg::Vector3 TutorialManager2::SpiderPosition() const {
    if (_plMain && _plMain->pl_Mesh) return _plMain->pl_Mesh->transform()->position();
    return sg::Vector3::zero();
}

bool TutorialManager2::Carrying() const {
    return _plMain && _plMain->plVictimHolder && _plMain->plVictimHolder->IsCarringVictim();
}

bool TutorialManager2::Jumping() const {
    return _plMain && _plMain->pl_DoJump && _plMain->pl_DoJump->IsJumping;
}

TreePart* TutorialManager2::PartAt(sg::Vector3 p) const {
    // As the aiming probes the tree: triggers count (the levels mark where the spider can stand
    // beside a part with them).
    sg::RaycastHit hit;
    sg::PhysicsWorld& physics = sg::PhysicsWorld::Of(engine());
    if (!physics.Raycast({p.x, p.y, kProbeZ}, {0, 0, -1}, hit, 2 * kProbeZ, treeMask,
                         sg::QueryTriggerInteraction::Collide) ||
        !hit.collider)
        return nullptr;
    return hit.collider->gameObject()->GetComponentInParent<TreePart>(true);
}

TreePart* TutorialManager2::RootOf(TreePart* part) const {
    if (!_treeManager) return part;
    // A part's parent lists it among its children; the chain is as long as the tree is deep.
    for (std::size_t depth = 0; part && depth < _treeManager->_treeParts.size(); ++depth) {
        TreePart* parent = nullptr;
        for (const sg::Ref<TreePart>& candidate : _treeManager->_treeParts) {
            if (!candidate) continue;
            for (const sg::Ref<TreePart>& child : candidate->_childrenParts)
                if (child.get() == part) parent = candidate.get();
        }
        if (!parent) break;
        part = parent;
    }
    return part;
}

bool TutorialManager2::OnTheSameBranches(sg::Vector3 a, sg::Vector3 b) const {
    TreePart* partA = PartAt(a);
    TreePart* partB = PartAt(b);
    // Off the tree, or a level whose target is not on it: nothing to tell, walking as it is.
    if (!partA || !partB) return true;
    return RootOf(partA) == RootOf(partB);
}

// A null target is never near. The limit itself counts: at the default of 1.0, a distance of
// exactly 1.0 is near.
bool TutorialManager2::Near(const sg::Transform* target) const {
    return target && sg::Vector3::Distance(SpiderPosition(), target->position()) <= _errorDistance;
}

Fly* TutorialManager2::WatchedFly() const {
    return _watchedFly.get();
}

void TutorialManager2::ReleaseWatchedFly() {
    if (Fly* fly = _watchedFly.get()) fly->OnCatched.Remove<&TutorialManager2::StartSecondSwipeCouroutine>(this);
    _watchedFly.Reset();
}

sg::Routine TutorialManager2::WaitForFirstSwipe() {
    _handManager->HideJoystick();
    if (_swipe_1_Pos) _handManager->PingPongSwipeMir(SpiderPosition(), _swipe_1_Pos->position(), _swipeTime);
    // The hint plays with the controls still off; they come back only after this pause.
    co_await sg::WaitForSeconds(_returnControllDelayTime);

    _handManager->ShowJoystick();
    SetControls(true, false);
    while (!Near(_swipe_1_Pos.get())) co_await sg::NextFrame{};

    _handManager->PingPongEnd();
    _handManager->HideJoystick();
    SetControls(false, false);
    // The spawn is handed to a delayed call of zero seconds instead of being made inside this
    // routine.
    sg::Tweens::DelayedCall<&TutorialManager2::SpawnWatchedFly>(this, 0.0f, true);
}

void TutorialManager2::SpawnWatchedFly() {
    // The fly just spawned is the last in play (the level's own spawner may have others out):
    // the tutorial follows that one.
    _flyingObjectsManager->SpawnFly();
    const auto& spawned = _flyingObjectsManager->SpawnedFlyingObjects();
    if (spawned.empty() || !spawned.back()) return;
    ReleaseWatchedFly();
    _watchedFly.Reset(spawned.back()->gameObject()->GetComponent<Fly>());
    if (Fly* fly = WatchedFly()) fly->OnCatched.Add<&TutorialManager2::StartSecondSwipeCouroutine>(this);
}

void TutorialManager2::StartSecondSwipeCouroutine() {
    StartCoroutine("WaitForSecondSwipe");
}

sg::Routine TutorialManager2::WaitForSecondSwipe() {
    if (_swipe_2_Pos) _handManager->PingPongSwipeMir(SpiderPosition(), _swipe_2_Pos->position(), _swipeTime);
    co_await sg::WaitForSeconds(_returnControllDelayTime);

    _handManager->ShowJoystick();
    if (_swipe_1_Pos) {
        const sg::Vector3 spider = SpiderPosition();
        _swipe_1_Pos->SetPosition({spider.x, spider.y, _swipe_1_Pos->position().z});
    }
    SetControls(true, false);
    while (!Carrying()) co_await sg::NextFrame{};

    ReleaseWatchedFly();
    _handManager->PingPongEnd();
    _handManager->HideJoystick();
    SetControls(false, false);
    if (_blockingCollider) _blockingCollider->SetEnabled(true);
    co_await sg::WaitForSeconds(0.5f);

    StartCoroutine("MoveToFlower");
}

sg::Routine TutorialManager2::MoveToFlower() {
    walkingShown = true;
    if (_movePos)
        _handManager->PingPongSwipeMir(SpiderPosition(), _movePos->position(), _showMovementPointTime);
    co_await sg::WaitForSeconds(_returnControllDelayTime);

    _handManager->ShowJoystick();
    // Walking, and jumping too while the spider stands on branches the flower does not grow
    // from: a victim caught on a jump to the far side (one of the level's own flies on the
    // first jump, or the tutorial's fly on a jump away) would leave it there for good.
    // Looked at whenever the spider stands (not in the air, where no part is under it).
    bool cutOff = false;
    SetControls(false, true);
    while (!Near(_movePos.get())) {
        if (_movePos && !Jumping()) {
            const bool now = !OnTheSameBranches(SpiderPosition(), _movePos->position());
            if (now != cutOff) {
                cutOff = now;
                SetControls(cutOff, true);
            }
        }
        co_await sg::NextFrame{};
    }

    RecordTutorialShown(*_dataMainManager, scene()->buildIndex());
    shownRecorded = true;
}

}  // namespace silkgrove
