#pragma once
// How a tween reads and writes the value it animates. Internal to the tween library: game code
// uses the forms in tweens.h. A value of any tweenable type travels as four floats (TweenValue);
// an Accessor is a context pointer with a typed getter and setter reached through two thunks.
#include <cstdint>
#include <type_traits>

#include "engine/core/math.h"

namespace sg {

// The value types a tween can animate.
enum class TweenValueKind : std::uint8_t { None, Float, Vector2, Vector3, Color, Quaternion };

// A single axis (or colour channel) of a vector value, for tweens that change only one of them.
enum class TweenAxis : std::uint8_t { X = 1, Y = 2, Z = 4, W = 8, All = 15 };

namespace tween_detail {

struct TweenValue {
    float v[4] = {0, 0, 0, 0};
};

template <class T>
struct ValueTraits;
template <>
struct ValueTraits<float> {
    static constexpr TweenValueKind kind = TweenValueKind::Float;
    static TweenValue Pack(float x) { return {{x, 0, 0, 0}}; }
    static float Unpack(const TweenValue& t) { return t.v[0]; }
};
template <>
struct ValueTraits<Vector2> {
    static constexpr TweenValueKind kind = TweenValueKind::Vector2;
    static TweenValue Pack(Vector2 x) { return {{x.x, x.y, 0, 0}}; }
    static Vector2 Unpack(const TweenValue& t) { return {t.v[0], t.v[1]}; }
};
template <>
struct ValueTraits<Vector3> {
    static constexpr TweenValueKind kind = TweenValueKind::Vector3;
    static TweenValue Pack(Vector3 x) { return {{x.x, x.y, x.z, 0}}; }
    static Vector3 Unpack(const TweenValue& t) { return {t.v[0], t.v[1], t.v[2]}; }
};
template <>
struct ValueTraits<Color> {
    static constexpr TweenValueKind kind = TweenValueKind::Color;
    static TweenValue Pack(Color x) { return {{x.r, x.g, x.b, x.a}}; }
    static Color Unpack(const TweenValue& t) { return {t.v[0], t.v[1], t.v[2], t.v[3]}; }
};
template <>
struct ValueTraits<Quaternion> {
    static constexpr TweenValueKind kind = TweenValueKind::Quaternion;
    static TweenValue Pack(Quaternion x) { return {{x.x, x.y, x.z, x.w}}; }
    static Quaternion Unpack(const TweenValue& t) { return {t.v[0], t.v[1], t.v[2], t.v[3]}; }
};

template <class T>
inline constexpr bool kTweenable =
    std::is_same_v<T, float> || std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
    std::is_same_v<T, Color> || std::is_same_v<T, Quaternion>;

struct Accessor {
    void* context = nullptr;
    // The user's functions, typed again by the thunks below (unused by member-function forms).
    void (*rawGet)() = nullptr;
    void (*rawSet)() = nullptr;
    TweenValue (*get)(const Accessor&) = nullptr;
    void (*set)(const Accessor&, const TweenValue&) = nullptr;
};

// T get(void* context) / void set(void* context, T value).
template <class T>
struct ContextThunks {
    using Get = T (*)(void*);
    using Set = void (*)(void*, T);
    static TweenValue Read(const Accessor& a) {
        return ValueTraits<T>::Pack(reinterpret_cast<Get>(a.rawGet)(a.context));
    }
    static void Write(const Accessor& a, const TweenValue& v) {
        reinterpret_cast<Set>(a.rawSet)(a.context, ValueTraits<T>::Unpack(v));
    }
    static Accessor Make(void* context, Get get, Set set) {
        Accessor a;
        a.context = context;
        a.rawGet = reinterpret_cast<void (*)()>(get);
        a.rawSet = reinterpret_cast<void (*)()>(set);
        a.get = &Read;
        a.set = &Write;
        return a;
    }
};

// T get(C* target) / void set(C* target, T value).
template <class C, class T>
struct TypedThunks {
    using Get = T (*)(C*);
    using Set = void (*)(C*, T);
    static TweenValue Read(const Accessor& a) {
        return ValueTraits<T>::Pack(reinterpret_cast<Get>(a.rawGet)(static_cast<C*>(a.context)));
    }
    static void Write(const Accessor& a, const TweenValue& v) {
        reinterpret_cast<Set>(a.rawSet)(static_cast<C*>(a.context), ValueTraits<T>::Unpack(v));
    }
    static Accessor Make(C* target, Get get, Set set) {
        Accessor a;
        a.context = target;
        a.rawGet = reinterpret_cast<void (*)()>(get);
        a.rawSet = reinterpret_cast<void (*)()>(set);
        a.get = &Read;
        a.set = &Write;
        return a;
    }
};

// A plain variable: *value.
template <class T>
struct FieldThunks {
    static TweenValue Read(const Accessor& a) { return ValueTraits<T>::Pack(*static_cast<T*>(a.context)); }
    static void Write(const Accessor& a, const TweenValue& v) {
        *static_cast<T*>(a.context) = ValueTraits<T>::Unpack(v);
    }
    static Accessor Make(T* value) {
        Accessor a;
        a.context = value;
        a.get = &Read;
        a.set = &Write;
        return a;
    }
};

// Member getter and setter: (target->*Get)() and (target->*Set)(value).
template <class F>
struct MemberGetterTraits;
template <class C, class R>
struct MemberGetterTraits<R (C::*)() const> {
    using Class = C;
    using Value = std::remove_cvref_t<R>;
};
template <class C, class R>
struct MemberGetterTraits<R (C::*)()> {
    using Class = C;
    using Value = std::remove_cvref_t<R>;
};
template <class C, class R>
struct MemberGetterTraits<R (C::*)() const noexcept> {
    using Class = C;
    using Value = std::remove_cvref_t<R>;
};
template <class C, class R>
struct MemberGetterTraits<R (C::*)() noexcept> {
    using Class = C;
    using Value = std::remove_cvref_t<R>;
};
template <auto M>
struct GetterOf : MemberGetterTraits<decltype(M)> {};

template <auto Get, auto Set, class C>
struct MemberThunks {
    using Value = typename GetterOf<Get>::Value;
    static TweenValue Read(const Accessor& a) {
        return ValueTraits<Value>::Pack((static_cast<C*>(a.context)->*Get)());
    }
    static void Write(const Accessor& a, const TweenValue& v) {
        (static_cast<C*>(a.context)->*Set)(ValueTraits<Value>::Unpack(v));
    }
    static Accessor Make(C* target) {
        Accessor a;
        a.context = target;
        a.get = &Read;
        a.set = &Write;
        return a;
    }
};

}  // namespace tween_detail
}  // namespace sg
