#pragma once
// The player's one finger on the screen: the frames of pointer input it queues (taps, joystick
// drags, flicks) and hands out one per frame, with the slips of the player's skill. It follows
// the finger as the touch and swipe services see it, so that it can lift it without a swipe.
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/pointer.h"
#include "game/autoplay/skill.h"

namespace sg {
class Engine;
}

namespace silkgrove {

class Finger {
public:
    enum class Mode { Idle, Walking, Gesture };

    Finger();

    void SetSkill(const Skill& s, std::uint64_t seed) {
        skill = s;
        dice = SkillDice(seed);
    }
    const Skill& PlayerSkill() const { return skill; }
    SkillDice& Dice() { return dice; }

    // Screen pixels: the joystick's radius and a swipe's length over its full window, as the
    // touch and swipe services measure them on this screen.
    static float JoystickRadius(const sg::Engine& engine);
    static float SwipeWindowPixels(const sg::Engine& engine);

    // True when everything queued has been handed out (the queue is then emptied): the next
    // frame's input is still to be decided.
    bool TakeTurn();
    // This frame's pointer: the next queued frame, else the finger as it is.
    void Poll(const sg::Engine& engine, sg::PointerFrame& out);
    // Forgets what is queued (a new level).
    void Clear();

    void Queue(bool down, sg::Vector2 p) { queue.emplace_back(down, p); }
    void Tap(sg::Vector2 pixel);
    void Lift() { Queue(false, pos); }
    // A short fast flick along `dir` (a swipe), after the player's reaction; a clumsy player's
    // is off its aim or too slow to count.
    void Flick(const sg::Engine& engine, sg::Vector2 dir);
    // Drags the joystick toward `goal` from `body` (world units, the tree's plane).
    void WalkToward(const sg::Engine& engine, sg::Vector2 body, sg::Vector2 goal);
    // Back to the joystick's centre, then lifted once a lift is no swipe.
    void StopWalking(const sg::Engine& engine);
    // The player's reaction: false until the moment it decided on a new move has passed.
    bool Reacted(const sg::Engine& engine);
    // The player lets the spider walk on past the point it meant to stop at (a late swipe).
    bool WalksOnLate(const sg::Engine& engine);
    // The lower middle of the screen, away from the HUD, with room for the joystick's swing.
    static sg::Vector2 SafePoint(const sg::Engine& engine);

    bool down = false;
    sg::Vector2 pos;
    Mode mode = Mode::Idle;
    sg::Vector2 walkGoal;
    // Where and when the walk was last seen to make headway.
    sg::Vector2 walkCheckPos;
    double walkCheckTime = 0;

private:
    // The swipe service would see no swipe if the finger were lifted at `p` now.
    bool ReleaseIsQuiet(const sg::Engine& engine, sg::Vector2 p) const;

    sg::Vector2 start;
    // The held frames of this touch, as the swipe service records them.
    std::vector<sg::Vector2> held;
    std::vector<float> heldTime;
    std::vector<sg::PointerFrame> queue;
    std::size_t next = 0;
    Skill skill;
    SkillDice dice;
    double reactAt = -1;    // unscaled seconds: when the move decided on is made
    double lateUntil = -1;  // unscaled seconds: until when a late player walks on
    float walkDrift = 0;    // degrees: the joystick's drift off the direction meant, this walk
};

}  // namespace silkgrove
