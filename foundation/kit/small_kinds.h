#pragma once
// The kit's small pooled kinds: dead bodies, blots, fire bursts, standing fires and the blank
// EEE kind, each with its pooled component, factory class, installer and service.
#include <string_view>

#include "engine/core/object.h"
#include "engine/di/pool.h"
#include "engine/graphics/particle_system.h"
#include "engine/physics/rigidbody.h"
#include "foundation/core/abstract_behaviour.h"
#include "foundation/core/abstract_service.h"
#include "foundation/kit/kit_pooled.h"
#include "foundation/kit/kit_set.h"
#include "foundation/kit/pool_installer.h"
#include "foundation/kit/vibro_manager.h"

namespace Foundation {

// --- dead bodies ---
class AbstractDead : public KitPooled {
public:
    class Factory : public sg::MemoryPool<AbstractDead> {};
    // Placed at `posMir` (world) and thrown along `dir`.
    virtual void Fly(sg::Vector3 posMir, sg::Vector3 dir) = 0;
};
class Dead : public AbstractDead {
public:
    static constexpr std::string_view kTypeName = "Dead";
    sg::Ref<sg::Rigidbody> _rigidbody;
    void Awake() override { _rigidbody.Reset(gameObject()->GetComponent<sg::Rigidbody>()); }
    // Velocity = normalised `dir` x 20 units per second.
    void Fly(sg::Vector3 posMir, sg::Vector3 dir) override;
};
class DeadFactory : public PoolInstaller<AbstractDead::Factory, 100> {
public:
    static constexpr std::string_view kTypeName = "DeadFactory";
};
class IDeadManager {
public:
    virtual ~IDeadManager() = default;
    virtual AbstractDead* Creat(sg::Vector3 posMir, sg::Vector3 dir) = 0;
    virtual void Del(AbstractDead* dead) = 0;
};
class DeadManager : public AbstractService<IDeadManager>, public IDeadManager {
public:
    static constexpr std::string_view kTypeName = "DeadManager";
    sg::Ref<AbstractDead::Factory> deadFactory;
    KitSet<AbstractDead> ListDead;
    AbstractDead* Creat(sg::Vector3 posMir, sg::Vector3 dir) override;
    void Del(AbstractDead* dead) override;
    void Inject(sg::Injector& in) override { in.Require(deadFactory); }
    void Awake() override { ListDead.Reserve(128); }
};

// --- blots ---
// The blots' configuration asset (an object with this component); it holds nothing yet.
class KljksaConfig : public sg::Component {
public:
    static constexpr std::string_view kTypeName = "KljksaConfig";
};
class AbstractKljksa : public KitPooled {
public:
    class Factory : public sg::MemoryPool<AbstractKljksa> {};
    virtual void Show(sg::Vector3 pos, sg::Vector3 scale, sg::Vector3 color) = 0;
};
// At `pos` with local scale `scale`, its material's "_Color" (color, 0), turned about the world
// vertical by a random angle; gives itself back after 5 s.
class Kljksa : public AbstractKljksa {
public:
    static constexpr std::string_view kTypeName = "Kljksa";
    void Show(sg::Vector3 pos, sg::Vector3 scale, sg::Vector3 color) override;
};
class KljksaFactory : public PoolInstaller<AbstractKljksa::Factory, 30> {
public:
    static constexpr std::string_view kTypeName = "KljksaFactory";
};
class IKljksaManager {
public:
    virtual ~IKljksaManager() = default;
    virtual AbstractKljksa* Creat(sg::Vector3 pos, sg::Vector3 scale, sg::Vector3 color) = 0;
    virtual void Del(AbstractKljksa* kljksa) = 0;
};
class KljksaManager : public AbstractService<IKljksaManager>, public IKljksaManager {
public:
    static constexpr std::string_view kTypeName = "KljksaManager";
    sg::Ref<AbstractKljksa::Factory> kljksaFactory;
    AbstractKljksa* Creat(sg::Vector3 pos, sg::Vector3 scale, sg::Vector3 color) override;
    // Blots give themselves back; this does nothing.
    void Del(AbstractKljksa*) override {}
    void Inject(sg::Injector& in) override { in.Require(kljksaFactory); }
};

// --- fire bursts and standing fires: particles that play while handed out ---
class FireBoom : public KitPooled {
public:
    static constexpr std::string_view kTypeName = "FireBoom";
    class Factory : public sg::MemoryPool<FireBoom> {};
    sg::Ref<sg::ParticleSystem> _particleSystem;
    void Awake() override;
    void OnSpawned(sg::IDespawner& p) override;
    void OnDespawned() override;
};
class FireBoomFactory : public PoolInstaller<FireBoom::Factory, 5> {
public:
    static constexpr std::string_view kTypeName = "FireBoomFactory";
};
class IFireBoomManager {
public:
    virtual ~IFireBoomManager() = default;
    // A burst at `pos` (world) for 2 s, with a soft-impact haptic.
    virtual void FireBoom(sg::Vector3 pos) = 0;
};
class FireBoomManager : public AbstractService<IFireBoomManager>, public IFireBoomManager {
public:
    static constexpr std::string_view kTypeName = "FireBoomManager";
    sg::Ref<FireBoom::Factory> fireBoomFactory;
    sg::Ref<IVibroManager> vibroManager;
    void FireBoom(sg::Vector3 pos) override;
    void Inject(sg::Injector& in) override {
        in.Require(fireBoomFactory);
        in.Require(vibroManager);
    }
};

class FireStand : public FireBoom {
public:
    static constexpr std::string_view kTypeName = "FireStand";
    class Factory : public sg::MemoryPool<FireStand> {};
};
class FireStandFactory : public PoolInstaller<FireStand::Factory, 80> {
public:
    static constexpr std::string_view kTypeName = "FireStandFactory";
};
class IFireStandManager {
public:
    virtual ~IFireStandManager() = default;
    // A fire that stays at `pos` (nothing gives it back).
    virtual void FireStand(sg::Vector3 pos) = 0;
};
class FireStandManager : public AbstractService<IFireStandManager>, public IFireStandManager {
public:
    static constexpr std::string_view kTypeName = "FireStandManager";
    sg::Ref<FireStand::Factory> fireStandFactory;
    void FireStand(sg::Vector3 pos) override;
    void Inject(sg::Injector& in) override { in.Require(fireStandFactory); }
};

// --- the blank kind ---
// Its configuration asset (an object with this component); it holds nothing.
class EEEConfig : public sg::Component {
public:
    static constexpr std::string_view kTypeName = "EEEConfig";
};
class AbstractEEE : public KitPooled {
public:
    class Factory : public sg::MemoryPool<AbstractEEE> {};
    virtual void Do1() {}
};
class EEE : public AbstractEEE {
public:
    static constexpr std::string_view kTypeName = "EEE";
};
class EEEFactory : public PoolInstaller<AbstractEEE::Factory, 100> {
public:
    static constexpr std::string_view kTypeName = "EEEFactory";
};
class IEEEManager {
public:
    virtual ~IEEEManager() = default;
    virtual AbstractEEE* Creat() = 0;
    virtual void Del(AbstractEEE* eee) = 0;
};
class EEEManager : public AbstractService<IEEEManager>, public IEEEManager {
public:
    static constexpr std::string_view kTypeName = "EEEManager";
    sg::Ref<AbstractEEE::Factory> eeeFactory;
    KitSet<AbstractEEE> ListEEE;
    AbstractEEE* Creat() override;
    void Del(AbstractEEE* eee) override;
    void Inject(sg::Injector& in) override { in.Require(eeeFactory); }
};

}  // namespace Foundation
