#pragma once
// Member-function observers: an object that implements an observer interface by calling a
// member function of its owner. Every observer interface has the single operation Do, so a
// class cannot implement two events whose Do have the same parameters (activation and
// deactivation, both `Do()`); it takes each such event with a member function instead:
//
//     class Panel : public AbstractBehaviour {
//         void OnEnable() override {
//             Observe<&Panel::OnShown>(state->OnActivate());
//             Observe<&Panel::OnHidden>(state->OnDeactivate());
//         }
//         void OnShown();
//         void OnHidden();
//     };
//
// The member function must be callable with the parameters of the interface's Do and return
// what Do returns (anything, when Do returns void); otherwise the call does not compile.
//
// A component keeps one forwarding object per (interface, member function) pair in a
// MemberObservers store, made at its first subscription and reused by every later one, so
// subscribing again after a disable allocates nothing. The objects live as long as the store
// (as long as the component), which also covers a broadcast still walking a snapshot that holds
// one after the subscription ended.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/core/observer_list.h"

namespace Foundation {

namespace member_observer_detail {

template <class M>
struct Owner;
template <class R, class C, class... P>
struct Owner<R (C::*)(P...)> {
    using type = C;
};
template <class R, class C, class... P>
struct Owner<R (C::*)(P...) noexcept> {
    using type = C;
};
template <class R, class C, class... P>
struct Owner<R (C::*)(P...) const> {
    using type = const C;
};
template <class R, class C, class... P>
struct Owner<R (C::*)(P...) const noexcept> {
    using type = const C;
};

}  // namespace member_observer_detail

// The class whose member function `Method` is (const for a const member function).
template <auto Method>
using MethodOwner = typename member_observer_detail::Owner<decltype(Method)>::type;

// Common base of the forwarding objects, so that a store can own them without knowing them.
class MemberObserverBase {
public:
    virtual ~MemberObserverBase() = default;
};

// Implements I by forwarding Do to `Method` of the owner. Made by MemberObservers.
template <class I, auto Method, class DoSignature = decltype(&I::Do)>
class MemberObserver;

template <class I, auto Method, class R, class C, class... A>
class MemberObserver<I, Method, R (C::*)(A...)> final : public I, public MemberObserverBase {
public:
    using Owner = MethodOwner<Method>;
    static_assert(std::is_invocable_v<decltype(Method), Owner&, A...>,
                  "the member function cannot be called with the parameters of the interface's Do");
    static_assert(std::is_void_v<R> ||
                      std::is_convertible_v<std::invoke_result_t<decltype(Method), Owner&, A...>, R>,
                  "the member function does not return what the interface's Do returns");

    explicit MemberObserver(Owner* owner) : owner(owner) {}
    MemberObserver(const MemberObserver&) = delete;
    MemberObserver& operator=(const MemberObserver&) = delete;

    R Do(A... args) override {
        if constexpr (std::is_void_v<R>)
            std::invoke(Method, *owner, std::forward<A>(args)...);
        else
            return std::invoke(Method, *owner, std::forward<A>(args)...);
    }

    // Tells the instantiations apart inside a store.
    static constexpr char kKey = 0;

private:
    Owner* owner;
};

// The forwarding objects of one owner, one per (interface, member function) pair.
class MemberObservers {
public:
    // The object that forwards I's Do to `Method` of the owner; made on first use, then the
    // same. `owner()` gives the owner (called only to make the object); it must be the same
    // object for every call on one store.
    template <auto Method, class I, class OwnerFn>
    I* Get(OwnerFn&& owner) {
        using Adapter = MemberObserver<I, Method>;
        const void* key = &Adapter::kKey;
        for (const Entry& e : entries)
            if (e.key == key) return static_cast<Adapter*>(e.object.get());
        auto made = std::make_unique<Adapter>(owner());
        Adapter* result = made.get();
        entries.push_back(Entry{key, std::move(made)});
        return result;
    }
    std::size_t Count() const { return entries.size(); }

private:
    struct Entry {
        const void* key;
        std::unique_ptr<MemberObserverBase> object;
    };
    std::vector<Entry> entries;
};

}  // namespace Foundation
