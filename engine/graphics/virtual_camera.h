#pragma once
// A camera rig that follows one target and looks at another. The active virtual camera (highest
// priority among the enabled ones, the latest enabled on a tie) places its own object and the
// main camera after the late callbacks: at Follow's position plus followOffset, turned toward
// LookAt (or keeping its own rotation without one). Damping eases both over time.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace sg {

class GraphicsSystem;

class VirtualCamera : public Component {
public:
    static constexpr std::string_view kTypeName = "VirtualCamera";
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

    // Skips the damping at the next placement (after a cut or a teleport).
    void SnapNextFrame() { hasPose = false; }

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class GraphicsSystem;
    // Computes the pose for this frame and moves its own object there.
    void Place(float deltaTime, Vector3& position, Quaternion& rotation);
    bool hasPose = false;
    Vector3 pose;
    Quaternion poseRotation;
    std::uint64_t enableOrder = 0;
    int systemIndex = -1;
};

}  // namespace sg
