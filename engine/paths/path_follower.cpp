/*
 * Turns speed and frame time into a fraction of the path's length, adds it to the current percent,
 * applies the wrap mode, places the object and then raises the end events. The percent measures
 * distance along the path rather than the spline's parameter, which keeps the pace even. Travel's
 * sign is followSpeed times direction, and PingPong turns around by flipping only direction,
 * leaving the authored speed alone.
 */
#include "engine/paths/path_follower.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"

namespace sg {

void PathFollower::Fields(FieldVisitor& v) {
    v.Field("path", splinePath);
    v.Field("followSpeed", followSpeed);
    v.Field("follow", follow);
    v.Field("wrapMode", wrapMode, {{"Stop", 0}, {"Loop", 1}, {"PingPong", 2}});
    v.Field("applyRotation", applyRotation);
    v.Field("upVector", upVector);
    // The visitor works on a float copy that is then copied back, so the double ends up with float
    // precision.
    float start = static_cast<float>(startPercent);
    v.Field("startPercent", start);
    startPercent = start;
}

void PathFollower::Awake() {
    position = startPercent;
    if (splinePath && !splinePath->points.empty()) Place();
}

void PathFollower::SetPath(SplinePath* p) {
    splinePath = p;
    if (p && !p->points.empty()) Place();
}

void PathFollower::SetPercent(double percent) {
    position = percent < 0 ? 0 : (percent > 1 ? 1 : percent);
    if (splinePath && !splinePath->points.empty()) Place();
}

// Checks only for a missing path. Evaluate throws on a path without points, which is why the
// callers here test for points first.
void PathFollower::Place() {
    SplinePath* p = splinePath.get();
    if (!p) return;
    Transform* t = transform();
    Vector3 at, along;
    p->Evaluate(position, at, along);
    t->SetPosition(at);
    if (applyRotation) {
        // Faces the way it travels: a negative speed and a flipped direction cancel out, so both
        // together face along the tangent again.
        const Vector3 dir = along * static_cast<float>(direction * (followSpeed < 0 ? -1 : 1));
        t->SetRotation(Quaternion::LookRotation(dir, upVector));
    }
}

void PathFollower::Update() {
    SplinePath* p = splinePath.get();
    if (!follow || !p || p->points.empty()) return;
    const double distance = static_cast<double>(followSpeed) * engine().time().deltaTime * direction;
    // Zero speed or a zero time step leaves before any event can be raised.
    if (distance == 0) return;
    const double before = position;
    const double total = p->length();
    // At speed 5 for 0.1 s on a path 20 long the percent grows by 0.5 / 20 = 0.025. A path of
    // almost no length would divide by zero, so it jumps to the end being headed for.
    double next = total > 1e-6 ? position + distance / total : (distance > 0 ? 1.0 : 0.0);

    bool atEnd = false, atBeginning = false;
    // Comparing with the percent before the step keeps Stop from raising the event again on each
    // frame spent resting at the end.
    if (next >= 1.0 && before < 1.0) atEnd = true;
    if (next <= 0.0 && before > 0.0) atBeginning = true;
    switch (wrapMode) {
        case Wrap::Stop:
            next = next < 0 ? 0 : (next > 1 ? 1 : next);
            break;
        case Wrap::Loop:
            if (next >= 1.0 || next < 0.0) {
                (next >= 1.0 ? atEnd : atBeginning) = true;
                next -= std::floor(next);  // a frame's step longer than the path still lands on it
            }
            break;
        case Wrap::PingPong:
            // A step that would turn back past the other end stops there; one that starts at the
            // beginning and heads backward turns around too.
            if (next >= 1.0) {
                // The overshoot is walked back: 1.2 becomes 0.8, while 2.5 would give -0.5 and is
                // held at 0.
                next = std::max(0.0, 2.0 - next);
                direction = -direction;
                atEnd = true;
            } else if (next < 0.0 || (next <= 0.0 && before > 0.0)) {
                next = std::min(1.0, -next);
                direction = -direction;
                atBeginning = true;
            }
            break;
    }
    position = next;
    // The new percent is stored and the object placed before the events, so a handler sees the
    // final position and can call SetPercent without being overwritten.
    Place();
    if (atEnd) onEndReached.Invoke(1.0);
    if (atBeginning) onBeginningReached.Invoke(0.0);
}

}  // namespace sg
