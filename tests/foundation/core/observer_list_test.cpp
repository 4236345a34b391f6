/*
 * The tests pin down how a list of observers behaves while it is walked, changed and destroyed,
 * and how a manager ends many registrations together. An observer is registered through a shared
 * handle that carries its list and its index there; disposing the handle takes the observer out
 * and leaves the handle free for another registration. Recorders write their names into one shared
 * log, so the outcome of a broadcast is an ordered list of names. The manager tests reuse the same
 * fixture and spread their subscriptions over several lists.
 */
#include "foundation/core/observer_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/core/observer_handle_manager.h"

namespace Foundation {
namespace {

class IOnPing {
public:
    virtual ~IOnPing() = default;
    virtual void Do(int value) = 0;
};

// Has the same Do as IOnPing but no relation to it, so its implementers can be told apart only by
// type.
class IOnOther {
public:
    virtual ~IOnOther() = default;
    virtual void Do(int value) = 0;
};

// Writes its name into a shared log when called, then runs its optional action.
class Recorder : public IOnPing, public IObserverBase {
public:
    // The log is borrowed, not owned. It may be null as long as Do is not called.
    Recorder(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
    void Do(int) override {
        // The name goes in before the action runs, so an observer that throws still shows up in
        // the log.
        log->push_back(name);
        if (action) action();
    }
    std::string name;
    std::vector<std::string>* log;
    std::function<void()> action;
};

// An observer base object that is not an IOnPing.
class Stranger : public IOnOther, public IObserverBase {
public:
    void Do(int) override {}
};

class ObserverListTest : public ::testing::Test {
protected:
    // If an observer throws, nothing is returned, but the names logged so far stay in `log`, where
    // the failure test reads them.
    std::vector<std::string> Broadcast() {
        log.clear();
        for (IOnPing* o : list.Enumerate()) o->Do(0);
        return log;
    }
    // Each handle must name its own place and its own list. After a removal this holds only if the
    // handle of the item moved into the gap had its Index rewritten.
    void ExpectInvariant() {
        for (std::size_t i = 0; i < list.Items().size(); ++i) {
            EXPECT_EQ(list.Items()[i].handle->Index, static_cast<int>(i));
            EXPECT_EQ(list.Items()[i].handle->List, &list);
        }
    }

