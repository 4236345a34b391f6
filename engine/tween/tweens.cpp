/*
 * Turns calls on transforms, colours, vectors and callbacks into tweens, shakes, delayed calls and
 * sequences. A call that animates a value fills a descriptor with the target, an accessor that
 * reads and writes the value, the end value or shake settings and the duration, then hands it to
 * the tween manager of the target's engine, which returns the handle. No state is kept here; what
 * plays lives in the manager. Creating something for a null target throws, while killing or
 * querying a null target is harmless.
 */
#include "engine/tween/tweens.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace sg {
namespace Tweens {
namespace {

using tween_detail::TypedThunks;
using tween_detail::ValueTraits;
using tween_detail::ValueTweenDesc;

// Plain functions are needed here because TypedThunks stores a getter and a setter as untyped
// function pointers and casts them back to T (*)(C*) and void (*)(C*, T) before calling. Each pair
// must therefore keep exactly these signatures, and both halves must use the same space: a world
// getter with a local setter would make a child jump under a moved parent.
Vector3 GetPosition(Transform* t) {
    return t->position();
}
void SetPosition(Transform* t, Vector3 v) {
    t->SetPosition(v);
}
Vector3 GetLocalPosition(Transform* t) {
    return t->localPosition();
}
void SetLocalPosition(Transform* t, Vector3 v) {
    t->SetLocalPosition(v);
}
Vector3 GetLocalScale(Transform* t) {
    return t->localScale();
}
void SetLocalScale(Transform* t, Vector3 v) {
    t->SetLocalScale(v);
}
Quaternion GetRotation(Transform* t) {
    return t->rotation();
}
void SetRotation(Transform* t, Quaternion q) {
    t->SetRotation(q);
}
Quaternion GetLocalRotation(Transform* t) {
    return t->localRotation();
}
void SetLocalRotation(Transform* t, Quaternion q) {
    t->SetLocalRotation(q);
}
// Euler angles as a Vector3, so that a rotation can go through the Vector3 shake path. Only
// ShakeRotation uses this pair; rotation tweens read and write quaternions.
Vector3 GetLocalEuler(Transform* t) {
    return t->localEulerAngles();
}
void SetLocalEuler(Transform* t, Vector3 e) {
    t->SetLocalEulerAngles(e);
}

// Runs ahead of ManagerOf in the transform helpers, so a null transform is reported with the name
// of the function called, for example "Tweens::MoveX: the transform is null", instead of
// ManagerOf's general message.
Transform* Checked(Transform* transform, const char* what) {
    if (!transform) throw EngineError(std::string("Tweens::") + what + ": the transform is null");
    return transform;
}

// Common path of the move and scale tweens. The transform is both the object read and written and
// the target whose destruction stops the tween.
Tween Vector(Transform* t, const char* what, Vector3 (*get)(Transform*), void (*set)(Transform*, Vector3),
             Vector3 end, float duration, TweenAxis axis = TweenAxis::All) {
    Checked(t, what);
    ValueTweenDesc desc;
    desc.target = t;
    desc.accessor = TypedThunks<Transform, Vector3>::Make(t, get, set);
    desc.kind = TweenValueKind::Vector3;
    desc.end = ValueTraits<Vector3>::Pack(end);
    // The mask has one bit per component: X is 1, Y is 2, Z is 4, and All is 15. MoveY to 5
    // arrives with end {0, 5, 0} and mask 2, so the zeros are fillers and not destinations for x
    // and z.
    desc.axisMask = static_cast<std::uint8_t>(axis);
    desc.duration = duration;
    return ManagerOf(t).CreateTween(desc);
}

// Common path of the four rotation tweens. Only one of euler and q is used, chosen by isEuler;
// callers pass {} for the other.
Tween Rotation(Transform* t, const char* what, bool local, Vector3 euler, Quaternion q, bool isEuler,
               float duration, RotateMode mode) {
    Checked(t, what);
    ValueTweenDesc desc;
    desc.target = t;
    desc.accessor = local ? TypedThunks<Transform, Quaternion>::Make(t, &GetLocalRotation, &SetLocalRotation)
                          : TypedThunks<Transform, Quaternion>::Make(t, &GetRotation, &SetRotation);
    desc.kind = TweenValueKind::Quaternion;
    // The kind is Quaternion in both cases because the accessor deals in quaternions, but the four
    // floats of the end differ: Euler (0, 90, 0) is packed as {0, 90, 0, 0} in degrees, the
    // identity rotation as {0, 0, 0, 1}. eulerEnd must be set to match, or degrees would be taken
    // for quaternion components.
    desc.end = isEuler ? ValueTraits<Vector3>::Pack(euler) : ValueTraits<Quaternion>::Pack(q);
    desc.eulerEnd = isEuler;
    desc.rotateMode = mode;
    desc.duration = duration;
    return ManagerOf(t).CreateTween(desc);
}

// Common path of the transform shakes. It sets no end value and no axis mask; a single axis is
// shaken by leaving the other strengths at zero, as in (0, 0.2, 0).
Tween TransformShake(Transform* t, const char* what, Vector3 (*get)(Transform*),
                     void (*set)(Transform*, Vector3), float duration, Vector3 strength, int vibrato,
                     float randomness, bool fadeOut) {
    Checked(t, what);
    tween_detail::ShakeDesc desc;
    desc.target = t;
    desc.accessor = TypedThunks<Transform, Vector3>::Make(t, get, set);
    desc.duration = duration;
    desc.strength = strength;
    desc.vibrato = vibrato;
    desc.randomness = randomness;
    desc.fadeOut = fadeOut;
    return ManagerOf(t).CreateShake(desc);
}

}  // namespace

// The dynamic casts read the object's runtime type, so the target must still be alive when this is
// called; a pointer to a destroyed object is not detected.
TweenManager& ManagerOf(const Object* target) {
    if (!target) throw EngineError("Tweens: a tween's target is null (use the form that takes the engine)");
    if (auto* c = dynamic_cast<const Component*>(target)) return TweenManager::Of(c->engine());
    if (auto* g = dynamic_cast<const GameObject*>(target)) return TweenManager::Of(g->engine());
    throw EngineError(
        "Tweens: a tween's target must be a component or a game object (or use the form that takes "
        "the engine)");
}

Tween Move(Transform* t, Vector3 end, float duration) {
    return Vector(t, "Move", &GetPosition, &SetPosition, end, duration);
}
Tween MoveX(Transform* t, float x, float duration) {
    return Vector(t, "MoveX", &GetPosition, &SetPosition, {x, 0, 0}, duration, TweenAxis::X);
}
Tween MoveY(Transform* t, float y, float duration) {
    return Vector(t, "MoveY", &GetPosition, &SetPosition, {0, y, 0}, duration, TweenAxis::Y);
}
Tween MoveZ(Transform* t, float z, float duration) {
    return Vector(t, "MoveZ", &GetPosition, &SetPosition, {0, 0, z}, duration, TweenAxis::Z);
}
Tween LocalMove(Transform* t, Vector3 end, float duration) {
    return Vector(t, "LocalMove", &GetLocalPosition, &SetLocalPosition, end, duration);
}
Tween LocalMoveX(Transform* t, float x, float duration) {
    return Vector(t, "LocalMoveX", &GetLocalPosition, &SetLocalPosition, {x, 0, 0}, duration, TweenAxis::X);
}
Tween LocalMoveY(Transform* t, float y, float duration) {
    return Vector(t, "LocalMoveY", &GetLocalPosition, &SetLocalPosition, {0, y, 0}, duration, TweenAxis::Y);
}
Tween LocalMoveZ(Transform* t, float z, float duration) {
    return Vector(t, "LocalMoveZ", &GetLocalPosition, &SetLocalPosition, {0, 0, z}, duration, TweenAxis::Z);
}
Tween Scale(Transform* t, Vector3 end, float duration) {
    return Vector(t, "Scale", &GetLocalScale, &SetLocalScale, end, duration);
}
// Uniform scale: 2 becomes the end (2, 2, 2) with all axes animated, so a transform that was
// stretched unevenly ends up even.
Tween Scale(Transform* t, float end, float duration) {
    return Vector(t, "Scale", &GetLocalScale, &SetLocalScale, {end, end, end}, duration);
}
Tween ScaleX(Transform* t, float x, float duration) {
    return Vector(t, "ScaleX", &GetLocalScale, &SetLocalScale, {x, 0, 0}, duration, TweenAxis::X);
}
Tween ScaleY(Transform* t, float y, float duration) {
    return Vector(t, "ScaleY", &GetLocalScale, &SetLocalScale, {0, y, 0}, duration, TweenAxis::Y);
}
Tween ScaleZ(Transform* t, float z, float duration) {
    return Vector(t, "ScaleZ", &GetLocalScale, &SetLocalScale, {0, 0, z}, duration, TweenAxis::Z);
}
Tween Rotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode) {
    return Rotation(t, "Rotate", false, endEuler, {}, true, duration, mode);
}
Tween LocalRotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode) {
    return Rotation(t, "LocalRotate", true, endEuler, {}, true, duration, mode);
}
// A quaternion end has no turn direction or count to choose, so the mode is fixed to Fast.
Tween Rotate(Transform* t, Quaternion end, float duration) {
    return Rotation(t, "Rotate", false, {}, end, false, duration, RotateMode::Fast);
}
Tween LocalRotate(Transform* t, Quaternion end, float duration) {
    return Rotation(t, "LocalRotate", true, {}, end, false, duration, RotateMode::Fast);
}

