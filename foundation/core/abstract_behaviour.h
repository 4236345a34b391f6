#pragma once
// The framework's plain component: it subscribes to observer lists when enabled, and every
// subscription it made ends when it is disabled. The engine ends them itself, right after
// OnDisable (and before OnDestroy), whether or not a subclass's OnDisable calls this base, so a
// component never leaves a pointer to itself in a list. Two ways to subscribe:
//
//     Observe(state->OnUpdate());                     // this component implements IOnUpdate
//     Observe<&Panel::OnShown>(state->OnActivate());  // a member function takes the event
//
// The second form is for events whose Do clashes with another's (observer_member.h). Neither
// allocates once the component has subscribed the same way before (a pooled object handed out
// again): handle objects and forwarding objects are kept and reused.
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/component.h"
#include "engine/di/container.h"
#include "foundation/core/observer_handle_manager.h"
#include "foundation/core/observer_list.h"
#include "foundation/core/observer_member.h"

namespace Foundation {

// What AbstractBehaviour and AbstractService share: the lazily created handle manager and the
// Observe operations.
class ObservingComponent : public sg::Component, public virtual IObserverBase {
public:
    // The handles of this component's subscriptions; created on first use.
    ObserverHandleManager& Observers() { return Subs().handles; }
    bool HasObservers() const { return subscriptions != nullptr; }

    // Subscribes this component, as an O, to `observable`; the handle stays in the manager.
    template <class O>
    void Observe(IObserverList<O>& observable) {
        Observers().Observe(observable, Self<O>());
    }
    // Subscribes the member function `Method` of this component to `observable`: it is called
    // with the parameters of the list's Do and its result returned to the broadcaster.
    template <auto Method, class O>
    void Observe(IObserverList<O>& observable) {
        Observers().Observe(observable, Member<Method, O>());
    }

    void OnEnable() override {}
    void OnDisable() override { EndSubscriptions(); }

protected:
    // Run by the engine after every OnDisable: ends every subscription of this component.
    void EndSubscriptions() override {
        if (subscriptions) subscriptions->handles.Clear();
    }

    template <class O>
    O* Self() {
        O* me = dynamic_cast<O*>(this);
        if (!me)
            throw std::logic_error(
                Path() + ": a component subscribed to a list whose interface it does not implement");
        return me;
    }
    // The object that forwards O's Do to `Method` of this component (made once, then reused).
    template <auto Method, class O>
    O* Member() {
        return Subs().members.Get<Method, O>([this] {
            auto* owner = dynamic_cast<MethodOwner<Method>*>(this);
            if (!owner)
                throw std::logic_error(Path() +
                                       ": a component subscribed a member function of a class it is not");
            return owner;
        });
    }

private:
    struct Subscriptions {
        ObserverHandleManager handles;
        MemberObservers members;
    };
    Subscriptions& Subs() {
        if (!subscriptions) subscriptions = std::make_unique<Subscriptions>();
        return *subscriptions;
    }

    std::unique_ptr<Subscriptions> subscriptions;
};

class AbstractBehaviour : public ObservingComponent {
public:
    using ObservingComponent::Observe;
    // The same, through the caller's handle variable (a free handle object in it is reused), so
    // that exactly this subscription can be ended later with Unobserve.
    template <class O>
    void Observe(ObserverHandlePtr& handle, IObserverList<O>& observable) {
        Observers().Observe(handle, observable, Self<O>());
    }
    template <auto Method, class O>
    void Observe(ObserverHandlePtr& handle, IObserverList<O>& observable) {
        Observers().Observe(handle, observable, Member<Method, O>());
    }
    // Ends that one subscription and forgets the handle; an empty handle does nothing.
    void Unobserve(const ObserverHandlePtr& handle) {
        if (!handle) return;
        Observers().Unobserve(handle);
    }
};

}  // namespace Foundation
