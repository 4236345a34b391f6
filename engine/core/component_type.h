#pragma once
// What the engine knows about a component's C++ type, kept once per type (never per instance):
// which per-frame hooks the class overrides, so that the frame walks only the components that
// asked for a call; and the methods and routines the class makes callable by name (Invoke,
// InvokeRepeating, StartCoroutine by name).
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/routine.h"

namespace sg {

class Component;

// Per-frame hooks of Component, as bits of ComponentType::hooks.
enum FrameHook : std::uint8_t {
    kFixedUpdateHook = 1,
    kUpdateHook = 2,
    kLateUpdateHook = 4,
    kEveryFrameHook = 7,
};

class NamedCalls;

class ComponentType {
public:
    struct NamedMethod {
        std::string name;
        void (*call)(Component*);
    };
    struct NamedRoutine {
        std::string name;
        Routine (*make)(Component*);
    };

    std::type_index type;
    // FrameHook bits of the hooks the class (or a base below Component) overrides.
    std::uint8_t hooks = kEveryFrameHook;
    // Filled once, when the type is first seen; never changes afterwards, so entries may be
    // pointed at.
    std::vector<NamedMethod> methods;
    std::vector<NamedRoutine> routines;

    const NamedMethod* FindMethod(std::string_view name) const;
    const NamedRoutine* FindRoutine(std::string_view name) const;

    // The entry of T, made on first use.
    template <class T>
    static const ComponentType& Of();
    // The entry of a type whose Of has run (adding a component, registering it) or, for a type
    // never seen, a shared entry with every hook and no names.
    static const ComponentType& Find(std::type_index type);

    explicit ComponentType(std::type_index t) : type(t) {}

    // Whether a component of exactly this type is also a `key`'s type, as far as it has been
    // asked: 1 yes, 0 no, -1 not known (never asked, or the table is full). The answers are kept
    // in a fixed table, so that asking never allocates; the shared entry of unseen types keeps
    // none (its components are of different types).
    int KnownKind(const void* key) const {
        for (std::uint8_t i = 0; i < kindCount; ++i)
            if (kindKeys[i] == key) return kindAnswers[i] ? 1 : 0;
        return -1;
    }
    void RememberKind(const void* key, bool is) const {
        if (kindCount == kKinds || type == std::type_index(typeid(void))) return;
        kindKeys[kindCount] = key;
        kindAnswers[kindCount] = is;
        ++kindCount;
    }

private:
    static constexpr std::uint8_t kKinds = 48;
    mutable const void* kindKeys[kKinds] = {};
    mutable bool kindAnswers[kKinds] = {};
    mutable std::uint8_t kindCount = 0;

    static const ComponentType& Remember(ComponentType& entry);
    template <class T>
    static ComponentType Make();
};

// The table a component class fills with what it makes callable by name, in a static function
// of the class that the engine calls once per type:
//
//   static void RegisterNamed(sg::NamedCalls& calls) {
//       Base::RegisterNamed(calls);  // only when a base class has names of its own
//       calls.Method<&FlyingObjectManager::SpawningFlyingObjects>("SpawningFlyingObjects");
//       calls.Routine<&TutorialManager::WaitForSwipe>("WaitForSwipe");
//   }
//
// A method takes no arguments and returns nothing; a routine takes none and returns Routine.
class NamedCalls {
public:
    explicit NamedCalls(ComponentType& t) : entry(t) {}

    template <auto M>
    NamedCalls& Method(std::string name) {
        entry.methods.push_back({std::move(name), [](Component* c) { (static_cast<OwnerOf<M>*>(c)->*M)(); }});
        return *this;
    }
    template <auto M>
    NamedCalls& Routine(std::string name) {
        entry.routines.push_back({std::move(name), [](Component* c) -> sg::Routine {
                                      return (static_cast<OwnerOf<M>*>(c)->*M)();
                                  }});
        return *this;
    }

private:
    template <auto M>
    struct MemberOwner;
    template <class C, class R, R (C::*M)()>
    struct MemberOwner<M> {
        using type = C;
    };
    template <auto M>
    using OwnerOf = typename MemberOwner<M>::type;

    ComponentType& entry;
};

template <class T>
ComponentType ComponentType::Make() {
    ComponentType t{std::type_index(typeid(T))};
    t.hooks = 0;
    if constexpr (requires { &T::FixedUpdate; }) {
        if (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) t.hooks |= kFixedUpdateHook;
    } else {
        t.hooks |= kFixedUpdateHook;
    }
    if constexpr (requires { &T::Update; }) {
        if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) t.hooks |= kUpdateHook;
    } else {
        t.hooks |= kUpdateHook;
    }
    if constexpr (requires { &T::LateUpdate; }) {
        if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) t.hooks |= kLateUpdateHook;
    } else {
        t.hooks |= kLateUpdateHook;
    }
    if constexpr (requires(NamedCalls & calls) { T::RegisterNamed(calls); }) {
        NamedCalls calls(t);
        T::RegisterNamed(calls);
    }
    return t;
}

template <class T>
const ComponentType& ComponentType::Of() {
    static ComponentType made = Make<T>();
    static const ComponentType& entry = Remember(made);
    return entry;
}

}  // namespace sg