Tween ShakePosition(Transform* t, float duration, Vector3 strength, int vibrato, float randomness,
                    bool fadeOut) {
    return TransformShake(t, "ShakePosition", &GetLocalPosition, &SetLocalPosition, duration, strength,
                          vibrato, randomness, fadeOut);
}
// The explicit Vector3 selects the per-axis overload; a strength of 0.5 becomes (0.5, 0.5, 0.5).
Tween ShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness,
                    bool fadeOut) {
    return ShakePosition(t, duration, Vector3(strength, strength, strength), vibrato, randomness, fadeOut);
}
Tween ShakeRotation(Transform* t, float duration, Vector3 strength, int vibrato, float randomness,
                    bool fadeOut) {
    return TransformShake(t, "ShakeRotation", &GetLocalEuler, &SetLocalEuler, duration, strength, vibrato,
                          randomness, fadeOut);
}
Tween ShakeScale(Transform* t, float duration, Vector3 strength, int vibrato, float randomness,
                 bool fadeOut) {
    return TransformShake(t, "ShakeScale", &GetLocalScale, &SetLocalScale, duration, strength, vibrato,
                          randomness, fadeOut);
}
Tween ShakeScale(Transform* t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    return ShakeScale(t, duration, Vector3(strength, strength, strength), vibrato, randomness, fadeOut);
}

