/*
 * Computes the pose of a follow camera, easing from the pose kept since the last placement toward
 * the wanted one. OnEnable and SnapNextFrame clear hasPose, which makes the next Place jump
 * straight to the target.
 */
#include "engine/graphics/virtual_camera.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/graphics/graphics_system.h"

namespace sg {

void VirtualCamera::Fields(FieldVisitor& v) {
    v.Field("Follow", Follow);
    v.Field("LookAt", LookAt);
    v.Field("followOffset", followOffset);
    v.Field("damping", damping).Min(0);
    v.Field("lookAtDamping", lookAtDamping).Min(0);
    v.Field("priority", priority);
}

void VirtualCamera::OnEnable() {
    hasPose = false;
    GraphicsSystem::Of(engine()).Add(this);
}

void VirtualCamera::OnDisable() {
    if (auto* s = engine().GetSystem<GraphicsSystem>()) s->Remove(this);
}

void VirtualCamera::Place(float deltaTime, Vector3& position, Quaternion& rotation) {
    Transform* self = transform();
    const Vector3 wanted = Follow ? Follow->position() + followOffset : self->position();
    if (!hasPose) {
        pose = wanted;
    } else if (damping > 0) {
        // The exponential makes easing independent of frame rate: with damping 0.5, 0.5 s covers 1
        // - 1/e = 63% of the distance, in one step or in many.
        pose = Vector3::Lerp(pose, wanted, 1.0f - std::exp(-deltaTime / damping));
    } else {
        pose = wanted;
    }
    Quaternion wantedRotation = self->rotation();
    if (LookAt) {
        Vector3 dir = LookAt->position() - pose;
        // A target practically at the camera gives no usable direction, so the present rotation is
        // kept.
        if (dir.sqrMagnitude() > 1e-12f) wantedRotation = Quaternion::LookRotation(dir, Vector3::up());
    }
    if (!hasPose || lookAtDamping <= 0) {
        poseRotation = wantedRotation;
    } else {
        poseRotation =
            Quaternion::Slerp(poseRotation, wantedRotation, 1.0f - std::exp(-deltaTime / lookAtDamping));
    }
    // Set only now, since both position and rotation above test it.
    hasPose = true;
    self->SetPosition(pose);
    self->SetRotation(poseRotation);
    position = pose;
    rotation = poseRotation;
}

}  // namespace sg
