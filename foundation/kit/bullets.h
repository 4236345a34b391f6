#pragma once
// Projectiles. BulletManager fires physical projectiles steered each physics step toward a target
// point that starts above the aimed point and sinks; a contact is reported to the service, which
// finds the target's kind (ITargetBullet) and asks the projectile what to do (Order): explode
// with a fire burst, stick, fade to white or be deleted. Bullet2Manager fires simple projectiles
// that move straight to their finish point and vanish there.
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/di/pool.h"
#include "engine/graphics/material.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/renderer.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision_events.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/sequence.h"
#include "foundation/core/abstract_behaviour.h"
#include "foundation/core/abstract_service.h"
#include "foundation/core/scene_state.h"
#include "foundation/kit/kit_set.h"
#include "foundation/kit/kit_pooled.h"
#include "foundation/kit/pool_installer.h"
#include "foundation/kit/small_kinds.h"

namespace Foundation {

enum class WhereTargetBullet : int {
    not_ = 0,
    needDel = 10,
    wall = 20,
    enemyStaticElive = 30,
    enemyStaticDie = 40,
    enemyDinamicElive = 50,
    enemyDinamicDie = 60,
    objectStaticElive = 70,
    objectStaticDie = 80,
    ignor = 100,
};
const std::vector<sg::EnumName>& WhereTargetBulletNames();

struct ParamBulletFactory {
    // World positions, world units.
    sg::Vector3 posStart;
    sg::Vector3 posFinish;
    sg::Transform* parent = nullptr;  // may be empty
};

class IBulletManager;

class AbstractBullet : public KitPooled {
public:
    class Factory : public sg::MemoryPool<AbstractBullet, ParamBulletFactory> {};

    // Handed out from `p` to fly from the parameter's start to its finish.
    using KitPooled::OnSpawned;  // the pool's one-argument hook stays callable beside this one
    virtual void OnSpawned(ParamBulletFactory paramBulletFactory, sg::IDespawner& p) = 0;
    // True: the projectile accepts the hit and the target is to be told.
    virtual bool Order(WhereTargetBullet whereTargetBullet) = 0;
    // The point from which the projectile acts (world).
    virtual sg::Vector3 GetPos() = 0;
};

class ITargetBullet {
public:
    virtual ~ITargetBullet() = default;
    virtual WhereTargetBullet GetWhereTargetBullet() = 0;
    // The target was hit from `posBullet` (world).
    virtual void BulletGoal(sg::Vector3 posBullet, AbstractBullet* bullet) = 0;
};

class TargetBullet : public sg::Component, public ITargetBullet {
public:
    static constexpr std::string_view kTypeName = "TargetBullet";
    WhereTargetBullet whereTargetBullet = WhereTargetBullet::not_;
    WhereTargetBullet GetWhereTargetBullet() override { return whereTargetBullet; }
    void BulletGoal(sg::Vector3, AbstractBullet*) override {}
    void Fields(sg::FieldVisitor& v) override {
        v.Field("whereTargetBullet", whereTargetBullet, WhereTargetBulletNames());
    }
};

// A target that a hit pushes away with an impulse of SilaFly.
class TargetBullet_fly : public sg::Component, public ITargetBullet {
public:
    static constexpr std::string_view kTypeName = "TargetBullet_fly";
    WhereTargetBullet whereTargetBullet = WhereTargetBullet::not_;
    // Impulse of the push a hit gives, away from the projectile: mass times world units per second.
    float SilaFly = 10.0f;
    sg::Ref<sg::Rigidbody> _rigidbody;
    WhereTargetBullet GetWhereTargetBullet() override { return whereTargetBullet; }
    void BulletGoal(sg::Vector3 posBullet, AbstractBullet* bullet) override;
    void Fields(sg::FieldVisitor& v) override {
        v.Field("whereTargetBullet", whereTargetBullet, WhereTargetBulletNames());
        v.Field("SilaFly", SilaFly);
    }
    void Awake() override;
};

// The flight the five kinds share: steering, falling, exploding, fading to white, disposing.
class BulletFlight : public AbstractBullet, public IOnFixedUpdate, public sg::ICollisionHandler {
public:
    sg::Vector3 _posFinish;
    bool isNeedVelosity = false;
    bool isActiv = true;
    bool isProcesSetColor = false;
    sg::Ref<sg::Rigidbody> _rigidbody;
    sg::Ref<IBulletManager> bulletManager;
    sg::Ref<ISceneState> sceneState;
    sg::Ref<IFireBoomManager> fireBoomManager;