// Only target is watched for destruction. The context is handed to get and set as it is, so it
// must stay valid for as long as the target does or until the tween is killed.
Tween Fade(Object* target, void* context, Getter<Color> get, Setter<Color> set, float endAlpha,
           float duration) {
    ValueTweenDesc desc;
    desc.target = target;
    desc.accessor = tween_detail::ContextThunks<Color>::Make(context, get, set);
    desc.kind = TweenValueKind::Color;
    // Alpha is the fourth component of a packed Color, which is the one TweenAxis::W (8) selects.
    // Fading to 0.25 packs {0, 0, 0, 0.25}; without the mask the colour would also go to black.
    desc.end = ValueTraits<Color>::Pack({0, 0, 0, endAlpha});
    desc.axisMask = static_cast<std::uint8_t>(TweenAxis::W);
    desc.duration = duration;
    return ManagerOf(target).CreateTween(desc);
}

Tween Shake(Object* target, void* context, Getter<Vector3> get, Setter<Vector3> set, float duration,
            Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    tween_detail::ShakeDesc desc;
    desc.target = target;
    desc.accessor = tween_detail::ContextThunks<Vector3>::Make(context, get, set);
    desc.duration = duration;
    desc.strength = strength;
    desc.vibrato = vibrato;
    desc.randomness = randomness;
    desc.fadeOut = fadeOut;
    return ManagerOf(target).CreateShake(desc);
}

// The accessor dereferences value directly on each read and write, so the variable must live at
// least as long as target, typically as a member of it. Null is refused here because nothing later
// in this function would look at the pointer.
Tween Shake(Object* target, Vector3* value, float duration, Vector3 strength, int vibrato, float randomness,
            bool fadeOut) {
    if (!value) throw EngineError("Tweens::Shake: the value is null");
    tween_detail::ShakeDesc desc;
    desc.target = target;
    desc.accessor = tween_detail::FieldThunks<Vector3>::Make(value);
    desc.duration = duration;
    desc.strength = strength;
    desc.vibrato = vibrato;
    desc.randomness = randomness;
    desc.fadeOut = fadeOut;
    return ManagerOf(target).CreateShake(desc);
}

// The owner is used twice: to find the engine, and as the object whose destruction drops the call.
// A null owner throws rather than giving an unguarded call.
Tween DelayedCall(Object* owner, float delay, TweenCallback callback, bool ignoreTimeScale) {
    return ManagerOf(owner).DelayedCall(delay, callback, ignoreTimeScale, owner);
}
// No owner is passed on, so whatever the callback refers to must outlive the delay unless the
// returned tween is killed first.
Tween DelayedCall(Engine& engine, float delay, TweenCallback callback, bool ignoreTimeScale) {
    return TweenManager::Of(engine).DelayedCall(delay, callback, ignoreTimeScale);
}

Sequence CreateSequence(Object* owner) {
    return ManagerOf(owner).CreateSequence(owner);
}
Sequence CreateSequence(Engine& engine) {
    return TweenManager::Of(engine).CreateSequence();
}

// Null returns early because ManagerOf would throw on it, which lets clean-up code call this
// without a check. A non-null target that is neither a component nor a game object still throws.
int Kill(Object* target, bool complete) {
    if (!target) return 0;
    return ManagerOf(target).Kill(target, complete);
}
// The null test must stay on the left: && then skips ManagerOf, and null gives false instead of an
// exception.
bool IsTweening(Object* target) {
    return target && ManagerOf(target).IsTweening(target);
}

}  // namespace Tweens
}  // namespace sg
