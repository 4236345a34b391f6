/*
 * Checks how components subscribe to a service's observer lists and how those subscriptions end,
 * along with delayed calls and reparenting at wake-up. A service with three lists is injected into
 * listener components, which subscribe to all three when they are enabled. The tests then disable,
 * enable or destroy a listener, and either count the observers left in the lists or broadcast to
 * see who is still called. The fixture creates the service before any listener, because the
 * listeners require it on injection.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "foundation/core/abstract_behaviour.h"
#include "foundation/core/abstract_service.h"
#include "foundation/core/behaviour_extentions.h"
#include "foundation/core/reparent_on_awake.h"

namespace {

using namespace Foundation;

struct IOnPing {
    virtual ~IOnPing() = default;
    virtual void Do() = 0;
};

class IPinger {
public:
    virtual ~IPinger() = default;
    virtual ObserverList<IOnPing>& A() = 0;
    virtual ObserverList<IOnPing>& B() = 0;
    virtual ObserverList<IOnPing>& C() = 0;
};

// Deriving from AbstractService<IPinger> is what binds the object under IPinger, so a Ref<IPinger>
// finds it without any registration in the tests.
class Pinger : public AbstractService<IPinger>, public IPinger {
public:
    ObserverList<IOnPing>& A() override { return a; }
    ObserverList<IOnPing>& B() override { return b; }
    ObserverList<IOnPing>& C() override { return c; }
    // Public, so that the tests can count observers on the lists directly.
    ObserverList<IOnPing> a, b, c;
};

// The well-behaved subscriber: it calls the base in OnEnable and takes all three lists through the
// one Do.
class Listener : public AbstractBehaviour, public IOnPing {
public:
    sg::Ref<IPinger> pinger;
    int calls = 0;
    // When set, this listener is disabled in the middle of the broadcast that calls Do.
    Listener* disableOnCall = nullptr;
    // Handle of the subscription to C alone, so that a test can end that one and leave the others.
    ObserverHandlePtr kept;
    void Inject(sg::Injector& in) override { in.Require(pinger); }
    void OnEnable() override {
        AbstractBehaviour::OnEnable();
        Observe<IOnPing>(pinger->A());
        Observe<IOnPing>(pinger->B());
        Observe<IOnPing>(kept, pinger->C());
    }
    void Do() override {
        ++calls;
        if (disableOnCall) disableOnCall->SetEnabled(false);
    }
};

// Overrides OnDisable without calling the base, and takes two events whose Do clash through
// member functions.
class Forgetful : public AbstractBehaviour, public IOnPing {
public:
    sg::Ref<IPinger> pinger;
    int pings = 0, bs = 0, cs = 0, disables = 0;
    ObserverHandlePtr kept;
    void Inject(sg::Injector& in) override { in.Require(pinger); }
    void OnEnable() override {
        // The base OnEnable is not called here either, and subscribing has to work all the same.
        Observe<IOnPing>(pinger->A());
        // All three lists carry the same interface, so a single Do could not tell them apart.
        // Binding a member function gives B and C counters of their own.
        Observe<&Forgetful::OnB>(pinger->B());
        Observe<&Forgetful::OnC>(kept, pinger->C());
    }
    void OnDisable() override { ++disables; }
    void Do() override { ++pings; }
    void OnB() { ++bs; }
    void OnC() { ++cs; }
};

class ServicesTest : public ::testing::Test {
protected:
    // The scene is created from the engine, so the engine member must stay declared before it:
    // members are initialised in the order of their declaration.
    ServicesTest() : scene(engine.CreateScene("s")) {
        pinger = scene.CreateGameObject("pinger")->AddComponent<Pinger>();
    }
    Listener* AddListener(const char* name) { return scene.CreateGameObject(name)->AddComponent<Listener>(); }
    // Broadcasts the way a service does, over what Enumerate returns and not over the live list.
    static void Ping(ObserverList<IOnPing>& list) {
        for (IOnPing* o : list.Enumerate()) o->Do();
    }
    sg::Engine engine;
    sg::Scene& scene;
    Pinger* pinger;
};

TEST_F(ServicesTest, ServiceBindsItselfUnderItsType) {
    auto* l = AddListener("l");
    // The cast turns the pointer into the IPinger part of the object, so that both sides have the
    // same type and address.
    EXPECT_EQ(l->pinger.get(), static_cast<IPinger*>(pinger));
}

// The three lists are checked one by one after the component is enabled again, since a sum of 3
// would also accept a double subscription in one list and none in another.
TEST_F(ServicesTest, DisableEndsEverySubscriptionAndEnableSubscribesOnceAgain) {
    auto* l = AddListener("l");
    EXPECT_EQ(pinger->a.ObserverCount() + pinger->b.ObserverCount() + pinger->c.ObserverCount(), 3);
    l->SetEnabled(false);
    EXPECT_EQ(pinger->a.ObserverCount() + pinger->b.ObserverCount() + pinger->c.ObserverCount(), 0);
    l->SetEnabled(true);
    EXPECT_EQ(pinger->a.ObserverCount(), 1);
    EXPECT_EQ(pinger->b.ObserverCount(), 1);
    EXPECT_EQ(pinger->c.ObserverCount(), 1);
}

// Goes through four ways of ending a component whose OnDisable never reaches the base. The cleanup
// must not depend on that call, or the lists would keep pointers to a dead object.
TEST_F(ServicesTest, SubscriptionsEndAfterDisableEvenWhenTheSubclassSkipsTheBase) {
    struct Way {
        const char* name;
        // True when the object is gone after end, so the test must not read it any more and only
        // looks at the lists.
        bool destroys;
        void (*end)(sg::Engine&, Forgetful*);
    };
    const Way ways[] = {
        {"component disabled", false, [](sg::Engine&, Forgetful* f) { f->SetEnabled(false); }},
        {"object deactivated", false, [](sg::Engine&, Forgetful* f) { f->gameObject()->SetActive(false); }},
        {"component destroyed", true,
         [](sg::Engine& e, Forgetful* f) {
             e.Destroy(f);
             // Destroy takes effect with the tick, so the lists are checked after it.
             e.Tick(0.02f);
         }},
        {"object destroyed", true,
         [](sg::Engine& e, Forgetful* f) {
             e.Destroy(f->gameObject());
             e.Tick(0.02f);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        auto* f = scene.CreateGameObject("forgetful")->AddComponent<Forgetful>();
        ASSERT_EQ(pinger->a.ObserverCount() + pinger->b.ObserverCount() + pinger->c.ObserverCount(), 3);
        Ping(pinger->b);
        EXPECT_EQ(f->bs, 1);
        if (!way.destroys) {
            way.end(engine, f);
            EXPECT_EQ(f->disables, 1);
            Ping(pinger->a);
            Ping(pinger->b);
            Ping(pinger->c);
            // The single call is the ping of B made before the disable, so the sum stays at 1 if
            // none of the three later broadcasts arrives.
            EXPECT_EQ(f->pings + f->bs + f->cs, 1) << "a broadcast after the disable does not reach it";
            EXPECT_EQ(f->kept->List, nullptr);
            // Clears the object away so that the next round starts with empty lists and can again
            // expect exactly 3.
            engine.Destroy(f->gameObject());
            engine.Tick(0.02f);
        } else {
            way.end(engine, f);
        }
        EXPECT_EQ(pinger->a.ObserverCount() + pinger->b.ObserverCount() + pinger->c.ObserverCount(), 0)
            << "no pointer to it is left in any list";
    }
}

// After three rounds of disable and enable, each list must hold one entry and not four. One ping
// of B and two of C then give exactly 1 and 2 calls.
TEST_F(ServicesTest, MemberFunctionSubscriptionsComeBackOnceWithTheComponent) {
    auto* f = scene.CreateGameObject("f")->AddComponent<Forgetful>();
    for (int round = 0; round < 3; ++round) {
        f->SetEnabled(false);
        f->SetEnabled(true);
    }
    EXPECT_EQ(pinger->b.ObserverCount(), 1);
    EXPECT_EQ(pinger->c.ObserverCount(), 1);
    Ping(pinger->b);
    Ping(pinger->c);
    Ping(pinger->c);
    EXPECT_EQ(f->bs, 1);
    EXPECT_EQ(f->cs, 2);
    f->Unobserve(f->kept);
    Ping(pinger->c);
    EXPECT_EQ(f->cs, 2) << "the kept handle ends exactly that subscription";
    EXPECT_EQ(pinger->b.ObserverCount(), 1);
}

// A component that never subscribes must also pass through a disable without creating the object
// that tracks subscriptions.
TEST_F(ServicesTest, DisabledBeforeSubscribingCreatesNoManager) {
    struct Quiet : AbstractBehaviour {};
    auto* q = scene.CreateGameObject("q")->AddComponent<Quiet>();
    q->SetEnabled(false);
    EXPECT_FALSE(q->HasObservers());
}

// Ending a subscription must be harmless when there is nothing to end, and must not hit another
// listener on the same list. A default handle leaves the count at 2, the first real call brings it
// to 1, and repeating it changes nothing.
TEST_F(ServicesTest, UnobserveOfAnEndedHandleRemovesNothing) {
    auto* l = AddListener("l");
    ObserverHandlePtr old = l->kept;
    l->SetEnabled(false);
    l->SetEnabled(true);  // the free handle object in the field is reused
    auto* other = AddListener("other");
    ASSERT_EQ(pinger->c.ObserverCount(), 2);
    other->Unobserve(ObserverHandlePtr());
    EXPECT_EQ(pinger->c.ObserverCount(), 2);
    l->Unobserve(l->kept);
    EXPECT_EQ(pinger->c.ObserverCount(), 1);
    l->Unobserve(l->kept);
    EXPECT_EQ(pinger->c.ObserverCount(), 1) << "a second Unobserve removes nothing";
}

TEST_F(ServicesTest, ComponentDisabledDuringABroadcastIsStillCalledInIt) {
    auto* first = AddListener("first");
    auto* second = AddListener("second");
    first->disableOnCall = second;
    Ping(pinger->a);
    EXPECT_EQ(second->calls, 1) << "the walk runs over a snapshot";
    Ping(pinger->a);
    EXPECT_EQ(second->calls, 1) << "and it is gone from the next one";
}

TEST_F(ServicesTest, CallWithDelayWaitsGameTimeAndDiesWithItsObject) {
    auto* go = scene.CreateGameObject("timer");
    auto* host = go->AddComponent<Listener>();
    int fired = 0;
    BehaviourExtentions::CallWithDelay(
        *host, [&] { ++fired; }, 1.0f);
    engine.SetTimeScale(0);
    engine.Run(100, 0.02f);
    EXPECT_EQ(fired, 0) << "a stopped clock holds the call";
    engine.SetTimeScale(1);
    engine.Run(51, 0.02f);
    EXPECT_EQ(fired, 1);
    BehaviourExtentions::CallWithDelay(
        *host, [&] { ++fired; }, 0.5f);
    go->SetActive(false);
    // The object is active again before the clock runs, so the 1.2 seconds that follow would fire
    // the 0.5 second call if it had only been paused.
    go->SetActive(true);
    engine.Run(60, 0.02f);
    EXPECT_EQ(fired, 1) << "deactivation ended the routine";
}

// The parent stands at (5, 0, 0) and the object at (1, 1, 0). Keeping the transform leaves the
// world position as it is, while not keeping it reuses (1, 1, 0) as the local position, which
// gives (6, 1, 0) in the world.
TEST_F(ServicesTest, ReparentOnAwakeKeepsWorldOrLocal) {
    auto* parent = scene.CreateGameObject("parent")->transform();
    parent->SetPosition({5, 0, 0});
    for (bool keep : {true, false}) {
        sg::Engine::Construction batch(engine);
        auto* go = scene.CreateGameObject(keep ? "keep" : "local");
        go->transform()->SetPosition({1, 1, 0});
        auto* r = go->AddComponent<ReparentOnAwake>();
        // Both fields are set before the batch finishes, because the component uses them when it
        // wakes up.
        r->NewParent = parent;
        r->KeepTransform = keep;
        batch.Finish();
        EXPECT_EQ(go->transform()->parent(), parent);
        EXPECT_EQ(go->transform()->position(), keep ? sg::Vector3(1, 1, 0) : sg::Vector3(6, 1, 0));
    }
}

}  // namespace
