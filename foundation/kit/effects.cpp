/*
 * Shows pooled effects and brings them back to their pools through Hide, whether a timer, a
 * finished move or the owner calls it. EffectFactory first binds one pool per authored entry, then
 * fills the pools in Awake; EffectManager picks a pool by type, spawns a copy and calls its Show.
 * For Effect_magic and Effect_CanEat that only places the copy, and the caller starts the rest
 * with Go_NewScale.
 */
#include "foundation/kit/effects.h"

#include <string>

#include "engine/core/engine_error.h"
#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"

namespace Foundation {

void AbstractEffect::Show(sg::Vector3 pos) {
    transform()->SetPosition(pos);
}

void AbstractEffect::Hide() {
    // A timer and the owner may both hide the same use; the second call finds no pool and does
    // nothing.
    if (!pool) return;
    // What this use started ends with it: a hide, move or growth still pending would act on the
    // copy's next use.
    CancelInvoke();
    sg::Tweens::Kill(transform());
    sg::Tweens::Kill(this);
    KitPooled::Dispose();
}

void Effect_std::Show(sg::Vector3 pos) {
    AbstractEffect::Show(pos);
    Invoke("Hide", 10.0f);
}

void Effect_balloonUp::Awake() {
    _renderer.Reset(gameObject()->GetComponentInChildren<sg::Renderer>(true));
}

void Effect_balloonUp::Show(sg::Vector3 pos) {
    AbstractEffect::Show(pos);
    // The target is an absolute height: from y = 4 it climbs 6 units, from y = 12 it sinks 2. The
    // hide delay below equals the move's duration, so changing one means changing the other.
    sg::Tweens::MoveY(transform(), 10.0f, 2.0f);
    Invoke("Hide", 2.0f);
}

void Effect_balloonUp::Hide() {
    sg::Tweens::Kill(transform());
    AbstractEffect::Hide();
}

void Effect_balloonUp::SetMat(std::shared_ptr<sg::Material> material) {
    if (_renderer) _renderer->SetMaterial(std::move(material));
}

void Effect_Pulj::Show(sg::Vector3 pos) {
    AbstractEffect::Show(pos);
    // From (1, 2, 50) it ends at (1, 2, -150), a steady 40 units per second. Completion triggers
    // the hide, so no separate timer is needed.
    sg::Tweens::Move(transform(), pos + sg::Vector3(0, 0, -200), 5.0f)
        .SetEase(sg::Ease::Linear)
        .OnComplete<&AbstractEffect::Hide>(static_cast<AbstractEffect*>(this));
}

void Effect_magic::Awake() {
    _particleSystem.Reset(gameObject()->GetComponent<sg::ParticleSystem>());
}

void Effect_magic::Go_NewScale(float scale) {
    transform()->SetLocalScale({scale, scale, scale});
    if (_particleSystem) _particleSystem->Play();
    // Hiding is armed here and not in Show, so an effect that is only shown stays until someone
    // hides it.
    sg::Tweens::DelayedCall<&AbstractEffect::Hide>(static_cast<AbstractEffect*>(this), 3.0f, true);
}

void Effect_CanEat::Go_NewScale(float scale) {
    // A repeated call must end the earlier endless spin, or two sequences would turn the same
    // transform.
    mySequence.Kill();
    transform()->SetLocalEulerAngles({0, 0, 0});
    sg::Tweens::Scale(transform(), scale, 1.0f).From(0.0f);
    // After the growth, quarter turns to 90, 180, 270 and 360 (= 0) degrees, without end.
    mySequence = sg::Tweens::CreateSequence(this);
    for (float angle : {90.0f, 180.0f, 270.0f, 360.0f})
        mySequence.Append(sg::Tweens::LocalRotate(transform(), sg::Vector3(0, angle, 0), speedTwist,
                                                  sg::RotateMode::FastBeyond360)
                              .SetEase(sg::Ease::Linear));
    // The 1 s delay holds the spin until the growth is done. At the default speedTwist a full turn
    // takes 4 * 0.7 = 2.8 s, and the restart is seamless because 360 degrees is the same pose as
    // 0.
    mySequence.SetLoops(-1).SetDelay(1.0f);
}

void Effect_CanEat::Hide() {
    mySequence.Kill();
    AbstractEffect::Hide();
}

void EffectSablon::Fields(sg::FieldVisitor& v) {
    v.Field("typeEffect", typeEffect, {{"DropWater", 10}, {"Toxic", 11}});
    v.Field("sablon", sablon);
    v.Field("poolSize", poolSize).Range(0, 1000);  // made whole at start: bounded like the element pools
}

std::string_view TypeEffectName(TypeEffect type) {
    switch (type) {
        case TypeEffect::DropWater:
            return "DropWater";
        case TypeEffect::Toxic:
            return "Toxic";
    }
    // Reached when authored data holds a number outside the enum; InstallBindings turns the empty
    // name into an error. The names must match the ids in EffectManager::Inject.
    return {};
}

void EffectFactory::InstallBindings(sg::DiContainer& container) {
    installedIn = &container;
    factories.clear();
    for (const EffectSablon& s : effectSablonS) {
        const std::string_view id = TypeEffectName(s.typeEffect);
        if (id.empty())
            throw sg::EngineError("EffectFactory on " + Path() + ": an entry has the unknown type " +
                                  std::to_string(static_cast<int>(s.typeEffect)));
        // Entry i of `factories` belongs to entry i of effectSablonS, which Awake relies on. The
        // unique_ptr keeps each factory's address fixed while the vector grows, since the
        // container is given a raw pointer.
        factories.push_back(std::make_unique<AbstractEffect::Factory>());
        container.BindOwned<AbstractEffect::Factory>(factories.back().get(), *this, id);
    }
}

void EffectFactory::Awake() {
    for (std::size_t i = 0; i < factories.size(); ++i) {
        const EffectSablon& s = effectSablonS[i];
        if (!s.sablon)
            throw sg::EngineError("EffectFactory on " + Path() + ": effectSablonS/" + std::to_string(i) +
                                  " has no sablon");
        // Needs the container saved by InstallBindings, which therefore has to run first.
        factories[i]->Init(*installedIn, *s.sablon, s.poolSize, transform());
    }
}

void EffectManager::Inject(sg::Injector& in) {
    in.Optional(DropWater_Factory, "DropWater");
    in.Optional(Toxic_Factory, "Toxic");
}

AbstractEffect* EffectManager::Show(TypeEffect typeEffect, sg::Vector3 pos) {
    AbstractEffect::Factory* factory = nullptr;
    if (typeEffect == TypeEffect::Toxic)
        factory = Toxic_Factory.get();
    else if (typeEffect == TypeEffect::DropWater)
        factory = DropWater_Factory.get();
    if (!factory) return nullptr;
    AbstractEffect* effect = factory->Spawn();
    effect->Show(pos);
    return effect;
}

}  // namespace Foundation
