#pragma once
// The framework's plain component: it subscribes to observer lists when enabled, and every
// subscription it made ends when it is disabled (the base disable handler clears its handle
// manager; a subclass that overrides OnDisable ends its subscriptions only if it calls this one).
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/component.h"
#include "engine/di/container.h"
#include "foundation/core/observer_handle_manager.h"
#include "foundation/core/observer_list.h"

namespace Foundation {

// What AbstractBehaviour and AbstractService share: the lazily created handle manager and the
// Observe operations.
class ObservingComponent : public sg::Component, public virtual IObserverBase {
public:
    // The handles of this component's subscriptions; created on first use.
    ObserverHandleManager& Observers() {
        if (!observers) observers = std::make_unique<ObserverHandleManager>();
        return *observers;
    }
    bool HasObservers() const { return observers != nullptr; }

    // Subscribes this component, as an O, to `observable`; the handle stays in the manager.
    template <class O>
    void Observe(IObserverList<O>& observable) {
        Observers().Observe(observable, Self<O>());
    }
    // Subscribes another observer object of this component (a Relay member) to `observable`.
    template <class O>
    void Observe(IObserverList<O>& observable, std::type_identity_t<O>* observer) {
        Observers().Observe(observable, observer);
    }

    void OnEnable() override {}
    void OnDisable() override {
        if (observers) observers->Clear();
    }

protected:
    template <class O>
    O* Self() {
        O* me = dynamic_cast<O*>(this);
        if (!me)
            throw std::logic_error(
                Path() + ": a component subscribed to a list whose interface it does not implement");
        return me;
    }

private:
    std::unique_ptr<ObserverHandleManager> observers;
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
    template <class O>
    void Observe(ObserverHandlePtr& handle, IObserverList<O>& observable, std::type_identity_t<O>* observer) {
        Observers().Observe(handle, observable, observer);
    }
    // Ends that one subscription and forgets the handle; an empty handle does nothing.
    void Unobserve(const ObserverHandlePtr& handle) {
        if (!handle) return;
        Observers().Unobserve(handle);
    }
};

}  // namespace Foundation
