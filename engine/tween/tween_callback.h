#pragma once
// The callable that tweens, sequences and delayed calls run: a small value kept in place, so that
// storing and copying one never allocates. It holds a plain function, a captureless or capturing
// lambda whose captures are trivially copyable (pointers, handles, numbers, small math values) and
// fit in kCapacity bytes, or an (object, member function) pair:
//   OnComplete([this, coin] { Release(coin); })
//   OnComplete(TweenCallback::Member<&Fly::Hide>(this))   or   OnComplete<&Fly::Hide>(this)
// A member callback on an Object (a component or game object) checks its object's slot before it
// calls and does nothing once the object is destroyed.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "engine/core/object.h"

namespace sg {

class TweenCallback {
public:
    // Bytes of captures a callable may hold: a `this` pointer and a few values.
    static constexpr std::size_t kCapacity = 48;

    TweenCallback() = default;
    TweenCallback(std::nullptr_t) {}  // NOLINT: "no callback"

    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, TweenCallback> &&
                                                !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
                                                std::is_invocable_v<std::decay_t<F>&>>>
    TweenCallback(F&& f) {  // NOLINT: a lambda converts as easily as a function pointer does
        using Fn = std::decay_t<F>;
        static_assert(
            sizeof(Fn) <= kCapacity,
            "a tween callback holds at most kCapacity bytes of captures: capture a pointer to the owner "
            "and a few values");
        static_assert(alignof(Fn) <= alignof(std::max_align_t),
                      "a tween callback's captures are over-aligned");
        static_assert(std::is_trivially_copyable_v<Fn>,
                      "a tween callback is copied as plain bytes: capture pointers, handles and numbers, not "
                      "strings or containers");
        if constexpr (std::is_pointer_v<Fn>) {
            if (!f) return;
        }
        ::new (static_cast<void*>(storage)) Fn(static_cast<F&&>(f));
        call = [](void* s) { (*std::launder(static_cast<Fn*>(s)))(); };
    }

    // Calls `(target->*Method)()`. When the target is an Object, the call is skipped once the
    // object is destroyed.
    template <auto Method, class C>
    static TweenCallback Member(C* target) {
        TweenCallback cb;
        if (!target) return cb;
        struct Bound {
            C* target;
            std::uint32_t slot;
            std::uint32_t generation;
            bool checked;
        };
        Bound b{target, 0, 0, false};
        const Object* o = nullptr;
        if constexpr (std::is_base_of_v<Object, C>) {
            o = static_cast<const Object*>(target);
        } else if constexpr (std::is_polymorphic_v<C>) {
            o = dynamic_cast<const Object*>(target);
        }
        if (o) {
            b.slot = o->SlotIndex();
            b.generation = o->Generation();
            b.checked = true;
        }
        static_assert(sizeof(Bound) <= kCapacity);
        ::new (static_cast<void*>(cb.storage)) Bound(b);
        cb.call = [](void* s) {
            const Bound& bound = *std::launder(static_cast<Bound*>(s));
            if (bound.checked && !ObjectRegistry::Alive(bound.slot, bound.generation)) return;
            (bound.target->*Method)();
        };
        return cb;
    }

    explicit operator bool() const { return call != nullptr; }
    // Runs the callable (nothing when empty).
    void Invoke() {
        if (call) call(storage);
    }
    void operator()() { Invoke(); }

private:
    void (*call)(void*) = nullptr;
    alignas(std::max_align_t) unsigned char storage[kCapacity] = {};
};

static_assert(std::is_trivially_copyable_v<TweenCallback>, "callbacks are copied as plain bytes");

}  // namespace sg
