#pragma once
// A member object that implements an observer interface by forwarding Do to a member function
// of its owner. Every observer interface has the single operation Do, so a class that wants two
// events whose Do have the same signature (activation and deactivation, both `Do()`) cannot
// implement both interfaces directly; it gives each event a relay instead:
//
//     class CanvasController : public AbstractBehaviour {
//         void OnActivate();
//         void OnDeactivate();
//         Relay<IOnStateActivate, &CanvasController::OnActivate> onActivate{this};
//         Relay<IOnStateDeactivate, &CanvasController::OnDeactivate> onDeactivate{this};
//     };
//     Observe(sceneState->OnStateActivate(), &onActivate);
//
// The relay's Do overrides the interface's Do, so a member function whose parameters do not
// match the interface does not compile. A relay is neither copied nor moved: it belongs to the
// owner it was made for. It is an IObserverBase (unless the interface already is one), so the
// untyped Add accepts it too.
#include <type_traits>
#include <utility>

#include "foundation/core/observer_list.h"

namespace Foundation {

namespace relay_detail {
struct NoBase {};
template <class I>
using ExtraBase = std::conditional_t<std::is_base_of_v<IObserverBase, I>, NoBase, IObserverBase>;

// The interface implemented with the parameter list of the owner's member function.
template <class I, auto Method, class O, class... A>
class RelayOf : public I, public ExtraBase<I> {
public:
    using Owner = O;
    explicit RelayOf(O* owner) : owner(owner) {}
    RelayOf(const RelayOf&) = delete;
    RelayOf& operator=(const RelayOf&) = delete;

    // Forwards the event to the owner's member function.
    void Do(A... args) override { (owner->*Method)(std::forward<A>(args)...); }

private:
    O* owner;
};

template <class I, auto Method, class M = decltype(Method)>
struct Pick;
template <class I, auto Method, class R, class O, class... A>
struct Pick<I, Method, R (O::*)(A...)> {
    using type = RelayOf<I, Method, O, A...>;
};
template <class I, auto Method, class R, class O, class... A>
struct Pick<I, Method, R (O::*)(A...) noexcept> {
    using type = RelayOf<I, Method, O, A...>;
};
template <class I, auto Method, class R, class O, class... A>
struct Pick<I, Method, R (O::*)(A...) const> {
    using type = RelayOf<I, Method, const O, A...>;
};
template <class I, auto Method, class R, class O, class... A>
struct Pick<I, Method, R (O::*)(A...) const noexcept> {
    using type = RelayOf<I, Method, const O, A...>;
};
}  // namespace relay_detail

// `Method` is a member function pointer `&Owner::Function`; the relay is built with `this` of
// the owner.
template <class I, auto Method>
class Relay final : public relay_detail::Pick<I, Method>::type {
    using Base = typename relay_detail::Pick<I, Method>::type;

public:
    using Base::Base;
};

}  // namespace Foundation
