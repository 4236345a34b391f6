#pragma once
// Moves its object along a spline path at a speed in world units per second (game time), in its
// per-frame callback while `follow` is on. Reaching the end (percent 1, or 0 when running
// backward with a negative speed) raises onEndReached (or onBeginningReached) once with the
// percent reached; then the follower stops there, starts over (Loop) or turns back (PingPong).
// With applyRotation the object faces along the path, its up axis toward upVector.
#include "engine/core/action.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/paths/spline_path.h"

namespace sg {

class PathFollower : public Component {
public:
    static constexpr std::string_view kTypeName = "PathFollower";
    enum class Wrap { Stop = 0, Loop = 1, PingPong = 2 };

    // World units per second; negative runs toward the start.
    float followSpeed = 1.0f;
    bool follow = true;
    Wrap wrapMode = Wrap::Stop;
    bool applyRotation = true;
    Vector3 upVector = Vector3::up();
    // Percent the follower starts at (authored).
    double startPercent = 0.0;

    // Raised with the percent reached (1, or 0 for onBeginningReached).
    Action<double> onEndReached;
    Action<double> onBeginningReached;

    SplinePath* path() const { return splinePath.get(); }
    // Assigns the path and puts the object at the current percent on it.
    void SetPath(SplinePath* p);
    double percent() const { return position; }
    // Puts the follower (and, with a path, the object) at `percent` of the path.
    void SetPercent(double percent);
    // Puts the object where the follower is, without moving along.
    void Place();

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

private:
    Ref<SplinePath> splinePath;
    double position = 0.0;
    int direction = 1;  // flipped by PingPong
};

}  // namespace sg
