#pragma once
// The swipe services as their users see them: the list of swipe observers.
#include "foundation/core/observer_list.h"
#include "foundation/input/swipe_events.h"

namespace Foundation {

class ISwipeManager {
public:
    virtual ~ISwipeManager() = default;
    virtual ObserverList<IOnSwipe>& OnSwipe() = 0;
};

// The second, independent swipe service (SwipeManager2): its own recording and its own list.
class ISwipeManager2 {
public:
    virtual ~ISwipeManager2() = default;
    virtual ObserverList<IOnSwipe>& OnSwipe() = 0;
};

}  // namespace Foundation
