/*
 * Checks relays: small observer objects, held as fields of the receiver, that each forward one
 * event interface to one member function. The relay's address is registered in a list, and a
 * broadcast then reaches the receiver through it. Since the interface is part of the relay's type,
 * a list can tell two relays apart even when their events have the same Do.
 */
#include "foundation/core/observer_relay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/core/observer_handle_manager.h"

namespace Foundation {
namespace {

class IOnStateActivate {
public:
    virtual ~IOnStateActivate() = default;
    virtual void Do() = 0;
};
class IOnStateDeactivate {
public:
    virtual ~IOnStateDeactivate() = default;
    virtual void Do() = 0;
};
class IOnUpdate {
public:
    virtual ~IOnUpdate() = default;
    virtual void Do(float deltaTime) = 0;
};
class IOnName : public virtual IObserverBase {
public:
    virtual void Do(const std::string& name) = 0;
};

// Two events with the same Do signature, told apart by relays.
class Panel {
public:
    void OnActivate() { calls.push_back("activate"); }
    void OnDeactivate() { calls.push_back("deactivate"); }
    void OnUpdate(float deltaTime) { total += deltaTime; }
    void OnName(const std::string& name) const { seen = name; }

    std::vector<std::string> calls;
    float total = 0;
    mutable std::string seen;

    // Each relay is bound to this panel when it is constructed, and lists store the relay's
    // address. The panel therefore has to stay alive and in place while it is subscribed.
    Relay<IOnStateActivate, &Panel::OnActivate> onActivate{this};
    Relay<IOnStateDeactivate, &Panel::OnDeactivate> onDeactivate{this};
    Relay<IOnUpdate, &Panel::OnUpdate> onUpdate{this};
    Relay<IOnName, &Panel::OnName> onName{this};
};

TEST(Relay, EachRelayForwardsItsEventToItsOwnMember) {
    ObserverList<IOnStateActivate> activate;
    ObserverList<IOnStateDeactivate> deactivate;
    ObserverList<IOnUpdate> update;
    ObserverHandleManager manager;
    Panel panel;
    manager.Observe(activate, &panel.onActivate);
    manager.Observe(deactivate, &panel.onDeactivate);
    manager.Observe(update, &panel.onUpdate);

    // The reverse of the subscription order, so a relay forwarding to the wrong function would
    // show up in calls.
    for (IOnStateDeactivate* o : deactivate.Enumerate()) o->Do();
    for (IOnStateActivate* o : activate.Enumerate()) o->Do();
    for (IOnUpdate* o : update.Enumerate()) o->Do(0.25f);
    for (IOnUpdate* o : update.Enumerate()) o->Do(0.5f);

    EXPECT_EQ(panel.calls, (std::vector<std::string>{"deactivate", "activate"}));
    EXPECT_FLOAT_EQ(panel.total, 0.75f);
}

TEST(Relay, IsAcceptedByTheUntypedAddOfItsListOnly) {
    ObserverList<IOnStateActivate> activate;
    ObserverList<IOnName> names;
    Panel panel;
    IObserverList<>& untypedActivate = activate;
    ObserverHandlePtr handle;
    // The signature of Do would fit, but the interface does not, so the relay is skipped and the
    // handle stays null for the next Add to fill.
    untypedActivate.Add(handle, &panel.onDeactivate);  // implements the other interface
    EXPECT_EQ(handle, nullptr);
    untypedActivate.Add(handle, &panel.onActivate);
    EXPECT_EQ(activate.ObserverCount(), 1);

    // An interface that is itself an observer base; a const member is enough to receive it.
    IObserverList<>& untypedNames = names;
    ObserverHandlePtr nameHandle;
    untypedNames.Add(nameHandle, &panel.onName);
    for (IOnName* o : names.Enumerate()) o->Do("web");
    EXPECT_EQ(panel.seen, "web");
}

}  // namespace
}  // namespace Foundation
