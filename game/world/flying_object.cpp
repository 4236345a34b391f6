#include "game/world/flying_object.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/world/abstract_spider_web.h"
#include "game/world/flying_objects_manager_interface.h"
#include "game/flow/level_log.h"

namespace silkgrove {
namespace {

int WebLayer(sg::Engine& engine) {
    return sg::PhysicsWorld::Of(engine).layers().NameToLayer("Web");
}

// The web on the collider's object or an ancestor, when the collider is on the web layer.
AbstractSpiderWeb* WebOf(sg::Collider& other, int webLayer) {
    sg::GameObject* object = other.gameObject();
    if (webLayer < 0 || object->layer != webLayer) return nullptr;
    return object->GetComponentInParent<AbstractSpiderWeb>(true);
}

// Where the follower of a creature starts a flight: at the start of `path`, moving at `speed`.
void StartFollower(sg::PathFollower& follower, sg::SplinePath* path, float speed) {
    follower.SetPercent(0.0);
    follower.SetPath(path);
    follower.followSpeed = speed;
}

}  // namespace

// The z the mesh of a stuck fly is moved to, just in front of the web.
constexpr float kStuckMeshZ = -0.17f;
// Seconds from leaving a web to halting behind it.
constexpr float kStopDelay = 0.12f;

void FlyingObject::Fields(sg::FieldVisitor& v) {
    v.Field("mesh11", mesh11);
}

// --- Fly ---

void Fly::RegisterNamed(sg::NamedCalls& calls) {
    calls.Method<&Fly::StopBehindWeb>("Stop");
}

void Fly::Inject(sg::Injector& in) {
    in.Require(_flyingObjectsManager);
}

void Fly::Awake() {
    _splineFollower.Reset(gameObject()->GetComponent<sg::PathFollower>());
    _webMask = WebLayer(engine());
    _animator.Reset(gameObject()->GetComponentInChildren<sg::Animator>(true));
    _highlightEffect.Reset(gameObject()->GetComponent<sg::Outline>());
    HoldingWebs.reserve(8);
    // The animator's "Speed" exists from the start, so that the first flight of a pooled fly
    // does not create it mid-play.
    if (_animator) _animator->SetFloat("Speed", 0);
    // The end-of-path handler list gets its room now: a first hand-out allocates nothing.
    if (_splineFollower) {
        _splineFollower->onEndReached.Add<&Fly::OnPathEnd>(this);
        _splineFollower->onEndReached.Remove<&Fly::OnPathEnd>(this);
    }
}

void Fly::InitializeFlyingObject(sg::SplinePath* path, Foundation::AbstractElement* abstractElement,
                                 float speed) {
    // A fly taken from its pool starts a flight of its own: nothing of an earlier one is left.
    ReleaseWebs();
    CancelInvoke("Stop");
    if (_splineFollower) _splineFollower->SetEnabled(true);
    IsCatched = false;
    Speed = speed;
    Path.Reset(path);
    AbstractElement.Reset(abstractElement);
    SetHighlight(false);
    Launch();
}

void Fly::Launch() {
    if (!_splineFollower)
        throw std::logic_error(Component::Path() + ": a fly needs a PathFollower on its object");
    _splineFollower->onEndReached.Remove<&Fly::OnPathEnd>(this);
    _splineFollower->onEndReached.Add<&Fly::OnPathEnd>(this);
    StartFollower(*_splineFollower, Path.get(), Speed);
    _splineFollower->follow = true;
    SetAnimatorSpeed(Speed);
}

void Fly::Stop() {
    // Told once per halt: a fly already standing (asked again by a further web, or taken by the
    // spider while it hangs) is not stuck anew.
    const bool wasFlying = _splineFollower && _splineFollower->follow;
    if (_splineFollower) {
        _splineFollower->followSpeed = 0;
        _splineFollower->follow = false;
    }
    SetAnimatorSpeed(0);
    SetHighlight(true);
    if (mesh11) {
        sg::Vector3 p = mesh11->transform()->position();
        p.z = kStuckMeshZ;
        mesh11->transform()->SetPosition(p);
    }
    // Each web's holding time becomes the running total up to it: the webs break one after another.
    AbstractSpiderWeb* previous = nullptr;
    int webs = 0;
    for (const sg::Ref<AbstractSpiderWeb>& ref : HoldingWebs) {
        AbstractSpiderWeb* web = ref.get();
        if (!web) continue;
        if (previous) web->HoldingTime += previous->HoldingTime;
        web->BreakWeb(web->HoldingTime);
        previous = web;
        ++webs;
    }
    if (webs > 0 && wasFlying && !IsCatched) {
        LogLine("Fly stuck: ", gameObject()->name, " in ", Num(webs), webs == 1 ? " web" : " webs",
                ", the last asked to break in ", Num(previous->HoldingTime, 2), " s");
        if (IFlyingObjectsManager* service = _flyingObjectsManager.get()) service->FlyStuck(*this, webs);
    }
}

void Fly::StopBehindWeb() {
    // A carried fly keeps the look the spider gave it (no highlight, its mesh on the holder); a
    // fly whose webs all broke while it flew on has nothing to hang in and would halt in the air
    // for ever.
    if (IsCatched) return;
    for (const sg::Ref<AbstractSpiderWeb>& ref : HoldingWebs)
        if (ref.get()) {
            Stop();
            return;
        }
}

void Fly::OnWebEnter(AbstractSpiderWeb& web) {
    if (!OnCatched.Empty()) OnCatched.Invoke();
    HoldingWebs.emplace_back(&web);
    web.OnWebDestroy.Add<&Fly::CheckMovementPossibility>(this);
}

void Fly::OnWebExit(AbstractSpiderWeb&) {
    Invoke("Stop", kStopDelay);
}

void Fly::CheckMovementPossibility(AbstractSpiderWeb* web) {
    if (!web) return;
    web->OnWebDestroy.Remove<&Fly::CheckMovementPossibility>(this);
    auto it = std::find_if(HoldingWebs.begin(), HoldingWebs.end(),
                           [web](const sg::Ref<AbstractSpiderWeb>& r) { return r.get() == web; });
    if (it != HoldingWebs.end()) HoldingWebs.erase(it);
    if (HoldingWebs.empty()) {
        ContinueMovement();
        HoldingWebs.clear();
    }
}

void Fly::ContinueMovement() {
    if (IsCatched) return;
    if (_splineFollower) {
        _splineFollower->followSpeed = Speed;
        _splineFollower->follow = true;
    }
    SetAnimatorSpeed(Speed);
    SetHighlight(false);
}

void Fly::OnDisable() {
    // Out of play (back in its pool, or its scene going): no handler of this flight survives.
    ReleaseWebs();
    if (_splineFollower) {
        _splineFollower->onEndReached.Remove<&Fly::OnPathEnd>(this);
        _splineFollower->follow = false;
    }
}

void Fly::OnPathEnd(double) {
    _splineFollower->onEndReached.Remove<&Fly::OnPathEnd>(this);
    if (_flyingObjectsManager) _flyingObjectsManager->Despawn(AbstractElement.get());
}

void Fly::ReleaseWebs() {
    for (const sg::Ref<AbstractSpiderWeb>& ref : HoldingWebs)
        if (AbstractSpiderWeb* web = ref.get())
            web->OnWebDestroy.Remove<&Fly::CheckMovementPossibility>(this);
    HoldingWebs.clear();
}

void Fly::SetHighlight(bool on) {
    if (_highlightEffect) _highlightEffect->SetEnabled(on);
}

void Fly::SetAnimatorSpeed(float speed) {
    if (_animator) _animator->SetFloat("Speed", speed);
}

// --- Enemy ---

void Enemy::Inject(sg::Injector& in) {
    in.Require(_flyingObjectsManager);
}

void Enemy::Awake() {
    _splineFollower.Reset(gameObject()->GetComponent<sg::PathFollower>());
    _webMask = WebLayer(engine());
    if (_splineFollower) {
        _splineFollower->onEndReached.Add<&Enemy::OnPathEnd>(this);
        _splineFollower->onEndReached.Remove<&Enemy::OnPathEnd>(this);
    }
}

void Enemy::InitializeFlyingObject(sg::SplinePath* path, Foundation::AbstractElement* abstractElement,
                                   float speed) {
    Speed = speed;
    Path.Reset(path);
    AbstractElement.Reset(abstractElement);
    Launch();
}

void Enemy::Launch() {
    if (!_splineFollower)
        throw std::logic_error(Component::Path() + ": an enemy needs a PathFollower on its object");
    _splineFollower->onEndReached.Remove<&Enemy::OnPathEnd>(this);
    _splineFollower->onEndReached.Add<&Enemy::OnPathEnd>(this);
    StartFollower(*_splineFollower, Path.get(), Speed);
}

void Enemy::Stop() {
    if (_splineFollower) _splineFollower->followSpeed = 0;
}

void Enemy::OnWebEnter(AbstractSpiderWeb& web) {
    web.BreakWeb(0);  // the web tells its breaking in the log
}

void Enemy::OnDisable() {
    if (_splineFollower) _splineFollower->onEndReached.Remove<&Enemy::OnPathEnd>(this);
}

void Enemy::OnPathEnd(double) {
    _splineFollower->onEndReached.Remove<&Enemy::OnPathEnd>(this);
    if (_flyingObjectsManager) _flyingObjectsManager->Despawn(AbstractElement.get());
}

// --- meshes ---

void FlyMesh::Awake() {
    _webMask = WebLayer(engine());
    _fly.Reset(gameObject()->GetComponentInParent<Fly>(true));
}

void FlyMesh::OnTriggerEnter(sg::Collider& other) {
    if (!_fly) return;
    if (AbstractSpiderWeb* web = WebOf(other, _webMask)) _fly->OnWebEnter(*web);
}

void FlyMesh::OnTriggerExit(sg::Collider& other) {
    if (!_fly) return;
    if (AbstractSpiderWeb* web = WebOf(other, _webMask)) _fly->OnWebExit(*web);
}

void EnemyMesh::Awake() {
    _webMask = WebLayer(engine());
    _enemy.Reset(gameObject()->GetComponentInParent<Enemy>(true));
}

void EnemyMesh::OnTriggerEnter(sg::Collider& other) {
    if (!_enemy) return;
    if (AbstractSpiderWeb* web = WebOf(other, _webMask)) _enemy->OnWebEnter(*web);
}

}  // namespace silkgrove
