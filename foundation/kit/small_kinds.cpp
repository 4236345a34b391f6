/*
 * Spawns the small pooled kinds, sets them up and sends them back by one of two routes. Bodies and
 * EEE objects are recorded in their manager's set and return through its Del, while blots and fire
 * bursts return by a delayed Dispose. Standing fires have neither a set nor a timer.
 */
#include "foundation/kit/small_kinds.h"

#include "engine/core/game_object.h"
#include "engine/graphics/renderer.h"
#include "engine/tween/tweens.h"
#include "foundation/core/rand.h"

namespace Foundation {

void Dead::Fly(sg::Vector3 posMir, sg::Vector3 dir) {
    transform()->SetPosition(posMir);
    // Only the direction of `dir` counts: (3, 0, 4) becomes (0.6, 0, 0.8) and then (12, 0, 16). A
    // body without a rigidbody is just placed.
    if (_rigidbody) _rigidbody->SetVelocity(dir.normalized() * 20.0f);
}

AbstractDead* DeadManager::Creat(sg::Vector3 posMir, sg::Vector3 dir) {
    AbstractDead* dead = deadFactory->Spawn();
    dead->Fly(posMir, dir);
    ListDead.Add(dead);
    return dead;
}

void DeadManager::Del(AbstractDead* dead) {
    // Remove fails for a body not in the set, so a second Del does not dispose it again.
    if (ListDead.Remove(dead)) dead->Dispose();
}

void Kljksa::Show(sg::Vector3 pos, sg::Vector3 scale, sg::Vector3 color) {
    transform()->SetPosition(pos);
    transform()->SetLocalScale(scale);
    if (auto* r = gameObject()->GetComponent<sg::Renderer>(); r && r->material())
        r->material()->SetColor("_Color", sg::Color(color.x, color.y, color.z, 0.0f));
    transform()->Rotate(sg::Vector3(0, Rand::Float(0.0f, 360.0f), 0), true);
    sg::Tweens::DelayedCall<&KitPooled::Dispose>(static_cast<KitPooled*>(this), 5.0f);
}

AbstractKljksa* KljksaManager::Creat(sg::Vector3 pos, sg::Vector3 scale, sg::Vector3 color) {
    AbstractKljksa* k = kljksaFactory->Spawn();
    k->Show(pos, scale, color);
    return k;
}

void FireBoom::Awake() {
    _particleSystem.Reset(gameObject()->GetComponentInChildren<sg::ParticleSystem>(true));
    // Keeps the copy idle until OnSpawned starts it.
    if (_particleSystem) _particleSystem->Stop();
}

void FireBoom::OnSpawned(sg::IDespawner& p) {
    KitPooled::OnSpawned(p);
    if (_particleSystem) _particleSystem->Play();
}

void FireBoom::OnDespawned() {
    if (_particleSystem) _particleSystem->Stop();
    KitPooled::OnDespawned();
}

void FireBoomManager::FireBoom(sg::Vector3 pos) {
    // The qualifier is needed because inside this class plain FireBoom names the method.
    Foundation::FireBoom* boom = fireBoomFactory->Spawn();
    boom->transform()->SetPosition(pos);
    vibroManager->Vibro(sg::HapticTypes::SoftImpact);
    sg::Tweens::DelayedCall<&KitPooled::Dispose>(static_cast<KitPooled*>(boom), 2.0f);
}

void FireStandManager::FireStand(sg::Vector3 pos) {
    // Each call keeps a copy out for good, so after the default 80 the pool has to make more.
    fireStandFactory->Spawn()->transform()->SetPosition(pos);
}

AbstractEEE* EEEManager::Creat() {
    AbstractEEE* e = eeeFactory->Spawn();
    ListEEE.Add(e);
    return e;
}

void EEEManager::Del(AbstractEEE* eee) {
    if (ListEEE.Remove(eee)) eee->Dispose();
}

}  // namespace Foundation
