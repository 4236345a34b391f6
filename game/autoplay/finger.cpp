#include "game/autoplay/finger.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "game/autoplay/level_view.h"

namespace silkgrove {

using sg::Vector2;

namespace {
// How far the finger deflects the joystick while walking (a fraction of its radius): well inside
// the rim, where the steering would ask for a jump.
constexpr float kWalkDeflection = 0.6f;

Vector2 Rotated(Vector2 v, float degrees) {
    const float a = degrees * 3.14159265f / 180.0f;
    const float c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

Finger::Finger() {
    // Grow once, then reused.
    held.reserve(1024);
    heldTime.reserve(1024);
    queue.reserve(64);
}

float Finger::JoystickRadius(const sg::Engine& engine) {
    return LevelView::kJoystickWidthCoefficient * static_cast<float>(engine.screenWidth);
}

float Finger::SwipeWindowPixels(const sg::Engine& engine) {
    return LevelView::kSwipeHeightCoefficient * static_cast<float>(engine.screenHeight);
}

Vector2 Finger::SafePoint(const sg::Engine& engine) {
    return {0.5f * static_cast<float>(engine.screenWidth), 0.3f * static_cast<float>(engine.screenHeight)};
}

void Finger::Clear() {
    queue.clear();
    next = 0;
    mode = Mode::Idle;
}

bool Finger::TakeTurn() {
    if (next < queue.size()) return false;
    queue.clear();
    next = 0;
    return true;
}

void Finger::Poll(const sg::Engine& engine, sg::PointerFrame& out) {
    sg::PointerFrame current;
    if (next < queue.size()) {
        current = queue[next++];
    } else {
        current.down = down;
        current.position = pos;
    }
    // Follow the finger as the touch and swipe services will see it this frame.
    if (current.down && !down) {
        start = current.position;
        held.clear();
        heldTime.clear();
    } else if (current.down) {
        held.push_back(current.position);
        heldTime.push_back(engine.time().unscaledDeltaTime * engine.timeScale());
    }
    down = current.down;
    pos = current.position;
    out.down = current.down;
    out.position = current.position;
}

void Finger::Tap(Vector2 pixel) {
    Queue(true, pixel);
    Queue(false, pixel);
}

bool Finger::ReleaseIsQuiet(const sg::Engine& engine, Vector2 p) const {
    if (held.empty()) return true;
    Vector2 reference = held[0];
    float time = engine.time().unscaledDeltaTime * engine.timeScale();
    for (std::size_t i = held.size(); i-- > 0;) {
        time += heldTime[i];
        if (time >= LevelView::kSwipeWindow) {
            reference = held[i];
            break;
        }
    }
    const float k =
        time <= 0 ? 0.0f : (time >= LevelView::kSwipeWindow ? 1.0f : time / LevelView::kSwipeWindow);
    // A quarter of the distance the swipe service asks for: a lift that is surely no swipe.
    return Vector2::Distance(reference, p) < 0.25f * k * SwipeWindowPixels(engine);
}

bool Finger::Reacted(const sg::Engine& engine) {
    if (skill.Perfect()) return true;
    const double now = engine.time().unscaledTime;
    if (reactAt < 0) reactAt = now + dice.Between(skill.reactionMin, skill.reactionMax);
    if (now < reactAt) return false;
    reactAt = -1;
    return true;
}

bool Finger::WalksOnLate(const sg::Engine& engine) {
    if (skill.Perfect() || !down) return false;
    const double now = engine.time().unscaledTime;
    if (lateUntil < 0)
        lateUntil =
            dice.Chance(skill.lateSwipeChance) ? now + dice.Between(0.1f, skill.lateSwipeSeconds) : now;
    if (now < lateUntil) return true;
    lateUntil = -1;
    return false;
}

void Finger::Flick(const sg::Engine& engine, Vector2 dir) {
    if (!Reacted(engine)) return;
    // Down, two frames of fast motion, up: the swipe service measures 0.05 s and asks for a few
    // pixels; the joystick barely moves (a fifth of its radius) and stops again when the jump
    // starts.
    const Vector2 from = SafePoint(engine);
    mode = Mode::Gesture;
    if (!skill.Perfect()) {
        dir = dice.Turn(dir, skill.aimError);
        if (dice.Chance(skill.missedSwipeChance)) {
            // Too slow: a few pixels over a tenth of a second, no swipe at all.
            const Vector2 d = dir.normalized() * 2.0f;
            Queue(true, from);
            for (int i = 1; i <= 6; ++i) Queue(true, from + d * (float(i) / 6));
            Queue(false, from + d);
            return;
        }
    }
    // A flick is fast in real time: on a slow frame pace (a page drawn in software on a busy
    // machine) each of its frames covers more of the screen, up to four times as much (the
    // joystick then swings to at most 0.8 of its radius, short of the rim).
    const float framesOf60 = engine.time().unscaledDeltaTime * 60.0f;
    const float pace = framesOf60 > 1.25f ? std::min(framesOf60, 4.0f) : 1.0f;
    const Vector2 d = dir.normalized() * (0.2f * pace * JoystickRadius(engine));
    Queue(true, from);
    Queue(true, from + d * 0.5f);
    Queue(true, from + d);
    Queue(false, from + d);
}

void Finger::WalkToward(const sg::Engine& engine, Vector2 body, Vector2 goal) {
    if (!down) {
        if (!Reacted(engine)) return;
        if (!skill.Perfect()) walkDrift = dice.Between(-skill.drift, skill.drift);
    }
    const Vector2 toGoal = goal - body;
    const Vector2 dir = skill.Perfect() ? toGoal.normalized() : Rotated(toGoal.normalized(), walkDrift);
    const float radius = JoystickRadius(engine);
    if (!down) {
        const Vector2 c = SafePoint(engine);
        Queue(true, c);
        Queue(true, c + dir * (0.5f * kWalkDeflection * radius));
        Queue(true, c + dir * (kWalkDeflection * radius));
        walkCheckPos = body;
        walkCheckTime = engine.time().time;
    } else {
        // Steer: move the finger to the new deflection only when the direction changed enough.
        const Vector2 now = (pos - start).normalized();
        if (Vector2::Dot(now, dir) < 0.995f || (pos - start).magnitude() < 1)
            Queue(true, start + dir * (kWalkDeflection * radius));
    }
    walkGoal = goal;
    mode = Mode::Walking;
}

void Finger::StopWalking(const sg::Engine& engine) {
    mode = Mode::Idle;
    if (!down) return;
    // Back to the joystick's centre (the steering stops), then still until a lift is no swipe.
    if (Vector2::Distance(pos, start) > 0.01f) Queue(true, start);
    if (ReleaseIsQuiet(engine, start))
        Queue(false, start);
    else
        Queue(true, start);
}

}  // namespace silkgrove
