#pragma once
// The handles one subscriber obtained, in the order obtained, so that all of its subscriptions
// can be ended at once. A handle may stand here more than once.
//
// The manager keeps the handle objects that Clear freed and that nobody else holds, and hands
// them to later subscriptions instead of making new ones: a subscriber that is disabled and
// enabled again (a pooled object handed out and taken back) allocates nothing once its first
// round has grown the records.
#include <type_traits>
#include <vector>

#include "foundation/core/observer_list.h"

namespace Foundation {

class ObserverHandleManager {
public:
    std::vector<ObserverHandlePtr> handles;

    // Subscribes `observer` to `observable` with a new handle, records it and returns it.
    template <class T>
    requires(!std::is_void_v<T>) ObserverHandlePtr
        Observe(IObserverList<T>& observable, std::type_identity_t<T>* observer) {
        ObserverHandlePtr handle = TakeSpare();
        observable.Add(handle, observer);
        handles.push_back(handle);
        return handle;
    }
    // Untyped form: when `observer` does not implement the list's interface nothing is added,
    // nothing is recorded and the result is empty.
    ObserverHandlePtr Observe(IObserverList<>& observable, AnyObserver observer);

    // Subscribes through the caller's handle variable (a free handle object in it is reused)
    // and records the handle, without looking whether it is already recorded.
    template <class T>
    requires(!std::is_void_v<T>) void Observe(ObserverHandlePtr& handle, IObserverList<T>& observable,
                                              std::type_identity_t<T>* observer) {
        observable.Add(handle, observer);
        handles.push_back(handle);
    }
    // Untyped form: records the handle only when the caller's variable holds one afterwards.
    void Observe(ObserverHandlePtr& handle, IObserverList<>& observable, AnyObserver observer);

    // Ends that one subscription and forgets the first record of the handle; an empty handle
    // does nothing.
    void Unobserve(const ObserverHandlePtr& handle);
    // Disposes every recorded handle, in order, then forgets them all.
    void Clear();
    // A new free handle, recorded here.
    ObserverHandlePtr Alloc();

    // Free handle objects kept for reuse (held by nothing but this manager).
    std::size_t SpareCount() const { return spare.size(); }

private:
    // A kept free handle, or an empty one when none is kept.
    ObserverHandlePtr TakeSpare() {
        if (spare.empty()) return {};
        ObserverHandlePtr h = std::move(spare.back());
        spare.pop_back();
        return h;
    }

    std::vector<ObserverHandlePtr> spare;
};

}  // namespace Foundation
