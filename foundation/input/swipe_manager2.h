#pragma once
// The second swipe service, under ISwipeManager2: the same detection with its own recording and
// list of observers.
#include "foundation/input/swipe_detector.h"

namespace Foundation {

class SwipeManager2 : public SwipeDetector<ISwipeManager2> {
public:
    static constexpr std::string_view kTypeName = "SwipeManager2";
};

}  // namespace Foundation