    void OnSpawned(ParamBulletFactory param, sg::IDespawner& p) override;
    void Dispose() override;
    sg::Vector3 GetPos() override { return transform()->position(); }
    // Steering, each physics step of its scene state.
    void Do() override { Steer(); }

    void Inject(sg::Injector& in) override;
    void Awake() override;
    void OnEnable() override;

protected:
    // Kinds that face their flight turn toward the target point.
    virtual bool FacesFlight() const { return false; }
    void Steer();
    virtual void EndSteering();
    void Explosion();
    // The colour kinds' answer to a hit.
    bool ColourOrder(WhereTargetBullet kind);
    void ColourFade();
    // The kind's materials, and when its fade counts as over.
    virtual void CollectMaterials() {}
    virtual bool FadeEndsWithColourTween() const { return false; }
    virtual void OnFadeEnd();
    void FadeEnd() { OnFadeEnd(); }
    void RestoreColours();

    std::vector<std::shared_ptr<sg::Material>> materialS;
    std::vector<sg::Color> defaultColorS;
    sg::Sequence fadeSequence;
};

class Bullet_granatomet : public BulletFlight {
public:
    static constexpr std::string_view kTypeName = "Bullet_granatomet";
    static constexpr float RADIUS_VZRIVA = 0.5f;
    bool Order(WhereTargetBullet kind) override;
    void OnCollisionEnter(const sg::Collision& collision) override;

protected:
    bool FacesFlight() const override { return true; }

private:
    sg::Collider* found[10] = {};
    std::vector<sg::GameObject*> targetS = std::vector<sg::GameObject*>(10);
};

class Bullet_oneMat : public BulletFlight {
public:
    static constexpr std::string_view kTypeName = "Bullet_oneMat";
    bool Order(WhereTargetBullet kind) override { return ColourOrder(kind); }
    void OnCollisionEnter(const sg::Collision& collision) override;

protected:
    void CollectMaterials() override;
    bool FadeEndsWithColourTween() const override { return true; }
};

class Bullet_moreMat : public BulletFlight {
public:
    static constexpr std::string_view kTypeName = "Bullet_moreMat";
    bool Order(WhereTargetBullet kind) override { return ColourOrder(kind); }
    void OnCollisionEnter(const sg::Collision& collision) override;

protected:
    void CollectMaterials() override;
};

class Bullet_moreMat_iskra : public Bullet_moreMat {
public:
    static constexpr std::string_view kTypeName = "Bullet_moreMat_iskra";
    std::vector<sg::Ref<sg::Renderer>> _rendererS;
    void Fields(sg::FieldVisitor& v) override { v.Field("_rendererS", _rendererS); }
    void OnSpawned(ParamBulletFactory param, sg::IDespawner& p) override;
    void Dispose() override;

protected:
    void CollectMaterials() override;
    void OnFadeEnd() override;
};

class Bullet_strela : public BulletFlight {
public:
    static constexpr std::string_view kTypeName = "Bullet_strela";
    sg::Ref<sg::Transform> pointFire;
    sg::Ref<sg::Renderer> _renderer;
    sg::Ref<sg::Transform> _mesh;
    void Fields(sg::FieldVisitor& v) override;
    void Awake() override;
    void OnSpawned(ParamBulletFactory param, sg::IDespawner& p) override;
    void Dispose() override;
    bool Order(WhereTargetBullet kind) override;
    sg::Vector3 GetPos() override;
    void OnTriggerEnter(sg::Collider& other) override;

protected:
    bool FacesFlight() const override { return true; }
    void EndSteering() override { EndSteering(false); }
    void EndSteering(bool isKinematic);
    void CollectMaterials() override;
    void OnFadeEnd() override { isProcesSetColor = false; }
};

class BulletFactory : public PoolInstaller<AbstractBullet::Factory, 100> {
public:
    static constexpr std::string_view kTypeName = "BulletFactory";
};

class IBulletManager {
public:
    virtual ~IBulletManager() = default;
    // World units per second.
    virtual float SPEED_BULLET() const = 0;
    // Height added to the aimed point at launch.
    virtual float OFFSE_UP() const = 0;
    // How far the target point sinks per physics step.
    virtual float SPEED_DOWN() const = 0;
    virtual void Shot(sg::Vector3 posStart, sg::Vector3 posFinish, sg::Transform* paret) = 0;
    virtual void BulletHitTarget(AbstractBullet* bullet, sg::GameObject* GOB_Target) = 0;
    virtual void BulletHitTargetS(AbstractBullet* bullet, std::span<sg::GameObject* const> GOB_TargetS) = 0;
    virtual void DelBullet(AbstractBullet* bullet) = 0;
};

class BulletManager : public AbstractService<IBulletManager>, public IBulletManager {
public:
    static constexpr std::string_view kTypeName = "BulletManager";
    using WhereTargetBullet = Foundation::WhereTargetBullet;
    // Flight speed, world units per second of game time.
    float speed_bullet = 10.0f;
    // Height added to the aim point at spawn, world units.
    float offset_up = 0.0f;
    // How far the aim point sinks every fixed step, world units.
    float speed_down = 0.0f;
    sg::Ref<AbstractBullet::Factory> bulletFactory;
    KitSet<AbstractBullet> ListActivBullet;

