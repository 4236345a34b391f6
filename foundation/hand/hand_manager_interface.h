#pragma once
// The tutorial hand as the game reaches it: taps, the figure-eight loop, the joystick ring, the
// hand that follows the finger and the hand that travels between two points. Points are given in
// world coordinates (…Mir), screen pixels with y up (…PIXEL) or canvas units of the hand canvas
// (…CANCAS); durations are seconds.
#include "engine/core/math.h"

namespace Foundation {

class HandAnimation;

class IHandManager {
public:
    virtual ~IHandManager() = default;
    // Playback speed of the tap clip.
    virtual float SPEED_ANIM() const = 0;
    // How many tap hands were made at start.
    virtual int COUNT_HAND_ANIM() const = 0;
    // A tap at a point; isOneTab: the hand plays once and goes back to the idle hands.
    virtual void TabMir(sg::Vector3 posMir, bool isOneTab) = 0;
    virtual void TabPixel(sg::Vector2 posPIXEL, bool isOneTab) = 0;
    virtual void TabCanvas(sg::Vector2 PosCANCAS, bool isOneTab) = 0;
    // Called by a tap hand whose single tap has ended.
    virtual void End_handAnimation(HandAnimation* handAnimation) = 0;
    // Ends every hint but the joystick ring and pops the hand's scene state.
    virtual void TurnOff() = 0;
    virtual void ShowInfinity() = 0;
    virtual void HideInfinity() = 0;
    virtual void ShowFollow() = 0;
    virtual void HideFollow() = 0;
    // The hand moves from the first point to the second and back over `dur` seconds per leg.
    virtual void PingPongMir(sg::Vector3 pos1Mir, sg::Vector3 pos2Mir, float dur) = 0;
    // The same as a swipe: the hand is hidden on its way back.
    virtual void PingPongSwipeMir(sg::Vector3 pos1Mir, sg::Vector3 pos2Mir, float dur) = 0;
    virtual void PingPongPixel(sg::Vector2 pos1PIXEL, sg::Vector2 pos2PIXEL, float dur) = 0;
    virtual void PingPongCanvas(sg::Vector2 pos1CANCAS, sg::Vector2 pos2CANCAS, float dur) = 0;
    virtual void PingPongEnd() = 0;
    virtual void ShowJoystick() = 0;
    virtual void HideJoystick() = 0;
};

}  // namespace Foundation
