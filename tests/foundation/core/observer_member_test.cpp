/*
 * The tests check that one object can answer several events through its own member functions, even
 * where the interfaces share the same Do. The panel asks its MemberObservers for an object that
 * stands for one member function under one interface, and that object is subscribed to the list in
 * the panel's place. Calling its Do runs the function on the panel and hands back the result where
 * the event has one.
 */
#include "foundation/core/observer_member.h"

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
// Already derives from the observer base, unlike the interfaces above. The virtual inheritance
// lets an implementer that also inherits the base virtually share a single one.
class IOnName : public virtual IObserverBase {
public:
    virtual void Do(const std::string& name) = 0;
};
// An event that answers its broadcaster.
class IOnAsk {
public:
    virtual ~IOnAsk() = default;
    virtual int Do(int question) = 0;
};

// Two events with the same Do, told apart by member functions.
class Panel {
public:
    void OnActivate() { calls.push_back("activate"); }
    void OnDeactivate() { calls.push_back("deactivate"); }
    // Returns something the void Do of its event drops.
    bool OnUpdate(float deltaTime) {
        total += deltaTime;
        return true;
    }
    void OnName(const std::string& name) const { seen = name; }
    int Answer(int q) { return q * 2; }
    int AnswerOther(int q) { return q + 1; }

    std::vector<std::string> calls;
    float total = 0;
    // Mutable because the const OnName writes to it.
    mutable std::string seen;
    MemberObservers members;

    template <auto Method, class I>
    I* Member() {
        // The lambda captures `this`, so the returned object is usable only while the panel lives
        // at the same address.
        return members.Get<Method, I>([this] { return this; });
    }
};

TEST(MemberObservers, EachEventReachesItsOwnMemberFunction) {
    ObserverList<IOnStateActivate> activate;
    ObserverList<IOnStateDeactivate> deactivate;
    ObserverList<IOnUpdate> update;
    ObserverHandleManager manager;
    Panel panel;
    manager.Observe(activate, panel.Member<&Panel::OnActivate, IOnStateActivate>());
    manager.Observe(deactivate, panel.Member<&Panel::OnDeactivate, IOnStateDeactivate>());
    manager.Observe(update, panel.Member<&Panel::OnUpdate, IOnUpdate>());

    // Broadcast in the opposite order to the subscriptions, so the log shows which list set off
    // which function.
    for (IOnStateDeactivate* o : deactivate.Enumerate()) o->Do();
    for (IOnStateActivate* o : activate.Enumerate()) o->Do();
    for (IOnUpdate* o : update.Enumerate()) o->Do(0.25f);
    for (IOnUpdate* o : update.Enumerate()) o->Do(0.5f);

    EXPECT_EQ(panel.calls, (std::vector<std::string>{"deactivate", "activate"}));
    EXPECT_FLOAT_EQ(panel.total, 0.75f);
}

TEST(MemberObservers, TheBroadcasterGetsTheMemberFunctionsResult) {
    ObserverList<IOnAsk> ask;
    ObserverHandleManager manager;
    Panel panel;
    manager.Observe(ask, panel.Member<&Panel::Answer, IOnAsk>());
    manager.Observe(ask, panel.Member<&Panel::AnswerOther, IOnAsk>());
    std::vector<int> answers;
    for (IOnAsk* o : ask.Enumerate()) answers.push_back(o->Do(20));
    // Both functions get 20: 20 * 2 = 40 and 20 + 1 = 21, in the order of subscription.
    EXPECT_EQ(answers, (std::vector<int>{40, 21}));
}

TEST(MemberObservers, OneObjectPerInterfaceAndFunctionMadeOnceAndKept) {
    Panel panel;
    IOnAsk* first = panel.Member<&Panel::Answer, IOnAsk>();
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ((panel.Member<&Panel::Answer, IOnAsk>()), first);
    EXPECT_NE(static_cast<void*>(panel.Member<&Panel::AnswerOther, IOnAsk>()), static_cast<void*>(first));
    // Three requests named two different functions, so there are two objects.
    EXPECT_EQ(panel.members.Count(), 2u);

    // Subscribed to two lists at once, ended in one: the other keeps it.
    ObserverList<IOnAsk> one, two;
    ObserverHandlePtr h1, h2;
    one.Add(h1, first);
    two.Add(h2, first);
    h1->Dispose();
    EXPECT_EQ(one.ObserverCount(), 0);
    int answer = 0;
    for (IOnAsk* o : two.Enumerate()) answer = o->Do(3);
    EXPECT_EQ(answer, 6);
}

TEST(MemberObservers, AConstMemberFunctionAndAnInterfaceThatIsAnObserverBase) {
    ObserverList<IOnName> names;
    Panel panel;
    IObserverList<>& untyped = names;
    ObserverHandlePtr handle;
    untyped.Add(handle, panel.Member<&Panel::OnName, IOnName>());
    // The literal becomes a temporary string that ends with the call, which is why OnName copies
    // it.
    for (IOnName* o : names.Enumerate()) o->Do("web");
    EXPECT_EQ(panel.seen, "web");
}

}  // namespace
}  // namespace Foundation
