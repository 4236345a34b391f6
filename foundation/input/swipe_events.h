#pragma once
// The swipe services' event.
#include "engine/core/math.h"

namespace Foundation {

// A swipe: vectorSwipe in screen pixels, from the reference point of the gesture to where the
// finger was lifted; x grows to the right, y toward the top. Not normalised.
class IOnSwipe {
public:
    virtual ~IOnSwipe() = default;
    virtual void Do(sg::Vector2 vectorSwipe) = 0;
};

// The same operation under a second name; no list uses it.
class IOnSwipe2 {
public:
    virtual ~IOnSwipe2() = default;
    virtual void Do(sg::Vector2 vectorSwipe) = 0;
};

}  // namespace Foundation