    std::vector<std::string> log;
    ObserverList<IOnPing> list;
    Recorder a{"A", &log}, b{"B", &log}, c{"C", &log}, d{"D", &log};
    // Null until the first Add, which makes the handle object and stores it here.
    ObserverHandlePtr ha, hb, hc, hd;
};

using Names = std::vector<std::string>;

TEST_F(ObserverListTest, EmptyListCallsNothing) {
    EXPECT_EQ(list.ObserverCount(), 0);
    EXPECT_EQ(Broadcast(), Names{});
}

TEST_F(ObserverListTest, RemovalMovesTheLastItemIntoTheFreedPlace) {
    list.Add(ha, &a);
    list.Add(hb, &b);
    list.Add(hc, &c);
    EXPECT_EQ(Broadcast(), (Names{"A", "B", "C"}));
    // C, the last item, takes place 1. The result looks the same as a removal that keeps the
    // order; the next one tells them apart.
    hb->Dispose();
    EXPECT_EQ(hb->List, nullptr);
    EXPECT_EQ(Broadcast(), (Names{"A", "C"}));
    list.Add(hd, &d);
    EXPECT_EQ(Broadcast(), (Names{"A", "C", "D"}));
    ExpectInvariant();

    // [A, C, D] loses place 0 and D moves there from the end, giving [D, C].
    ha->Dispose();
    EXPECT_EQ(Broadcast(), (Names{"D", "C"}));
    EXPECT_EQ(list.ObserverCount(), 2);
    ExpectInvariant();
}

TEST_F(ObserverListTest, RemovingTheFirstOfThreeCallsLastThenSecond) {
    list.Add(ha, &a);
    list.Add(hb, &b);
    list.Add(hc, &c);
    ha->Dispose();
    EXPECT_EQ(Broadcast(), (Names{"C", "B"}));
    ExpectInvariant();
}

TEST_F(ObserverListTest, ObserverRemovingItselfIsCalledOnceThenNoMore) {
    list.Add(ha, &a);
    list.Add(hb, &b);
    list.Add(hc, &c);
    // B leaves while it is being called. C moves from place 2 to place 1 under the walk, which
    // still reaches it because it goes over a copy.
    b.action = [&] { hb->Dispose(); };
    EXPECT_EQ(Broadcast(), (Names{"A", "B", "C"}));
    EXPECT_EQ(Broadcast(), (Names{"A", "C"}));
}

TEST_F(ObserverListTest, ObserverRemovedBeforeItWasReachedIsStillCalledInThatBroadcast) {
    list.Add(ha, &a);
    list.Add(hb, &b);
    list.Add(hc, &c);
    a.action = [&] { hc->Dispose(); };
    EXPECT_EQ(Broadcast(), (Names{"A", "B", "C"}));
    a.action = nullptr;
    EXPECT_EQ(Broadcast(), (Names{"A", "B"}));
}

// The removal moves the last observer into the freed middle place during the walk: only the
// snapshot keeps B in this broadcast and D from being reached twice or early.
TEST_F(ObserverListTest, ObserverRemovedFromTheMiddleBeforeItsTurnIsCalledInThatBroadcastOnly) {
    list.Add(ha, &a);
    list.Add(hb, &b);
    list.Add(hc, &c);
    list.Add(hd, &d);
    a.action = [&] {
        a.action = nullptr;
        hb->Dispose();
    };
    EXPECT_EQ(Broadcast(), (Names{"A", "B", "C", "D"}));
    EXPECT_EQ(Broadcast(), (Names{"A", "D", "C"}));
}

TEST_F(ObserverListTest, ObserverAddedDuringBroadcastIsFirstCalledInTheNext) {
    list.Add(ha, &a);
    list.Add(hb, &b);
    a.action = [&] {
        list.Add(hd, &d);
        a.action = nullptr;
    };
    // The snapshot [A, B] was taken before A ran, so D waits although it is already in the list.
    EXPECT_EQ(Broadcast(), (Names{"A", "B"}));
    EXPECT_EQ(Broadcast(), (Names{"A", "B", "D"}));
}

TEST_F(ObserverListTest, DoubledObserverIsCalledOncePerRegistration) {
    // One handle holds one list and one index, so a second registration of the same observer needs
    // a handle of its own.
    ObserverHandlePtr second;
    list.Add(ha, &a);
    list.Add(second, &a);
    EXPECT_NE(ha, second);
    EXPECT_EQ(Broadcast(), (Names{"A", "A"}));
    second->Dispose();
    EXPECT_EQ(Broadcast(), (Names{"A"}));
}

TEST_F(ObserverListTest, DisposingTwiceDoesNothingMore) {
    list.Add(ha, &a);
    list.Add(hb, &b);
    ha->Dispose();
    // B has moved into place 0, which A held. A second Dispose that still went by the old index
    // would remove B.
    ha->Dispose();
    EXPECT_EQ(list.ObserverCount(), 1);
    EXPECT_EQ(Broadcast(), (Names{"B"}));
}

TEST_F(ObserverListTest, FreeHandleIsReusedByTheSameOrAnotherList) {
    list.Add(ha, &a);
    ObserverHandle* object = ha.get();
    ha->Dispose();
    ObserverList<IOnPing> other;
    // The handle is free, so Add keeps the object and fills in its List and Index again instead of
    // making a new one.
    other.Add(ha, &a);
    EXPECT_EQ(ha.get(), object);
    EXPECT_EQ(ha->List, &other);
    EXPECT_EQ(ha->Index, 0);
    EXPECT_EQ(list.ObserverCount(), 0);
}

TEST_F(ObserverListTest, MisuseIsAnError) {
    list.Add(ha, &a);
    ObserverList<IOnPing> other;
    EXPECT_THROW(other.Add(ha, &b), std::logic_error);  // still registered in `list`
    // A list takes out only handles that name it, and this one names `list`.
    EXPECT_THROW(other.Remove(*ha), std::logic_error);
    // The refusal comes before a handle is stored, so hb stays null.
    EXPECT_THROW(list.Add(hb, static_cast<IOnPing*>(nullptr)), std::invalid_argument);
    EXPECT_EQ(hb, nullptr);
    EXPECT_EQ(list.ObserverCount(), 1);
    EXPECT_EQ(other.ObserverCount(), 0);
}

TEST_F(ObserverListTest, UntypedAddTakesOnlyObserversOfTheListsInterface) {
    IObserverList<>& untyped = list;
    Stranger stranger;

    // An observer of the wrong type is passed over without an error, and no handle is made for it.
    // The caller learns this only from the handle staying null.
    untyped.Add(ha, &stranger);
    EXPECT_EQ(ha, nullptr);
    // A handle that is already free must come through the ignored adds as the same object and
    // still free.
    ObserverHandlePtr free = std::make_shared<ObserverHandle>();
    ObserverHandlePtr kept = free;
    untyped.Add(free, &stranger);
    untyped.Add(free, AnyObserver(nullptr));
    EXPECT_EQ(free, kept);
    EXPECT_EQ(free->List, nullptr);
    EXPECT_EQ(untyped.ObserverCount(), 0);

    untyped.Add(free, &a);
    EXPECT_EQ(free, kept);
    EXPECT_EQ(free->List, &list);
    EXPECT_EQ(Broadcast(), (Names{"A"}));

    std::vector<void*> seen;
    for (void* o : untyped.Enumerate()) seen.push_back(o);
    // The untyped walk yields the observer as an IOnPing pointer turned into void*, so a user of
    // it must cast back to exactly that interface.
    EXPECT_EQ(seen, (std::vector<void*>{static_cast<void*>(static_cast<IOnPing*>(&a))}));
}

TEST_F(ObserverListTest, ObserverFailureEndsTheBroadcastAndClosesTheWalk) {
    list.Add(ha, &a);
    list.Add(hb, &b);
    list.Add(hc, &c);
    b.action = [] { throw std::runtime_error("observer failed"); };
    EXPECT_THROW(Broadcast(), std::runtime_error);
    EXPECT_EQ(log, (Names{"A", "B"}));
    // The range is destroyed while the exception unwinds, and that closes the walk.
    EXPECT_FALSE(list.IsWalking());
    b.action = nullptr;
    EXPECT_EQ(Broadcast(), (Names{"A", "B", "C"}));
}

TEST_F(ObserverListTest, WalkIsOpenOnlyBetweenFirstAdvanceAndRelease) {
    list.Add(ha, &a);
    {
        auto range = list.Enumerate();
        EXPECT_FALSE(list.IsWalking());  // nothing is copied by Enumerate itself
        list.Add(hb, &b);                // so the snapshot taken later sees B
        // Stepping through the range takes the copy and opens the walk. Reaching the end does not
        // close it; the range going out of scope does.
        std::vector<IOnPing*> seen(range.begin(), range.end());
        EXPECT_EQ(seen, (std::vector<IOnPing*>{&a, &b}));
        EXPECT_TRUE(list.IsWalking());
    }
    EXPECT_FALSE(list.IsWalking());
}

// An observer that broadcasts the list calling it must not disturb the enclosing walk: here the
// inner walk sees the list after B's removal, the outer one still delivers its own snapshot.
TEST_F(ObserverListTest, NestedBroadcastOfTheSameListKeepsTheOuterSnapshot) {
    list.Add(ha, &a);
    list.Add(hb, &b);
    list.Add(hc, &c);
    a.action = [&] {
        a.action = nullptr;
        hb->Dispose();
        for (IOnPing* o : list.Enumerate()) o->Do(1);
    };
    // A logs and disposes B, the inner walk over [A, C] logs A and C, then the outer walk goes on
    // with B and C from its own copy.
    EXPECT_EQ(Broadcast(), (Names{"A", "A", "C", "B", "C"}));
    EXPECT_FALSE(list.IsWalking());
    EXPECT_EQ(Broadcast(), (Names{"A", "C"}));
}

TEST_F(ObserverListTest, HandleHeldOnlyByTheListSurvivesItsOwnDispose) {
    list.Add(ha, &a);
    ObserverHandle* raw = ha.get();
    // From here on the list's reference is what keeps the object behind `raw` alive.
    ha.reset();
    raw->Dispose();  // the list drops the last reference during this call
    EXPECT_EQ(list.ObserverCount(), 0);
}

TEST(ObserverListLifetime, HandlesOutlivingTheirListBecomeFree) {
    // The null log is fine because this recorder is never called.
    Recorder r{"R", nullptr};
    ObserverHandlePtr h;
    {
        ObserverList<IOnPing> list;
        list.Add(h, &r);
    }
    EXPECT_EQ(h->List, nullptr);
    // The list is gone by now, so this works only because its destructor set List to null.
    h->Dispose();
}

// Members are destroyed in reverse order, so `third` and `second` go before the manager, and
// handles registered in them are free by then.
class HandleManagerTest : public ObserverListTest {
protected:
    ObserverHandleManager manager;
    ObserverList<IOnPing> second;
    ObserverList<IOnPing> third;
};

TEST_F(HandleManagerTest, ObserveRecordsEveryHandleAndClearEndsThemAll) {
    ObserverHandlePtr h1 = manager.Observe(list, &a);
    ObserverHandlePtr h2 = manager.Observe(second, &a);
    ObserverHandlePtr h3 = manager.Observe(third, &a);
    EXPECT_EQ(manager.handles, (std::vector<ObserverHandlePtr>{h1, h2, h3}));
    list.Add(hb, &b);  // someone else's registration

    manager.Clear();
    EXPECT_TRUE(manager.handles.empty());
    EXPECT_EQ(Broadcast(), (Names{"B"}));
    EXPECT_EQ(second.ObserverCount(), 0);
    EXPECT_EQ(third.ObserverCount(), 0);

    // Subscribing again puts the observer in each list exactly once.
    manager.Observe(list, &a);
    manager.Observe(second, &a);
    // Clear took A out of place 0 and B moved there, so the new registration of A comes after B.
    EXPECT_EQ(Broadcast(), (Names{"B", "A"}));
    EXPECT_EQ(second.ObserverCount(), 1);
}

TEST_F(HandleManagerTest, ClearWithFreeHandlesRemovesNothing) {
    manager.Observe(list, &a)->Dispose();
    manager.Alloc();
    list.Add(hb, &b);  // someone else's registration
    // One record has ended and the other was never registered. B now sits in place 0, where the
    // ended one was, so Clear must go by List and not by a leftover index.
    manager.Clear();
    EXPECT_TRUE(manager.handles.empty());
    EXPECT_EQ(Broadcast(), (Names{"B"}));
}

TEST_F(HandleManagerTest, ObserveWithTheCallersHandleReusesItsObject) {
    ObserverHandlePtr field = manager.Alloc();
    ObserverHandle* object = field.get();
    manager.Observe(field, list, &a);
    EXPECT_EQ(field.get(), object);
    EXPECT_EQ(manager.handles.size(), 2u);  // recorded again, no look-up
    EXPECT_EQ(Broadcast(), (Names{"A"}));

    ObserverHandlePtr empty;
    // A null handle is filled in through the reference, and the new object is recorded last.
    manager.Observe(empty, second, &b);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(manager.handles.back(), empty);
}

TEST_F(HandleManagerTest, UnobserveEndsOneSubscriptionAndForgetsItsFirstRecord) {
    ObserverHandlePtr h1 = manager.Observe(list, &a);
    ObserverHandlePtr h2 = manager.Observe(list, &b);
    manager.Unobserve(h1);
    EXPECT_EQ(manager.handles, (std::vector<ObserverHandlePtr>{h2}));
    EXPECT_EQ(Broadcast(), (Names{"B"}));

    manager.Unobserve(nullptr);
    manager.Unobserve(h1);  // already ended: nothing happens
    EXPECT_EQ(Broadcast(), (Names{"B"}));
    EXPECT_EQ(manager.handles.size(), 1u);
}

TEST_F(HandleManagerTest, ClearKeepsForReuseOnlyTheHandlesNobodyElseHolds) {
    ObserverHandlePtr field;
    manager.Observe(field, list, &a);  // the subscriber keeps this one
    manager.Observe(second, &a);       // this one only the manager holds
    // Kept as a raw pointer, since a shared one would count as another holder and keep the object
    // from being reused.
    ObserverHandle* onlyManagers = manager.handles.back().get();
    manager.Clear();

    // A later subscription gets the manager's own object back, never the one in the field.
    ObserverHandlePtr next = manager.Observe(third, &b);
    EXPECT_EQ(next.get(), onlyManagers);
    // The one reusable object is taken, so this subscription needs another handle, and it must not
    // be the one the field still holds.
    ObserverHandlePtr another = manager.Observe(third, &c);
    EXPECT_NE(another.get(), field.get());
    EXPECT_EQ(field->List, nullptr);
    // Had the field's object been handed out again, this call would end someone else's
    // subscription in `third`.
    manager.Unobserve(field);  // ended already: removes nothing
    EXPECT_EQ(third.ObserverCount(), 2);
    manager.Observe(field, list, &a);  // the field's object is reused by its owner
    EXPECT_EQ(field->List, &list);
}

TEST_F(HandleManagerTest, UntypedObserveRecordsOnlyWhatWasAdded) {
    Stranger stranger;
    IObserverList<>& untyped = list;
    // A refused observer gives a null handle and leaves no record, so the result must be checked
    // before use.
    EXPECT_EQ(manager.Observe(untyped, &stranger), nullptr);
    ObserverHandlePtr field;
    manager.Observe(field, untyped, &stranger);
    EXPECT_TRUE(manager.handles.empty());
    EXPECT_NE(manager.Observe(untyped, &a), nullptr);
    EXPECT_EQ(manager.handles.size(), 1u);
    manager.Clear();
    EXPECT_EQ(list.ObserverCount(), 0);
}

}  // namespace
}  // namespace Foundation
