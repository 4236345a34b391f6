/*
 * Works out where a virtual camera stands and looks, and moves its object there. Each Place() call
 * asks Frame() for a distance and a sideways shift, eases toward them, confines the result, eases
 * position and rotation, and finally lays a held shot or the blend out of it on top. The eased
 * follow pose is stored apart from the pose shown, so it keeps moving during a hold. HoldAt() only
 * sets the state that later Place() calls use up.
 */
#include "engine/graphics/virtual_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/graphics_system.h"

namespace sg {

namespace {
// The share of a step toward a goal that damping over `seconds` makes in `dt`.
float Ease(float dt, float seconds) {
    // Independent of the frame rate: two steps of dt / 2 leave the same remainder as one of dt.
    // When dt equals `seconds` the share is 0.63; with 0 seconds the step goes all the way.
    return seconds > 0 ? 1.0f - std::exp(-dt / seconds) : 1.0f;
}
}  // namespace

void VirtualCamera::Fields(FieldVisitor& v) {
    v.Field("Follow", Follow);
    v.Field("LookAt", LookAt);
    v.Field("followOffset", followOffset);
    v.Field("damping", damping).Min(0);
    v.Field("lookAtDamping", lookAtDamping).Min(0);
    v.Field("priority", priority);
    v.Field("minHalfWidth", minHalfWidth).Min(0);
    v.Field("minHalfHeight", minHalfHeight).Min(0);
    v.Field("framingMargin", framingMargin).Min(0);
    v.Field("maxPullBack", maxPullBack).Min(0);
    v.Field("framingDamping", framingDamping).Min(0);
    v.Field("confine", confine);
    v.Field("confineMin", confineMin);
    v.Field("confineMax", confineMax);
    v.Field("blendSeconds", blendSeconds).Min(0);
}

void VirtualCamera::OnEnable() {
    // Makes the next Place() jump straight to its goal instead of easing from where the camera was
    // before it was switched off.
    hasPose = false;
    hasFraming = false;
    GraphicsSystem::Of(engine()).Add(this);
}

void VirtualCamera::OnDisable() {
    if (auto* s = engine().GetSystem<GraphicsSystem>()) s->Remove(this);
}

void VirtualCamera::HoldAt(Vector3 position, Quaternion rotation, float seconds) {
    heldPosition = position;
    heldRotation = rotation;
    // The small minimum makes even a hold of 0 seconds show the held pose in one Place() call
    // before the blend starts.
    holdLeft = std::max(seconds, 1e-6f);
    blend = 0.0f;
}

void VirtualCamera::Frame(Vector3 followed, float& distance, Vector3& shift) const {
    const float base = followOffset.magnitude();
    // The unit direction from the followed point to the camera; a zero offset has none, so -z
    // stands in. Place() derives the same direction and the two must agree.
    const Vector3 back = base > 1e-6f ? followOffset * (1.0f / base) : Vector3{0, 0, -1};
    distance = base;
    shift = Vector3{};
    const Camera* camera = GraphicsSystem::Of(engine()).MainCamera();
    if (camera && !camera->orthographic) {
        // The view's half extents per unit of distance, on the side of its centre the lens shift
        // leaves shorter.
        const float t = std::tan(camera->fieldOfView * 0.5f * Mathf::Deg2Rad);
        // With a 60 degree field of view and a lens shift of 0.1, this is 0.577 * 0.8 = 0.462. The
        // floor keeps the divisions below finite when the shift reaches half the view.
        const float tanUp = std::max(1e-4f, t * (1.0f - 2.0f * std::fabs(camera->lensShift.y)));
        const float tanAcross =
            std::max(1e-4f, t * camera->aspect() * (1.0f - 2.0f * std::fabs(camera->lensShift.x)));
        // The farthest demand wins: a minHalfHeight of 5 at 0.462 needs a distance of 10.8, even
        // if followOffset is shorter.
        distance = std::max({distance, minHalfWidth / tanAcross, minHalfHeight / tanUp});
        if (keptCount > 0) {
            const Vector3 forward = back * -1.0f;
            Vector3 right = Vector3::Cross(Vector3::up(), forward);
            // Looking straight up or down, the cross product vanishes, so world x serves as right.
            if (right.sqrMagnitude() < 1e-10f) right = Vector3{1, 0, 0};
            right = right.normalized();
            const Vector3 up = Vector3::Cross(forward, right).normalized();
            // The bounds of the points and the followed point, across the view.
            float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
            // The bounds start at 0, the followed point itself, so it is always included. Points
            // at x = -2 and x = 6 give a half width of 4 and a middle of 2.
            for (int i = 0; i < keptCount; ++i) {
                const Vector3 d = kept[std::size_t(i)] - followed;
                const float x = Vector3::Dot(d, right), y = Vector3::Dot(d, up);
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
            const float needed = std::max(((x1 - x0) * 0.5f + framingMargin) / tanAcross,
                                          ((y1 - y0) * 0.5f + framingMargin) / tanUp);
            // Kept points may add at most maxPullBack: from 10, with 16 needed and a limit of 4,
            // the distance becomes 14.
            distance = std::max(distance, std::min(needed, distance + maxPullBack));
            // Across to the middle of the bounds, as far as the followed point stays in view.
            const float reachX = std::max(0.0f, distance * tanAcross - framingMargin);
            const float reachY = std::max(0.0f, distance * tanUp - framingMargin);
            // At distance 10, a tangent of 0.5 and a margin of 1, the reach is 4, so a middle at 6
            // shifts the view by only 4.
            shift = right * Mathf::Clamp((x0 + x1) * 0.5f, -reachX, reachX) +
                    up * Mathf::Clamp((y0 + y1) * 0.5f, -reachY, reachY);
        }
    }
}

void VirtualCamera::Place(float deltaTime, Vector3& position, Quaternion& rotation) {
    Transform* self = transform();
    Vector3 wanted = self->position();
    Vector3 lookShift;
    if (Follow) {
        float distance = 0;
        Vector3 shift;
        Frame(Follow->position(), distance, shift);
        // Without an earlier framing and pose there is nothing to ease from, so the values are
        // taken as they are.
        if (hasFraming && hasPose) {
            const float k = Ease(deltaTime, framingDamping);
            framedDistance += (distance - framedDistance) * k;
            framedShift = Vector3::LerpUnclamped(framedShift, shift, k);
        } else {
            framedDistance = distance;
            framedShift = shift;
        }
        hasFraming = true;
        const float base = followOffset.magnitude();
        const Vector3 back = base > 1e-6f ? followOffset * (1.0f / base) : Vector3{0, 0, -1};
        wanted = Follow->position() + framedShift + back * framedDistance;
        // The look target moves with the camera, so the framing slides the view sideways instead
        // of turning it.
        lookShift = framedShift;
    }
    // Kept points count for one call; they have to be supplied again before the next Place().
    keptCount = 0;
    if (confine) {
        const Vector3 before = wanted;
        // Limits x and y and leaves z free. If the maximum is below the minimum, the range shrinks
        // to the minimum: 5 and 2 give 5.
        wanted.x = Mathf::Clamp(wanted.x, confineMin.x, std::max(confineMin.x, confineMax.x));
        wanted.y = Mathf::Clamp(wanted.y, confineMin.y, std::max(confineMin.y, confineMax.y));
        // Moves the look target by the same correction, so stopping at the edge does not tilt the
        // view.
        lookShift = lookShift + (wanted - before);
    }
    if (!hasPose) {
        pose = wanted;
    } else {
        pose = Vector3::Lerp(pose, wanted, Ease(deltaTime, damping));
    }
    Quaternion wantedRotation = self->rotation();
    if (LookAt) {
        Vector3 dir = LookAt->position() + lookShift - pose;
        // With the target at the camera's own position there is no direction, so the object's
        // rotation stays the goal.
        if (dir.sqrMagnitude() > 1e-12f) wantedRotation = Quaternion::LookRotation(dir, Vector3::up());
    }
    if (!hasPose || lookAtDamping <= 0) {
        poseRotation = wantedRotation;
    } else {
        poseRotation = Quaternion::Slerp(poseRotation, wantedRotation, Ease(deltaTime, lookAtDamping));
    }
    // Set only after position and rotation have both tested it, so both jump on the first call.
    hasPose = true;

    // A held shot, then the blend from it to the follow pose.
    Vector3 shown = pose;
    Quaternion shownRotation = poseRotation;
    // The call that uses up the hold still shows the held pose; blending begins with the next one.
    if (holdLeft > 0.0f) {
        holdLeft -= deltaTime;
        if (holdLeft < 0.0f) holdLeft = 0.0f;
        shown = heldPosition;
        shownRotation = heldRotation;
    } else if (blend < 1.0f) {
        blend = blendSeconds > 0 ? std::min(1.0f, blend + deltaTime / blendSeconds) : 1.0f;
        // Smoothstep starts and ends the blend gently: 0.25 gives 0.156 and 0.5 gives 0.5. The
        // target is the current follow pose, so the blend ends on it without a jump.
        const float s = blend * blend * (3.0f - 2.0f * blend);
        shown = Vector3::LerpUnclamped(heldPosition, pose, s);
        shownRotation = Quaternion::Slerp(heldRotation, poseRotation, s);
    }
    self->SetPosition(shown);
    self->SetRotation(shownRotation);
    position = shown;
    rotation = shownRotation;
}

}  // namespace sg
