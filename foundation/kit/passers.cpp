/*
 * Fills zones with passers-by when the player's view collider enters them, moves them, and takes
 * them out of play again. A zone asks PasserManager for a passer and at once calls Run or Walk on
 * it; from then on the passer steers itself towards pointFinish on each update. It leaves when it
 * reaches an end zone, when Passer_look finds it out of sight, or in BigBoom, and all three go
 * through PasserManager::Del. Del drops it from ListPasser before disposing of it, so a second Del
 * for the same passer does nothing. Passers are pooled, so whatever Run and Walk set up has to be
 * undone in Dispose.
 */
#include "foundation/kit/passers.h"
#include <algorithm>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/engine_error.h"
#include "engine/core/game_object.h"
#include "engine/graphics/renderer.h"
#include "engine/physics/physics_world.h"
#include "engine/tween/tweens.h"
#include "foundation/core/rand.h"

namespace Foundation {

namespace {

// Looked up from the model's root, so the path must match the skeleton's hierarchy name for name;
// otherwise the item hangs on the model's root.
constexpr std::string_view kLeftHand =
    "BN_Hip/BN_Spine01/BN_Spine02/BN_L_Shoulder/BN_L_UpperArm/BN_L_ForeArm/BN_L_Hand/ND_L_HandEnd";
constexpr std::string_view kRightHand =
    "BN_Hip/BN_Spine01/BN_Spine02/BN_R_Shoulder/BN_R_UpperArm/BN_R_ForeArm/BN_R_Hand/ND_R_HandEnd";

// Wall-clock time, not game time: the zones' waiting periods go on while the game is paused or
// slowed.
double Now(const sg::Component& c) {
    return c.engine().wallClock().NowUtcSeconds();
}

}  // namespace

// --- the passer ---

void Passer::Fields(sg::FieldVisitor& v) {
    v.Field("SPEED_RUN_MIN", SPEED_RUN_MIN).Min(0);
    v.Field("SPEED_RUN_MAX", SPEED_RUN_MAX).Min(0);
    v.Field("SPEED_WALK_MIN", SPEED_WALK_MIN).Min(0);
    v.Field("SPEED_WALK_MAX", SPEED_WALK_MAX).Min(0);
    v.Field("COUNT_ANIM_STAND", COUNT_ANIM_STAND).Min(0);
    // At least 1, because ChooseAnim draws from 1 up to this count and 0 would leave nothing to
    // draw. Standing draws from 0, so its count may be 0.
    v.Field("COUNT_ANIM_WALK", COUNT_ANIM_WALK).Min(1);
    v.Field("COUNT_ANIM_WALKSHIT", COUNT_ANIM_WALKSHIT).Min(1);
    v.Field("COUNT_ANIM_RUN", COUNT_ANIM_RUN).Min(1);
    v.Field("sablonSword", sablonSword);
    v.Field("sablonSpear", sablonSpear);
    v.Field("sablonAxe", sablonAxe);
    v.Field("sablonShit", sablonShit);
    v.Field("ModelS", ModelS);
}

void Passer::Inject(sg::Injector& in) {
    in.Require(sceneState);
    in.Require(passerManager);
}

// Model, speeds and carried items are drawn once per object, not per spawn, so a passer reused
// from the pool keeps its looks. An empty model entry is tolerated: there is then no animator, and
// the items hang on the passer itself.
void Passer::Awake() {
    sg::DiContainer& container = sg::ContainerFor(*gameObject());
    sg::GameObject* model = nullptr;
    if (!ModelS.empty()) {
        const auto& chosen = ModelS[static_cast<std::size_t>(Rand::Int(static_cast<int>(ModelS.size())))];
        if (chosen) {
            model = container.Instantiate(*chosen, transform());
            model->SetActive(true);
            model->transform()->SetLocalPosition({0, 0, 0});
            passer_animator.Reset(model->GetComponentInChildren<sg::Animator>(true));
        }
    }
    SPEED_RUN = Rand::Float(SPEED_RUN_MIN, SPEED_RUN_MAX);
    SPEED_WALK = Rand::Float(SPEED_WALK_MIN, SPEED_WALK_MAX);
    bonus = static_cast<Bonus>(Rand::Int(4));
    isBonusShit = Rand::Bool(50);
    auto bone = [&](std::string_view path) -> sg::Transform* {
        if (!model) return transform();
        sg::Transform* t = model->transform()->Find(path);
        return t ? t : model->transform();
    };
    if (isBonusShit && sablonShit) {
        BonusShit.Reset(container.Instantiate(*sablonShit, bone(kLeftHand)));
        // The left-hand item takes over the model's material, so it matches whichever model was
        // drawn.
        auto* first = model ? model->GetComponentInChildren<sg::Renderer>(true) : nullptr;
        auto* own = BonusShit->GetComponentInChildren<sg::Renderer>(true);
        if (first && own) own->SetSharedMaterial(first->sharedMaterial());
    }
    // A bonus other than these three leaves the right hand empty.
    const sg::Ref<sg::GameObject>* right = bonus == Bonus::sword   ? &sablonSword
                                           : bonus == Bonus::spear ? &sablonSpear
                                           : bonus == Bonus::axe   ? &sablonAxe
                                                                   : nullptr;
    if (right && *right) Bonus1.Reset(container.Instantiate(**right, bone(kRightHand)));
    // Items stay hidden until Walk shows them; runners go without.
    ShowItems(false);
}

void Passer::OnEnable() {
    AbstractBehaviour::OnEnable();
    Observe<IOnUpdate>(sceneState->OnUpdate());
}

void Passer::ShowItems(bool show) {
    if (Bonus1) Bonus1->SetActive(show);
    if (BonusShit) BonusShit->SetActive(show);
}

void Passer::SetAnim(std::string_view name, int value) {
    if (passer_animator) passer_animator->SetInteger(name, value);
}

void Passer::Face(sg::Vector3 point) {
    transform()->LookAt(point);
}

// Reads `doing`, so callers set that first. A count of 3 draws 1 to 3, which keeps 0 free as the
// value Dispose writes to reset.
void Passer::ChooseAnim() {
    switch (doing) {
        case Doing::run:
            SetAnim("Run", Rand::Int(1, COUNT_ANIM_RUN + 1));
            break;
        case Doing::walk:
            if (isBonusShit)
                SetAnim("WalkShit", Rand::Int(1, COUNT_ANIM_WALKSHIT + 1));
            else
                SetAnim("Walk", Rand::Int(1, COUNT_ANIM_WALK + 1));
            break;
        case Doing::stand:
            SetAnim("Stand", Rand::Int(0, COUNT_ANIM_STAND + 1));
            break;
    }
}

// Both zones must be non-null. The passer is placed before Face is called, since the direction is
// taken from where it stands.
void Passer::Run(ZonaPasser* fromZP, ZonaPasser* toZP) {
    I_TO_ZonaPasser = toZP;
    transform()->SetPosition(fromZP->RandomPoint());
    pointFinish = toZP->RandomPoint();
    Face(pointFinish);
    doing = Doing::run;
    isDoingRun = true;
    ChooseAnim();
}

void Passer::Walk(ZonaPasserWalk* ZPW) {
    I_ZonaPasserWalk = ZPW;
    transform()->SetPosition(ZPW->RandomPoint());
    pointFinish = ZPW->RandomPoint();
    Face(pointFinish);
    doing = Doing::walk;
    isDoingWalk = true;
    ChooseAnim();
    ShowItems(true);
}

void Passer::Do(float timeDelta) {
    if (isDoingRun && I_TO_ZonaPasser) {
        const sg::Vector3 pos =
            sg::Vector3::MoveTowards(transform()->position(), pointFinish, SPEED_RUN * timeDelta);
        transform()->SetPosition(pos);
        // Compares squared distance, so arrival means within about 0.45 units.
        if ((pointFinish - pos).sqrMagnitude() < 0.2f) {
            // The next leg follows the reached zone's own best friend, so a runner passes from
            // zone to zone until one is an end zone or has no choice.
            ZonaPasser* next = I_TO_ZonaPasser->Best_ZonaPasser.get();
            if (I_TO_ZonaPasser->isZonaEnd || !next) {
                passerManager->Del(this);
                // Del has already reset this passer and given it back, so nothing after it may
                // touch its state.
                return;
            }
            pointFinish = next->RandomPoint();
            Face(pointFinish);
            I_TO_ZonaPasser = next;
        }
    }
    if (isDoingWalk && I_ZonaPasserWalk) {
        const sg::Vector3 pos =
            sg::Vector3::MoveTowards(transform()->position(), pointFinish, SPEED_WALK * timeDelta);
        transform()->SetPosition(pos);
        // Arrival within about 0.32 units. A walker just gets a new point in the same zone and
        // never ends its walk by itself.
        if ((pointFinish - pos).sqrMagnitude() < 0.1f) {
            pointFinish = I_ZonaPasserWalk->RandomPoint();
            Face(pointFinish);
        }
    }
}

// Meant to be reached through PasserManager::Del; called directly, it would leave a pooled passer
// in ListPasser. The base call comes last because it hands the object back to the pool, where it
// must arrive already reset.
void Passer::Dispose() {
    isDoingRun = false;
    isDoingWalk = false;
    doing = Doing::stand;
    pointFinish = {0, 0, 0};
    I_TO_ZonaPasser = nullptr;
    I_ZonaPasserWalk = nullptr;
    ShowItems(false);
    SetAnim("Stand", 0);
    SetAnim("Walk", 0);
    SetAnim("Run", 0);
    if (passer_animator) passer_animator->SetTrigger("toBegin");
    KitPooled::Dispose();
}

// --- out of sight ---

void Passer_look::Awake() {
    passer = gameObject()->GetComponentInParent<Passer>(true);
}

// Gives a new passer SEC_FOR_DEL seconds of grace, during which isCanDel blocks removal even if it
// is out of sight. The old sequence is killed first because the object is reused.
void Passer_look::OnEnable() {
    AbstractBehaviour::OnEnable();
    isVisible = false;
    isCanDel = false;
    mySequence.Kill();
    mySequence = sg::Tweens::CreateSequence(this);
    mySequence.AppendInterval(SEC_FOR_DEL).AppendCallback<&Passer_look::FirstTimer>(this);
}

// A timer left running could otherwise remove the passer after it went back to the pool and out
// again.
void Passer_look::OnDisable() {
    isVisible = false;
    isCanDel = false;
    mySequence.Kill();
    AbstractBehaviour::OnDisable();
}

void Passer_look::FirstTimer() {
    isCanDel = true;
    TryRemove();
}

void Passer_look::OnBecameInvisible() {
    isVisible = false;
    // A running timer is left alone, so flickering at the screen edge does not restart the wait.
    // During the grace period FirstTimer makes the check instead.
    if (mySequence.IsActive()) return;
    mySequence = sg::Tweens::CreateSequence(this);
    mySequence.AppendInterval(SEC_FOR_DEL).AppendCallback<&Passer_look::TryRemove>(this);
}

void Passer_look::TryRemove() {
    // Visibility is tested when the timer ends, so a passer that came back into view meanwhile is
    // kept.
    if (!isCanDel || isVisible) return;
    mySequence.Kill();
    if (passer) passerManager->Del(passer.get());
}

// --- zones ---

void ZonaPasser::Fields(sg::FieldVisitor& v) {
    v.Field("FriendZonaPasser", FriendZonaPasser);
    v.Field("transformPlayer", transformPlayer);
    v.Field("SEC_BETTWIN_CREATE", SEC_BETTWIN_CREATE).Min(0);
}

void ZonaPasser::Awake() {
    // The corners are read once, so a zone moved later would still hand out points from its old
    // place.
    if (auto* c = gameObject()->GetComponent<sg::Collider>()) {
        const sg::Bounds b = sg::PhysicsWorld::Of(engine()).ColliderBounds(*c);
        posMin = b.min();
        posMax = b.max();
    }
    // A zone whose friend entries are all empty is an end zone too: runners have nowhere to go.
    isZonaEnd = std::none_of(FriendZonaPasser.begin(), FriendZonaPasser.end(),
                             [](const sg::Ref<ZonaPasser>& f) { return static_cast<bool>(f); });
}

// A choice is needed even before the player enters, because runners from other zones may pass
// through this one.
void ZonaPasser::Start() {
    AbstractBehaviour::Start();
    ChooseBest();
}

// Picks the friend farthest from the player, so runners head away. With the player at x 0 and
// friends at x 3 and x -5, the squares are 9 and 25 and the second wins; a tie keeps the earlier
// entry. Starting at -1 lets a friend exactly at the player's position count too. Without a player
// transform, distances are taken from the world origin.
void ZonaPasser::ChooseBest() {
    Best_ZonaPasser = nullptr;
    float bestSqr = -1.0f;
    const sg::Vector3 player = transformPlayer ? transformPlayer->position() : sg::Vector3::zero();
    for (const auto& f : FriendZonaPasser) {
        if (!f) continue;
        const float d = (f->transform()->position() - player).sqrMagnitude();
        if (d > bestSqr) {
            bestSqr = d;
            Best_ZonaPasser = f.get();
        }
    }
}

sg::Vector3 ZonaPasser::RandomPoint() const {
    const float x = Rand::Float(posMin.x, posMax.x);
    const float z = Rand::Float(posMin.z, posMax.z);
    // Runners always move on the plane y = 0, whatever the height of the zone's collider.
    return {x, 0.0f, z};
}

void ZonaPasser::OnTriggerEnter(sg::Collider& other) {
    if (!other.gameObject()->CompareTag("PlayerZonaView") || isZonaEnd) return;
    const double now = Now(*this);
    if (now - LastCreatPasser < SEC_BETTWIN_CREATE) return;
    // Chosen again on entry, because the player has moved since the last choice.
    ChooseBest();
    if (!Best_ZonaPasser) return;  // its friends have gone since
    const int count = Rand::Int(10);
    for (int i = 0; i < count; ++i) passerManager->Creat()->Run(this, Best_ZonaPasser.get());
    // Set only after a creation round, so an early return does not use up the wait; a round that
    // drew 0 passers does.
    LastCreatPasser = now;
}

void ZonaPasserWalk::Fields(sg::FieldVisitor& v) {
    v.Field("isZonaDead", isZonaDead);
    v.Field("SEC_BETTWIN_CREATE", SEC_BETTWIN_CREATE).Min(0);
}

// Uses the zone's local scale as its size along its own axes, so turned zones work. A scale of (4,
// 1, 10) gives up to 5 units along forward and 2 along right, at the zone's own height.
sg::Vector3 ZonaPasserWalk::RandomPoint() const {
    const sg::Vector3 scale = transform()->localScale();
    const float u = Rand::Float(-scale.z / 2, scale.z / 2);
    const float v = Rand::Float(-scale.x / 2, scale.x / 2);
    return transform()->position() + transform()->forward() * u + transform()->right() * v;
}

// BigBoom sets isZonaDead, after which the zone makes no more walkers.
void ZonaPasserWalk::OnTriggerEnter(sg::Collider& other) {
    if (!other.gameObject()->CompareTag("PlayerZonaView") || isZonaDead) return;
    const double now = Now(*this);
    if (now - LastCreatPasser < SEC_BETTWIN_CREATE) return;
    const int count = Rand::Int(3);
    for (int i = 0; i < count; ++i) passerManager->Creat()->Walk(this);
    LastCreatPasser = now;
}

// --- the service ---

void PasserManager::Inject(sg::Injector& in) {
    in.Require(passerFactory);
    in.Require(deadManager);
    in.Require(winCoinManager);
    in.Require(dataMainManager);
}

void PasserManager::Awake() {
    // Capacity, not a limit: beyond 128 passers the set grows and allocates.
    ListPasser.Reserve(128);
    intMask_ZonaPasser = sg::PhysicsWorld::Of(engine()).layers().GetMask({"ZonaPasser"});
}

// The passer comes back without a goal; the caller has to start it with Run or Walk.
AbstractPasser* PasserManager::Creat() {
    AbstractPasser* p = passerFactory->Spawn();
    ListPasser.Add(p);
    return p;
}

void PasserManager::Del(AbstractPasser* passer) {
    // Membership is the guard here: only a passer still in play is disposed of, so it cannot go
    // back to the pool twice.
    if (ListPasser.Remove(passer)) passer->Dispose();
}

void PasserManager::BigBoom(sg::Vector3 posMir) {
    // Takes in at most 20 colliders, a number that must not exceed the size of RaycastHitS. Both
    // passers and walk zones must be on the ZonaPasser layer to be found, and trigger colliders
    // are included on purpose by the last argument.
    const int n = sg::PhysicsWorld::Of(engine()).OverlapSphereNonAlloc(
        posMir, RARIUS_VZRIVA, RaycastHitS, 20, intMask_ZonaPasser, sg::QueryTriggerInteraction::Collide);
    int count = 0;
    for (int i = 0; i < n; ++i) {
        sg::GameObject* g = RaycastHitS[i]->gameObject();
        if (g->CompareTag("Passer")) {
            auto* passer = g->GetComponentInParent<AbstractPasser>(true);
            // Also makes a passer with several tagged colliders count once, as the first hit has
            // already taken it off the list.
            if (!passer || !ListPasser.Contains(passer)) continue;  // out of play already
            // Read before Del, which gives the passer back to the pool.
            const sg::Vector3 pos = passer->transform()->position();
            Del(passer);
            // The second argument points away from the blast and is not normalised: a blast at the
            // origin and a passer at (3, 0, 4) give a vector of length 5.
            deadManager->Creat(pos, pos - posMir);
            ++count;
        } else if (g->CompareTag("ZonaPasserWalk")) {
            if (auto* zone = g->GetComponent<ZonaPasserWalk>()) zone->isZonaDead = true;
        }
    }
    if (count > 0) {
        IWinCoinManager* coins = winCoinManager.get();
        // One coin per passer hit, credited only when the callback runs. The count is captured by
        // value because this call may have returned by then; the manager is captured as a plain
        // pointer, so it must outlive the callback.
        winCoinManager->ShowWinCoin(posMir, count, [coins, count] { coins->CreditWinCoins(count); });
    }
}

}  // namespace Foundation
