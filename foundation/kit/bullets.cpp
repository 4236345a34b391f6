/*
 * Runs two families of pooled projectiles from shot to disposal. BulletManager spawns one and
 * keeps it in ListActivBullet; a contact goes back to the manager, which passes the target's kind
 * to Order and tells the target only when Order returns true. The set is the shared gate: hits
 * from a projectile outside it are ignored, and DelBullet takes the projectile out before Dispose
 * resets it for the next flight. Bullet2Manager keeps a set of its own in the same way, but its
 * projectiles move by frame time and no target is asked.
 */
#include "foundation/kit/bullets.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/engine_error.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"
#include "engine/tween/tweens.h"
#include "foundation/core/rand.h"

namespace Foundation {

// The table is built on the first call and the reference stays valid afterwards. Its numbers must
// match WhereTargetBullet in the header, as both target types hand it to their field visitors. The
// enumerator is spelled not_ because not is a reserved word in C++.
const std::vector<sg::EnumName>& WhereTargetBulletNames() {
    static const std::vector<sg::EnumName> names{
        {"not", 0},
        {"needDel", 10},
        {"wall", 20},
        {"enemyStaticElive", 30},
        {"enemyStaticDie", 40},
        {"enemyDinamicElive", 50},
        {"enemyDinamicDie", 60},
        {"objectStaticElive", 70},
        {"objectStaticDie", 80},
        {"ignor", 100},
    };
    return names;
}

namespace {

// Marks the kinds on which the colour kinds and the arrow burst. A newly added kind gives false
// until it is listed here.
bool IsEnemyOrObject(WhereTargetBullet kind) {
    switch (kind) {
        case WhereTargetBullet::enemyStaticElive:
        case WhereTargetBullet::enemyStaticDie:
        case WhereTargetBullet::enemyDinamicElive:
        case WhereTargetBullet::enemyDinamicDie:
        case WhereTargetBullet::objectStaticElive:
        case WhereTargetBullet::objectStaticDie:
            return true;
        default:
            return false;
    }
}

// Compares each axis alone, so the region is a box and not a sphere: with d = 0.5 an offset of
// (0.4, 0.4, 0.4) passes although its length is about 0.69.
bool Within(sg::Vector3 a, sg::Vector3 b, float d) {
    return std::fabs(a.x - b.x) < d && std::fabs(a.y - b.y) < d && std::fabs(a.z - b.z) < d;
}

// The search goes up through the parents, so a hit on a child collider finds the target component
// above it. Callers must expect null.
ITargetBullet* TargetOf(sg::GameObject* g) {
    return g ? g->GetComponentInParent<ITargetBullet>(true) : nullptr;
}

// The colour tween works on an untyped pointer; the casts here hold only because ColourFade passes
// a Material pointer.
sg::Color GetMaterialColor(void* m) {
    return static_cast<sg::Material*>(m)->color();
}
void SetMaterialColor(void* m, sg::Color c) {
    static_cast<sg::Material*>(m)->SetColor(c);
}

}  // namespace

// --- targets ---

void TargetBullet_fly::Awake() {
    _rigidbody.Reset(gameObject()->GetComponent<sg::Rigidbody>());
    if (!_rigidbody)
        throw sg::EngineError("TargetBullet_fly on " + Path() + " needs a Rigidbody on its object");
}

void TargetBullet_fly::BulletGoal(sg::Vector3 posBullet, AbstractBullet*) {
    // A kinematic body does not react to forces, so it is released first and stays released. The
    // direction is normalised, so distance does not matter: a projectile at the origin, a target
    // at (0, 0, 4) and SilaFly 10 give an impulse of (0, 0, 10).
    _rigidbody->isKinematic = false;
    _rigidbody->AddForce((transform()->position() - posBullet).normalized() * SilaFly,
                         sg::ForceMode::Impulse);
}

// --- the shared flight ---

void BulletFlight::Inject(sg::Injector& in) {
    in.Require(bulletManager);
    in.Require(sceneState);
    in.Require(fireBoomManager);
}

void BulletFlight::Awake() {
    _rigidbody.Reset(gameObject()->GetComponent<sg::Rigidbody>());
    if (!_rigidbody) throw sg::EngineError(std::string(TypeName()) + " on " + Path() + " needs a Rigidbody");
    CollectMaterials();
    // defaultColorS must match materialS index for index, so a null material still adds a
    // placeholder colour.
    defaultColorS.clear();
    for (auto& m : materialS) defaultColorS.push_back(m ? m->color() : sg::Color());
}

void BulletFlight::OnEnable() {
    AbstractBehaviour::OnEnable();
    Observe<IOnFixedUpdate>(sceneState->OnFixedUpdate());
}

void BulletFlight::OnSpawned(ParamBulletFactory param, sg::IDespawner& p) {
    KitPooled::OnSpawned(p);
    transform()->SetPosition(param.posStart);
    transform()->SetParent(param.parent, true);
    _rigidbody->useGravity = false;
    _posFinish = param.posFinish + sg::Vector3(0, bulletManager->OFFSE_UP(), 0);
    isNeedVelosity = true;
    // Gives the projectile its velocity at once instead of at the next physics step, and applies
    // the first sink.
    Steer();
}

// From (0, 0, 0) toward (0, 3, 4) at speed 10 without sinking, the velocity is (0, 6, 8). It is
// written before the arrival test, so a projectile that arrives carries on with its last velocity.
void BulletFlight::Steer() {
    if (!isNeedVelosity) return;
    _posFinish.y -= bulletManager->SPEED_DOWN();
    const sg::Vector3 pos = transform()->position();
    _rigidbody->SetVelocity((_posFinish - pos).normalized() * bulletManager->SPEED_BULLET());
    if (FacesFlight()) transform()->LookAt(_posFinish);
    if (Within(pos, _posFinish, 0.5f)) EndSteering();
}

// Both Steer and the Order methods come here, and the flag lets only the first call count. From
// then on gravity and collisions move the projectile, free of the parent it was launched under.
void BulletFlight::EndSteering() {
    if (!isNeedVelosity) return;
    isNeedVelosity = false;
    transform()->SetParent(nullptr, true);
    _rigidbody->useGravity = true;
}

void BulletFlight::Explosion() {
    // The burst comes first because DelBullet leads to Dispose, which moves the projectile to the
    // origin.
    fireBoomManager->FireBoom(GetPos());
    bulletManager->DelBullet(this);
}

// Returns whether the target is to be told. isActiv stays true during the fade, so a fading
// projectile can still burst on an enemy; once the fade has ended, needDel is the only kind that
// has an effect.
bool BulletFlight::ColourOrder(WhereTargetBullet kind) {
    EndSteering();
    if (!isActiv) {
        if (kind == WhereTargetBullet::needDel) bulletManager->DelBullet(this);
        return false;
    }
    if (kind == WhereTargetBullet::needDel)
        bulletManager->DelBullet(this);
    else if (IsEnemyOrObject(kind))
        Explosion();
    else
        ColourFade();
    return true;
}

void BulletFlight::ColourFade() {
    if (isProcesSetColor) return;
    isProcesSetColor = true;
    sg::Tween last;
    for (auto& m : materialS)
        if (m)
            last = sg::Tweens::To<sg::Color>(this, m.get(), &GetMaterialColor, &SetMaterialColor,
                                             sg::Color(1, 1, 1, 1), 1.5f);
    // The tweens all last 1.5 seconds, so the end of the last one stands for all. Without any
    // material there is no active tween, and the sequence waits the same time so that FadeEnd
    // still comes.
    if (FadeEndsWithColourTween() && last.IsActive()) {
        last.OnComplete<&BulletFlight::FadeEnd>(this);
    } else {
        fadeSequence = sg::Tweens::CreateSequence(this);
        fadeSequence.AppendInterval(1.5f).AppendCallback<&BulletFlight::FadeEnd>(this);
    }
}

// Nothing is deleted here: the faded projectile stays in the service's set until DelBullet is
// called for it.
void BulletFlight::OnFadeEnd() {
    isActiv = false;
    isProcesSetColor = false;
}

void BulletFlight::RestoreColours() {
    for (std::size_t i = 0; i < materialS.size(); ++i)
        if (materialS[i]) materialS[i]->SetColor(defaultColorS[i]);
}

void BulletFlight::Dispose() {
    // Must come before RestoreColours, or a running fade would go on writing to the materials and
    // its FadeEnd could switch off a later flight.
    sg::Tweens::Kill(this);  // the colour tweens and the fade sequence
    fadeSequence.Kill();
    RestoreColours();
    _rigidbody->SetVelocity({0, 0, 0});
    _rigidbody->SetAngularVelocity({0, 0, 0});
    _rigidbody->useGravity = false;
    isNeedVelosity = false;
    _posFinish = {0, 0, 0};
    transform()->SetPosition({0, 0, 0});
    transform()->SetRotation(sg::Quaternion::identity());
    // OnSpawned does not set this flag, so the next flight relies on it being true from here.
    isActiv = true;
    isProcesSetColor = false;
    KitPooled::Dispose();
}

// --- the grenade ---

void Bullet_granatomet::OnCollisionEnter(const sg::Collision& collision) {
    if (!isActiv) return;
    sg::GameObject* struck = collision.gameObject();
    // The limit of ten is the length of both found and targetS; the three must change together.
    const int n = sg::PhysicsWorld::Of(engine()).OverlapSphereNonAlloc(transform()->position(), RADIUS_VZRIVA,
                                                                       found, 10, sg::kDefaultRaycastLayers);
    if (n < 2) {
        bulletManager->BulletHitTarget(this, struck);
        return;
    }
    // The struck object goes first because the service takes the kind from entry 0. Its other
    // colliders are skipped, which leaves nulls at the end: with n = 3 and two colliders on the
    // struck object, the list is struck, the other object, null. The service passes over nulls,
    // and the fill clears what an earlier contact left.
    std::fill(targetS.begin(), targetS.end(), nullptr);
    std::size_t filled = 0;
    targetS[filled++] = struck;
    for (int i = 0; i < n && filled < static_cast<std::size_t>(n); ++i) {
        sg::GameObject* g = found[i]->gameObject();
        if (g != struck) targetS[filled++] = g;
    }
    bulletManager->BulletHitTargetS(
        this, std::span<sg::GameObject* const>(targetS.data(), static_cast<std::size_t>(n)));
}

// While active, the grenade explodes on every kind except needDel, so wall and ignor set it off
// too.
bool Bullet_granatomet::Order(WhereTargetBullet kind) {
    EndSteering();
    if (!isActiv) {
        if (kind == WhereTargetBullet::needDel) bulletManager->DelBullet(this);
        return false;
    }
    isActiv = false;
    if (kind == WhereTargetBullet::needDel)
        bulletManager->DelBullet(this);
    else
        Explosion();
    return true;
}

// --- the colour kinds ---

void Bullet_oneMat::OnCollisionEnter(const sg::Collision& collision) {
    // Inactive projectiles report contacts as well, because ColourOrder still answers needDel
    // after the fade.
    bulletManager->BulletHitTarget(this, collision.gameObject());
}

void Bullet_oneMat::CollectMaterials() {
    materialS.clear();
    if (auto* r = gameObject()->GetComponent<sg::Renderer>()) materialS.push_back(r->material());
}

void Bullet_moreMat::OnCollisionEnter(const sg::Collision& collision) {
    bulletManager->BulletHitTarget(this, collision.gameObject());
}

void Bullet_moreMat::CollectMaterials() {
    materialS.clear();
    std::vector<sg::Renderer*> renderers;
    gameObject()->GetComponentsInChildren<sg::Renderer>(renderers, true);
    for (sg::Renderer* r : renderers)
        for (const auto& m : r->materials()) materialS.push_back(m);
}

// Takes only the listed renderers, unlike the base kind, which searches the children; anything not
// listed keeps its colour during a fade.
void Bullet_moreMat_iskra::CollectMaterials() {
    materialS.clear();
    for (auto& r : _rendererS)
        if (r)
            for (const auto& m : r->materials()) materialS.push_back(m);
}

void Bullet_moreMat_iskra::OnSpawned(ParamBulletFactory param, sg::IDespawner& p) {
    Bullet_moreMat::OnSpawned(param, p);
    // Adds a random spin of up to 20 either way on each axis, which the shared Dispose sets back
    // to zero.
    _rigidbody->SetAngularVelocity(
        {Rand::Float(-20.0f, 20.0f), Rand::Float(-20.0f, 20.0f), Rand::Float(-20.0f, 20.0f)});
}

void Bullet_moreMat_iskra::OnFadeEnd() {
    Bullet_moreMat::OnFadeEnd();
    std::vector<sg::ParticleSystem*> systems;
    gameObject()->GetComponentsInChildren<sg::ParticleSystem>(systems, true);
    for (auto* s : systems) s->Stop();
}

void Bullet_moreMat_iskra::Dispose() {
    std::vector<sg::ParticleSystem*> systems;
    gameObject()->GetComponentsInChildren<sg::ParticleSystem>(systems, true);
    // Undoes the Stop from OnFadeEnd, so that a reused projectile does not start without its
    // particles.
    for (auto* s : systems) s->Play();
    Bullet_moreMat::Dispose();
}

// --- the arrow ---

void Bullet_strela::Fields(sg::FieldVisitor& v) {
    v.Field("pointFire", pointFire);
    v.Field("_renderer", _renderer);
    v.Field("_mesh", _mesh);
}

void Bullet_strela::Awake() {
    BulletFlight::Awake();
    _rigidbody->useGravity = false;
}

void Bullet_strela::CollectMaterials() {
    materialS.clear();
    if (_renderer)
        for (const auto& m : _renderer->materials()) materialS.push_back(m);
}

void Bullet_strela::OnSpawned(ParamBulletFactory param, sg::IDespawner& p) {
    BulletFlight::OnSpawned(param, p);
}

sg::Vector3 Bullet_strela::GetPos() {
    return pointFire ? pointFire->position() : transform()->position();
}

// Unlike the shared version this also clears isActiv, so an arrow that reaches its point without a
// hit ignores later triggers. A hit passes true, which freezes the arrow where it struck. The mesh
// offset of 0.2 lasts until Dispose.
void Bullet_strela::EndSteering(bool isKinematic) {
    if (!isNeedVelosity) return;
    isNeedVelosity = false;
    transform()->SetParent(nullptr, true);
    isActiv = false;
    _rigidbody->isKinematic = isKinematic;
    if (_mesh) _mesh->SetLocalPosition({0, 0, 0.2f});
}

void Bullet_strela::OnTriggerEnter(sg::Collider& other) {
    if (!isActiv) return;
    bulletManager->BulletHitTarget(this, other.gameObject());
}

// ignor is refused before EndSteering, so the arrow flies on through such a target. Any other kind
// is answered once, since EndSteering clears isActiv.
bool Bullet_strela::Order(WhereTargetBullet kind) {
    if (kind == WhereTargetBullet::ignor || !isActiv) return false;
    EndSteering(true);
    if (kind == WhereTargetBullet::objectStaticDie) {
        fireBoomManager->FireBoom(GetPos());
        bulletManager->DelBullet(this);
    } else if (IsEnemyOrObject(kind)) {
        // No DelBullet here: the arrow stays where it struck, still in the service's set.
        fireBoomManager->FireBoom(GetPos());
    } else if (kind == WhereTargetBullet::needDel) {
        bulletManager->DelBullet(this);
    } else {
        ColourFade();
    }
    return true;
}

void Bullet_strela::Dispose() {
    // Released before the shared Dispose writes velocities to the body.
    _rigidbody->isKinematic = false;
    if (_mesh) _mesh->SetLocalPosition({0, 0, 0});
    BulletFlight::Dispose();
    _rigidbody->useGravity = false;
}

// --- the service ---

void BulletManager::Fields(sg::FieldVisitor& v) {
    v.Field("speed_bullet", speed_bullet).Min(0);
    v.Field("offset_up", offset_up);
    v.Field("speed_down", speed_down);
}

void BulletManager::Shot(sg::Vector3 posStart, sg::Vector3 posFinish, sg::Transform* paret) {
    AbstractBullet* bullet = bulletFactory->Spawn(ParamBulletFactory{posStart, posFinish, paret});
    ListActivBullet.Add(bullet);
}

void BulletManager::BulletHitTarget(AbstractBullet* bullet, sg::GameObject* GOB_Target) {
    if (!ListActivBullet.Contains(bullet)) return;
    ITargetBullet* target = TargetOf(GOB_Target);
    if (!target) {
        // There is no target to tell, so the answer is dropped, but the projectile still has to
        // react: the grenade explodes and the others fade.
        bullet->Order(WhereTargetBullet::not_);
        return;
    }
    // Read before Order, which may dispose of the projectile and put it at the origin; a target
    // pushed from there would fly the wrong way.
    const sg::Vector3 posBullet = bullet->GetPos();
    if (bullet->Order(target->GetWhereTargetBullet())) target->BulletGoal(posBullet, bullet);
}

// Order is given once, with the kind of entry 0. If it is accepted, the other targets are told
// too, whatever their own kinds are.
void BulletManager::BulletHitTargetS(AbstractBullet* bullet, std::span<sg::GameObject* const> GOB_TargetS) {
    if (!ListActivBullet.Contains(bullet)) return;
    const sg::Vector3 posBullet = bullet->GetPos();
    ITargetBullet* first = GOB_TargetS.empty() ? nullptr : TargetOf(GOB_TargetS[0]);
    const WhereTargetBullet kind = first ? first->GetWhereTargetBullet() : WhereTargetBullet::not_;
    if (!bullet->Order(kind)) return;
    for (sg::GameObject* g : GOB_TargetS)
        if (ITargetBullet* t = TargetOf(g)) t->BulletGoal(posBullet, bullet);
}

void BulletManager::DelBullet(AbstractBullet* bullet) {
    // The removal doubles as the check, so a second call for the same shot does not dispose again.
    if (!ListActivBullet.Remove(bullet)) return;
    bullet->Dispose();
}

// --- the second service ---

void Bullet2_std::Inject(sg::Injector& in) {
    in.Require(bullet2Manager);
    in.Require(sceneState);
}

void Bullet2_std::OnEnable() {
    AbstractBehaviour::OnEnable();
    Observe<IOnUpdate>(sceneState->OnUpdate());
}

void Bullet2_std::OnSpawned(ParamBullet2Factory param, sg::IDespawner& p) {
    KitPooled::OnSpawned(p);
    transform()->SetPosition(param.posStart);
    _posFinish = param.posFinish;
    isFly = true;
}

void Bullet2_std::Do(float timeDelta) {
    if (!isFly) return;
    // MoveTowards does not pass the finish point. At speed 30 and a frame of 0.02 seconds the step
    // is 0.6: with 1.0 left on one axis, 0.4 remains, which is inside the 0.5 box and counts as
    // arrived.
    const sg::Vector3 pos = sg::Vector3::MoveTowards(transform()->position(), _posFinish,
                                                     bullet2Manager->SPEED_BULLET() * timeDelta);
    transform()->SetPosition(pos);
    if (!Within(pos, _posFinish, 0.5f)) return;
    // Arrived: out of the service's set as well, so that a later hit or delete finds nothing.
    bullet2Manager->DelBullet2(this);
    // DelBullet2 disposes only of a projectile it finds in its set; this covers one that was not
    // in it.
    if (pool) Dispose();
}

void Bullet2_std::Dispose() {
    _posFinish = {0, 0, 0};
    transform()->SetPosition({0, 0, 0});
    isFly = false;
    KitPooled::Dispose();
}

void Bullet2Manager::Shot(sg::Vector3 posStart, sg::Vector3 posFinish) {
    ListActivBullet2.Add(bullet2Factory->Spawn(ParamBullet2Factory{posStart, posFinish}));
}

// A hit needs no target here and ends the projectile just as DelBullet2 does.
void Bullet2Manager::Bullet2HitTarget(AbstractBullet2* bullet) {
    if (ListActivBullet2.Remove(bullet)) bullet->Dispose();
}

void Bullet2Manager::DelBullet2(AbstractBullet2* bullet) {
    if (ListActivBullet2.Remove(bullet)) bullet->Dispose();
}

}  // namespace Foundation
