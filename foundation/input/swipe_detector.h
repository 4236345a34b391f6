#pragma once
// What SwipeManager and SwipeManager2 share: they are the same service registered under two
// interfaces, each with its own recording and list.
//
// When the finger is lifted, the touch ended in a swipe if, over the last TIME_EGO (0.75 s) of
// game time, the finger covered at least KOF_SWIPE (0.2) screen heights per second: walking the
// recorded frames back from the release, the reference point is the first frame at which the
// summed frame times reach 0.75 s (or, for a shorter touch, the point where the finger went
// down), and the distance from it to the release point must be at least Swipe_pixel scaled by
// the measured time over 0.75 s (all of it from 0.75 s on).
//
// The point where the finger went down is recorded as the oldest frame, with no time of its
// own: a short flick is measured over the same span as its time, from the press to the release.
// On a slow frame pace (a busy phone, a page drawn in software) a quick flick spans only two or
// three frames and the finger has travelled much of its way by the first held frame; measured
// from there with the time since the press, it would count as too slow, or, released in the
// frame after the press, not be measured at all.
//
// The end handler runs inside the touch service's end broadcast, so swipe observers act before
// the touch service's joystick reset. A swipe observer that throws ends the broadcast and skips
// the clearing of the recording: that touch's positions are taken into the next touch's test.
#include <cstddef>
#include <vector>

#include "engine/core/engine.h"
#include "foundation/core/abstract_service.h"
#include "foundation/input/swipe_manager_interface.h"
#include "foundation/input/touch_manager_interface.h"

namespace Foundation {

template <class IManager>
class SwipeDetector : public AbstractService<IManager>, public IManager {
public:
    SwipeDetector() {
        // Grows once (beyond a few seconds of held frames), then reused.
        listVector2.reserve(kReservedFrames);
        listTime.reserve(kReservedFrames);
    }

    ObserverList<IOnSwipe>& OnSwipe() override { return onSwipe; }

    void Inject(sg::Injector& in) override { in.Require(touchManager); }
    void OnEnable() override {
        AbstractService<IManager>::OnEnable();
        this->template Observe<&SwipeDetector::TouchBegin>(touchManager->OnTouchBegin());
        this->template Observe<&SwipeDetector::TouchCurrent>(touchManager->OnTouchCurrent());
        this->template Observe<&SwipeDetector::TouchEnd>(touchManager->OnTouchEnd());
    }
    // Measures the screen.
    void Start() override {
        TIME_EGO = SwipeHeight_coefficient / KOF_SWIPE;
        Swipe_pixel = SwipeHeight_coefficient * static_cast<float>(this->engine().screenHeight);
    }

protected:
    void TouchBegin(sg::Vector2 posPixel, bool) {
        listVector2.push_back(posPixel);
        listTime.push_back(0.0f);
    }

    void TouchCurrent(sg::Vector2 posPixel) {
        listVector2.push_back(posPixel);
        listTime.push_back(this->engine().time().deltaTime);
    }

    void TouchEnd(sg::Vector2 posPixel) {
        if (!listVector2.empty()) {
            sg::Vector2 reference = listVector2[0];
            float time = this->engine().time().deltaTime;
            for (std::size_t i = listVector2.size(); i-- > 0;) {
                time += listTime[i];
                if (time >= TIME_EGO) {
                    reference = listVector2[i];
                    break;
                }
            }
            const float k = time <= 0 ? 0.0f : (time >= TIME_EGO ? 1.0f : time / TIME_EGO);
            const float needed = k * Swipe_pixel;
            if (sg::Vector2::Distance(reference, posPixel) >= needed) {
                const sg::Vector2 vectorSwipe = posPixel - reference;
                for (IOnSwipe* o : onSwipe.Enumerate()) o->Do(vectorSwipe);
            }
        }
        listVector2.clear();
        listTime.clear();
    }

    static constexpr std::size_t kReservedFrames = 512;

    sg::Ref<ITouchManager> touchManager;
    ObserverList<IOnSwipe> onSwipe;
    // Pixels, y up: where the current touch began, then the finger position of every held frame,
    // oldest first.
    std::vector<sg::Vector2> listVector2;
    // Seconds of game time: the frame time of each of those frames (0 for the press).
    std::vector<float> listTime;
    // Screen heights per second: the slowest swipe.
    float KOF_SWIPE = 0.2f;
    // Fraction of the screen height: the swipe length over a whole window.
    float SwipeHeight_coefficient = 0.15f;
    // Seconds: the time window, SwipeHeight_coefficient / KOF_SWIPE.
    float TIME_EGO = 0;
    // Pixels: SwipeHeight_coefficient x the screen height.
    float Swipe_pixel = 0;
};

}  // namespace Foundation