    float SPEED_BULLET() const override { return speed_bullet; }
    float OFFSE_UP() const override { return offset_up; }
    float SPEED_DOWN() const override { return speed_down; }
    void Shot(sg::Vector3 posStart, sg::Vector3 posFinish, sg::Transform* paret) override;
    void BulletHitTarget(AbstractBullet* bullet, sg::GameObject* GOB_Target) override;
    void BulletHitTargetS(AbstractBullet* bullet, std::span<sg::GameObject* const> GOB_TargetS) override;
    void DelBullet(AbstractBullet* bullet) override;

    void Fields(sg::FieldVisitor& v) override;
    void Inject(sg::Injector& in) override { in.Require(bulletFactory); }
    void Awake() override { ListActivBullet.Reserve(128); }
};

// --- the second service ---
struct ParamBullet2Factory {
    // World positions, world units.
    sg::Vector3 posStart;
    sg::Vector3 posFinish;
};

class AbstractBullet2 : public KitPooled {
public:
    class Factory : public sg::MemoryPool<AbstractBullet2, ParamBullet2Factory> {};
    // Handed out from `p` to fly from the parameter's start to its finish.
    using KitPooled::OnSpawned;  // the pool's one-argument hook stays callable beside this one
    virtual void OnSpawned(ParamBullet2Factory param, sg::IDespawner& p) = 0;
};

class IBullet2Manager {
public:
    virtual ~IBullet2Manager() = default;
    virtual float SPEED_BULLET() const = 0;
    virtual void Shot(sg::Vector3 posStart, sg::Vector3 posFinish) = 0;
    virtual void Bullet2HitTarget(AbstractBullet2* bullet) = 0;
    virtual void DelBullet2(AbstractBullet2* bullet) = 0;
};

// Moves straight to its finish point; arriving takes it out of the service's set and back to
// its pool, so that a later hit or delete of it does nothing.
class Bullet2_std : public AbstractBullet2, public IOnUpdate {
public:
    static constexpr std::string_view kTypeName = "Bullet2_std";
    sg::Vector3 _posFinish;
    bool isFly = false;
    sg::Ref<IBullet2Manager> bullet2Manager;
    sg::Ref<ISceneState> sceneState;

    void OnSpawned(ParamBullet2Factory param, sg::IDespawner& p) override;
    void Dispose() override;
    void Do(float timeDelta) override;
    void Inject(sg::Injector& in) override;
    void OnEnable() override;
};

class Bullet2Factory : public PoolInstaller<AbstractBullet2::Factory, 50> {
public:
    static constexpr std::string_view kTypeName = "Bullet2Factory";
};

class Bullet2Manager : public AbstractService<IBullet2Manager>, public IBullet2Manager {
public:
    static constexpr std::string_view kTypeName = "Bullet2Manager";
    // Flight speed, world units per second of game time.
    float speed_bullet = 30.0f;
    sg::Ref<AbstractBullet2::Factory> bullet2Factory;
    KitSet<AbstractBullet2> ListActivBullet2;

    float SPEED_BULLET() const override { return speed_bullet; }
    void Shot(sg::Vector3 posStart, sg::Vector3 posFinish) override;
    void Bullet2HitTarget(AbstractBullet2* bullet) override;
    void DelBullet2(AbstractBullet2* bullet) override;

    void Fields(sg::FieldVisitor& v) override { v.Field("speed_bullet", speed_bullet).Min(0); }
    void Inject(sg::Injector& in) override { in.Require(bullet2Factory); }
    void Awake() override { ListActivBullet2.Reserve(64); }
};

}  // namespace Foundation
