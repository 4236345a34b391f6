#pragma once
// The tweening library as game code uses it. Each function makes a tween that starts at once and
// returns its handle; the manager is found from the target's engine (a component or a game
// object), or given as an engine where there is no target. Durations are seconds (units per
// second with SetSpeedBased); positions world or local units; angles degrees.
//
//   Tweens::Move(transform, {0, 10, 0}, 2.0f).SetEase(Ease::Linear).OnComplete<&Fly::Hide>(this);
//   Tweens::LocalMoveY(transform, 2.0f, 4.0f).SetRelative();
//   Tweens::To(this, &nowSpeed, maxSpeed, 0.5f);                       // a float member of `this`
//   Tweens::To<&RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition>(rect, {0, 0}, 1.0f)
//       .From(Vector2{0, 100});
//   Tweens::DelayedCall(this, 0.1f, [this] { ShowHints(); }, true);    // real time
//   Sequence s = Tweens::CreateSequence(this);
//
// A tween stops silently (no callback) once its target is destroyed. Tweens of values reached
// through a getter and a setter take the target whose lifetime guards them and a context that the
// getter and setter receive (usually the same object).
#include <type_traits>

#include "engine/core/transform.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"

namespace sg {
namespace Tweens {

template <class T>
using Getter = T (*)(void* context);
template <class T>
using Setter = void (*)(void* context, T value);

// The manager of the target's engine; the target must be a component or a game object.
TweenManager& ManagerOf(const Object* target);
inline TweenManager& Manager(Engine& engine) {
    return TweenManager::Of(engine);
}

// --- transforms ---
// World position.
Tween Move(Transform* transform, Vector3 end, float duration);
Tween MoveX(Transform* transform, float endX, float duration);
Tween MoveY(Transform* transform, float endY, float duration);
Tween MoveZ(Transform* transform, float endZ, float duration);
// Local position.
Tween LocalMove(Transform* transform, Vector3 end, float duration);
Tween LocalMoveX(Transform* transform, float endX, float duration);
Tween LocalMoveY(Transform* transform, float endY, float duration);
Tween LocalMoveZ(Transform* transform, float endZ, float duration);
// Local scale.
Tween Scale(Transform* transform, Vector3 end, float duration);
Tween Scale(Transform* transform, float end, float duration);
Tween ScaleX(Transform* transform, float endX, float duration);
Tween ScaleY(Transform* transform, float endY, float duration);
Tween ScaleZ(Transform* transform, float endZ, float duration);
// World / local rotation to Euler angles (degrees), or to a rotation (the shortest way).
Tween Rotate(Transform* transform, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Transform* transform, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween Rotate(Transform* transform, Quaternion end, float duration);
Tween LocalRotate(Transform* transform, Quaternion end, float duration);
// Shakes of the local position (units), local rotation (degrees) and local scale around their
// values at the start. `strength` per axis ((0, s, 0) shakes vertically only); `vibrato`:
// oscillations per second; `randomness`: 0..180 degrees of variation of each swing; `fadeOut`:
// the swings shrink to nothing. Every shake ends at its start value. Shakes play with
// Ease::Linear unless SetEase is called.
Tween ShakePosition(Transform* transform, float duration, Vector3 strength, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true);
Tween ShakePosition(Transform* transform, float duration, float strength = 1, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true);
Tween ShakeRotation(Transform* transform, float duration, Vector3 strength, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true);
Tween ShakeScale(Transform* transform, float duration, Vector3 strength, int vibrato = 10,
                 float randomness = 90, bool fadeOut = true);
Tween ShakeScale(Transform* transform, float duration, float strength = 1, int vibrato = 10,
                 float randomness = 90, bool fadeOut = true);

// --- any value: float, Vector2, Vector3, Color, Quaternion ---
// Through plain functions of a context pointer; `target` guards the lifetime and gives the engine.
template <class T>
Tween To(Object* target, void* context, std::type_identity_t<Getter<T>> get,
         std::type_identity_t<Setter<T>> set, T end, float duration) {
    static_assert(tween_detail::kTweenable<T>,
                  "tweenable values: float, Vector2, Vector3, Color, Quaternion");
    tween_detail::ValueTweenDesc desc;
    desc.target = target;
    desc.accessor = tween_detail::ContextThunks<T>::Make(context, get, set);
    desc.kind = tween_detail::ValueTraits<T>::kind;
    desc.end = tween_detail::ValueTraits<T>::Pack(end);
    desc.duration = duration;
    return ManagerOf(target).CreateTween(desc);
}
// The same without a lifetime target: the caller keeps the context alive (or kills the tween).
template <class T>
Tween To(Engine& engine, void* context, std::type_identity_t<Getter<T>> get,
         std::type_identity_t<Setter<T>> set, T end, float duration) {
    static_assert(tween_detail::kTweenable<T>,
                  "tweenable values: float, Vector2, Vector3, Color, Quaternion");
    tween_detail::ValueTweenDesc desc;
    desc.accessor = tween_detail::ContextThunks<T>::Make(context, get, set);
    desc.kind = tween_detail::ValueTraits<T>::kind;
    desc.end = tween_detail::ValueTraits<T>::Pack(end);
    desc.duration = duration;
    return TweenManager::Of(engine).CreateTween(desc);
}
// Through functions of the target itself (captureless lambdas convert):
//   Tweens::To(group, [](CanvasGroup* g) { return g->alpha; }, [](CanvasGroup* g, float a) { g->alpha = a;
//   }, 1.0f, 0.5f)
template <class C, class T>
Tween To(C* target, std::type_identity_t<T (*)(C*)> get, std::type_identity_t<void (*)(C*, T)> set, T end,
         float duration) {
    static_assert(std::is_base_of_v<Object, C>, "the target is a component or a game object");
    static_assert(tween_detail::kTweenable<T>,
                  "tweenable values: float, Vector2, Vector3, Color, Quaternion");
    tween_detail::ValueTweenDesc desc;
    desc.target = target;
    desc.accessor = tween_detail::TypedThunks<C, T>::Make(target, get, set);
    desc.kind = tween_detail::ValueTraits<T>::kind;
    desc.end = tween_detail::ValueTraits<T>::Pack(end);
    desc.duration = duration;
    return ManagerOf(target).CreateTween(desc);
}
// Through a getter and a setter member of the target: To<&Image::color, &Image::SetColor>(image, c, 1.0f).
template <auto Get, auto Set, class C>
Tween To(C* target, typename tween_detail::GetterOf<Get>::Value end, float duration) {
    using T = typename tween_detail::GetterOf<Get>::Value;
    static_assert(std::is_base_of_v<Object, C>, "the target is a component or a game object");
    static_assert(tween_detail::kTweenable<T>,
                  "tweenable values: float, Vector2, Vector3, Color, Quaternion");
    tween_detail::ValueTweenDesc desc;
    desc.target = target;
    desc.accessor = tween_detail::MemberThunks<Get, Set, C>::Make(target);
    desc.kind = tween_detail::ValueTraits<T>::kind;
    desc.end = tween_detail::ValueTraits<T>::Pack(end);
    desc.duration = duration;
    return ManagerOf(target).CreateTween(desc);
}
// A variable that lives as long as `target` (usually a member of it): To(this, &nowSpeed, 2.5f, 0.5f).
template <class T>
Tween To(Object* target, T* value, std::type_identity_t<T> end, float duration) {
    static_assert(tween_detail::kTweenable<T>,
                  "tweenable values: float, Vector2, Vector3, Color, Quaternion");
    tween_detail::ValueTweenDesc desc;
    desc.target = target;
    desc.accessor = tween_detail::FieldThunks<T>::Make(value);
    desc.kind = tween_detail::ValueTraits<T>::kind;
    desc.end = tween_detail::ValueTraits<T>::Pack(end);
    desc.duration = duration;
    return ManagerOf(target).CreateTween(desc);
}

// --- the alpha of a colour (the other channels are left alone) ---
Tween Fade(Object* target, void* context, Getter<Color> get, Setter<Color> set, float endAlpha,
           float duration);
template <class C>
Tween Fade(C* target, std::type_identity_t<Color (*)(C*)> get, std::type_identity_t<void (*)(C*, Color)> set,
           float endAlpha, float duration) {
    static_assert(std::is_base_of_v<Object, C>, "the target is a component or a game object");
    tween_detail::ValueTweenDesc desc;
    desc.target = target;
    desc.accessor = tween_detail::TypedThunks<C, Color>::Make(target, get, set);
    desc.kind = TweenValueKind::Color;
    desc.end = tween_detail::ValueTraits<Color>::Pack({0, 0, 0, endAlpha});
    desc.axisMask = static_cast<std::uint8_t>(TweenAxis::W);
    desc.duration = duration;
    return ManagerOf(target).CreateTween(desc);
}
template <auto Get, auto Set, class C>
Tween Fade(C* target, float endAlpha, float duration) {
    static_assert(std::is_base_of_v<Object, C>, "the target is a component or a game object");
    static_assert(std::is_same_v<typename tween_detail::GetterOf<Get>::Value, Color>, "Fade tweens a Color");
    tween_detail::ValueTweenDesc desc;
    desc.target = target;
    desc.accessor = tween_detail::MemberThunks<Get, Set, C>::Make(target);
    desc.kind = TweenValueKind::Color;
    desc.end = tween_detail::ValueTraits<Color>::Pack({0, 0, 0, endAlpha});
    desc.axisMask = static_cast<std::uint8_t>(TweenAxis::W);
    desc.duration = duration;
    return ManagerOf(target).CreateTween(desc);
}

// --- shakes of any Vector3 value (see ShakePosition) ---
Tween Shake(Object* target, void* context, Getter<Vector3> get, Setter<Vector3> set, float duration,
            Vector3 strength, int vibrato = 10, float randomness = 90, bool fadeOut = true);
Tween Shake(Object* target, Vector3* value, float duration, Vector3 strength, int vibrato = 10,
            float randomness = 90, bool fadeOut = true);
template <class C>
Tween Shake(C* target, std::type_identity_t<Vector3 (*)(C*)> get,
            std::type_identity_t<void (*)(C*, Vector3)> set, float duration, Vector3 strength,
            int vibrato = 10, float randomness = 90, bool fadeOut = true) {
    static_assert(std::is_base_of_v<Object, C>, "the target is a component or a game object");
    tween_detail::ShakeDesc desc;
    desc.target = target;
    desc.accessor = tween_detail::TypedThunks<C, Vector3>::Make(target, get, set);
    desc.duration = duration;
    desc.strength = strength;
    desc.vibrato = vibrato;
    desc.randomness = randomness;
    desc.fadeOut = fadeOut;
    return ManagerOf(target).CreateShake(desc);
}

// --- delayed calls, sequences, control ---
// Calls `callback` after `delay` seconds of game time, or of real time with ignoreTimeScale. A
// delay of 0 calls it in the tween update of the current frame. With an owner, the call is
// dropped silently if the owner is destroyed first.
Tween DelayedCall(Object* owner, float delay, TweenCallback callback, bool ignoreTimeScale = false);
Tween DelayedCall(Engine& engine, float delay, TweenCallback callback, bool ignoreTimeScale = false);
template <auto Method, class C>
Tween DelayedCall(C* owner, float delay, bool ignoreTimeScale = false) {
    return DelayedCall(owner, delay, TweenCallback::Member<Method>(owner), ignoreTimeScale);
}

// A new, empty sequence; with an owner it stops silently when the owner is destroyed.
Sequence CreateSequence(Object* owner);
Sequence CreateSequence(Engine& engine);

// Kills every tween of `target` and every sequence it owns (complete: jump to the end and fire
// OnComplete first). Returns how many were killed; 0 for nullptr or an object with none.
int Kill(Object* target, bool complete = false);
bool IsTweening(Object* target);

}  // namespace Tweens
}  // namespace sg
