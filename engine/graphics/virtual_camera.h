#pragma once
// A camera rig that follows one target and looks at another. The active virtual camera (highest
// priority among the enabled ones, the latest enabled on a tie) places its own object and the
// main camera after the late callbacks: at Follow's position plus followOffset, turned toward
// LookAt (or keeping its own rotation without one). Damping eases both over time.
//
// Framing (with a perspective main camera): the rig stands back along followOffset's direction
// at least far enough that the view, at the followed point's distance, reaches minHalfWidth and
// minHalfHeight world units to either side of its centre. Points handed to KeepInView for one
// frame are kept in view with framingMargin around them: the rig moves across (its look point
// with it, so the view does not tilt) and pulls back by up to maxPullBack; the followed point
// stays in view whatever the points ask. The view's extent is taken from the main camera's
// field of view, aspect and lens shift (the part of the screen the shifted picture fills on both
// sides of its centre), so it follows a resized screen. With confine, the rig's world x and y
// stay inside [confineMin, confineMax].
//
// A held shot: HoldAt cuts to a pose and keeps it for some seconds of game time (or until
// Release), then the rig eases from it to its follow pose over blendSeconds.
#include <array>
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace sg {

class GraphicsSystem;

class VirtualCamera : public Component {
public:
    static constexpr std::string_view kTypeName = "VirtualCamera";
    // Points KeepInView takes per frame; further ones are dropped.
    static constexpr int kMaxKeptPoints = 32;

    Ref<Transform> Follow;
    Ref<Transform> LookAt;
    // World-space offset from Follow's position, world units.
    Vector3 followOffset{0, 0, -10};
    // Seconds of game time in which about two thirds of the distance to the wanted position is
    // covered; 0 follows at once.
    float damping = 0.0f;
    // The same for turning toward LookAt.
    float lookAtDamping = 0.0f;
    int priority = 10;

    // World units the view shows at least to either side of its centre, across and up (0: only
    // followOffset's length decides how far back the rig stands).
    float minHalfWidth = 0.0f;
    float minHalfHeight = 0.0f;
    // World units kept around the points of KeepInView.
    float framingMargin = 1.0f;
    // World units the rig may pull back beyond its framing distance to keep those points in view.
    float maxPullBack = 0.0f;
    // Seconds of game time in which about two thirds of a change of framing (moving across,
    // pulling back, coming in again) is made.
    float framingDamping = 0.5f;
    // Keeps the rig's world x and y inside [confineMin, confineMax].
    bool confine = false;
    Vector2 confineMin;
    Vector2 confineMax;
    // Seconds of game time from a held shot to the follow pose.
    float blendSeconds = 1.5f;

    // Skips the damping at the next placement (after a cut or a teleport).
    void SnapNextFrame() { hasPose = false; }

    // Keeps a world point in view at this frame's placement.
    void KeepInView(Vector3 point) {
        if (keptCount < kMaxKeptPoints) kept[std::size_t(keptCount++)] = point;
    }
    // Cuts to `position` turned by `rotation` and holds there for `seconds` of game time.
    void HoldAt(Vector3 position, Quaternion rotation, float seconds);
    // Ends a held shot now: the blend to the follow pose begins.
    void Release() { holdLeft = 0.0f; }
    // A held shot is shown, or the rig is still easing away from it.
    bool isHolding() const { return holdLeft > 0.0f; }
    bool isBlending() const { return holdLeft <= 0.0f && blend < 1.0f; }

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class GraphicsSystem;
    // Computes the pose for this frame and moves its own object there.
    void Place(float deltaTime, Vector3& position, Quaternion& rotation);
    // The framing this frame asks for, before easing: the distance back along followOffset's
    // direction and the shift across the view (of the rig and its look point).
    void Frame(Vector3 followed, float& distance, Vector3& shift) const;
    bool hasPose = false;
    Vector3 pose;
    Quaternion poseRotation;
    // The eased framing: the distance back along followOffset and the shift across.
    bool hasFraming = false;
    float framedDistance = 0.0f;
    Vector3 framedShift;
    std::array<Vector3, kMaxKeptPoints> kept{};
    int keptCount = 0;
    // The held shot.
    float holdLeft = 0.0f;
    float blend = 1.0f;
    Vector3 heldPosition;
    Quaternion heldRotation;
    std::uint64_t enableOrder = 0;
    int systemIndex = -1;
};

}  // namespace sg
