#pragma once
// Effects: small visual objects shown at a world position and returned to their pool when done.
// The kit's pooled-factory pattern in full: the pooled component (AbstractEffect), its factory
// class (AbstractEffect::Factory), the installer (EffectFactory) and the service (EffectManager).
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/di/pool.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/renderer.h"
#include "engine/tween/sequence.h"
#include "foundation/core/abstract_behaviour.h"
#include "foundation/core/abstract_service.h"
#include "foundation/kit/kit_pooled.h"

namespace Foundation {

enum class TypeEffect : int { DropWater = 10, Toxic = 11 };

class AbstractEffect : public KitPooled {
public:
    class Factory : public sg::MemoryPool<AbstractEffect> {};
    static void RegisterNamed(sg::NamedCalls& calls) { calls.Method<&AbstractEffect::Hide>("Hide"); }

    // Places the effect at `pos` (world) and starts it.
    virtual void Show(sg::Vector3 pos);
    // Gives the effect back to its pool (nothing while pooled).
    virtual void Hide();
    // As Hide: what the showing started ends before the effect goes back.
    void Dispose() override { Hide(); }
};

// Hides itself 10 s (game time) after Show.
class Effect_std : public AbstractEffect {
public:
    static constexpr std::string_view kTypeName = "Effect_std";
    void Show(sg::Vector3 pos) override;
};

// Stays until its caller hides it.
class Effect_balloon : public AbstractEffect {
public:
    static constexpr std::string_view kTypeName = "Effect_balloon";
};

// Rises to world y = 10 in 2 s, then hides.
class Effect_balloonUp : public AbstractEffect {
public:
    static constexpr std::string_view kTypeName = "Effect_balloonUp";
    // The first renderer in its object or children, found at creation.
    sg::Ref<sg::Renderer> _renderer;
    void Awake() override;
    void Show(sg::Vector3 pos) override;
    void Hide() override;
    void SetMat(std::shared_ptr<sg::Material> material);
};

// Flies 200 units along world -z in 5 s, linearly, and hides when it arrives.
class Effect_Pulj : public AbstractEffect {
public:
    static constexpr std::string_view kTypeName = "Effect_Pulj";
    void Show(sg::Vector3 pos) override;
};

// Plays its particles at a scale and hides 3 s (real time) later.
class Effect_magic : public AbstractEffect {
public:
    static constexpr std::string_view kTypeName = "Effect_magic";
    sg::Ref<sg::ParticleSystem> _particleSystem;
    void Awake() override;
    void Go_NewScale(float scale);
};

// Grows to a scale in 1 s, then spins about the vertical axis a quarter turn every `speedTwist`
// seconds until its owner hides it.
class Effect_CanEat : public AbstractEffect {
public:
    static constexpr std::string_view kTypeName = "Effect_CanEat";
    // Seconds of game time per quarter turn.
    float speedTwist = 0.7f;
    sg::Sequence mySequence;
    void Fields(sg::FieldVisitor& v) override { v.Field("speedTwist", speedTwist).Min(0); }
    void Go_NewScale(float scale);
    void Hide() override;
};

// One authored entry of EffectFactory: a type, its template and its pool size.
struct EffectSablon {
    TypeEffect typeEffect = TypeEffect::DropWater;
    sg::Ref<sg::GameObject> sablon;
    int poolSize = 10;
    void Fields(sg::FieldVisitor& v);
};

// Binds one AbstractEffect::Factory per entry, under the id of the entry's type name
// ("DropWater", "Toxic"), each filled at creation with `poolSize` copies under this object.
class EffectFactory : public sg::Component, public sg::IInstaller {
public:
    static constexpr std::string_view kTypeName = "EffectFactory";
    std::vector<EffectSablon> effectSablonS;

    void Fields(sg::FieldVisitor& v) override { v.Field("effectSablonS", effectSablonS); }
    void InstallBindings(sg::DiContainer& container) override;
    void Awake() override;

private:
    sg::DiContainer* installedIn = nullptr;
    std::vector<std::unique_ptr<AbstractEffect::Factory>> factories;
};

std::string_view TypeEffectName(TypeEffect type);

class IEffectManager {
public:
    virtual ~IEffectManager() = default;
    // The effect shown at `pos`, or nullptr for a type other than DropWater and Toxic (or one the
    // scene offers no pool for).
    virtual AbstractEffect* Show(TypeEffect typeEffect, sg::Vector3 pos) = 0;
};

class EffectManager : public AbstractService<IEffectManager>, public IEffectManager {
public:
    static constexpr std::string_view kTypeName = "EffectManager";
    // Injected when the scene offers the type.
    sg::Ref<AbstractEffect::Factory> DropWater_Factory;
    sg::Ref<AbstractEffect::Factory> Toxic_Factory;

    AbstractEffect* Show(TypeEffect typeEffect, sg::Vector3 pos) override;
    void Inject(sg::Injector& in) override;
};

}  // namespace Foundation
