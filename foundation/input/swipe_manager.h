#pragma once
// The swipe service under ISwipeManager (the one the game's jump aiming observes).
#include "foundation/input/swipe_detector.h"

namespace Foundation {

class SwipeManager : public SwipeDetector<ISwipeManager> {
public:
    static constexpr std::string_view kTypeName = "SwipeManager";
};

}  // namespace Foundation
