#pragma once
// A camera: a perspective (or orthographic) view along its object's forward (+z) axis, with its
// up axis up on the screen and its right axis to the right. Screen points are pixels with y up,
// (0, 0) the lower-left corner, over the engine's screen size; their z is the distance in front
// of the camera along its forward axis, in world units (callers that want a pixel drop it).
// The camera ignores its transform's scale.
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/field_checks.h"
#include "engine/core/math.h"

namespace sg {

class Engine;
class GraphicsSystem;

// A half-line in world space.
struct ScreenRay {
    Vector3 origin;
    Vector3 direction;  // unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component, public ICheckedFields {
public:
    static constexpr std::string_view kTypeName = "Camera";
    // Vertical field of view, degrees.
    float fieldOfView = 60.0f;
    // World units in front of the camera.
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    // Half the view's height in world units, when orthographic.
    float orthographicSize = 5.0f;
    // Where the view's centre lies off the screen's centre, in fractions of the screen's width
    // and height (a shifted lens): (0, -0.05) draws the whole view 5 % of the screen's height
    // lower. Screen points, rays, the projection and what the camera sees all follow it.
    Vector2 lensShift;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // Cameras draw in increasing depth.
    float depth = 0.0f;
    // The layers of the objects the camera draws and sees (all by default).
    LayerMask cullingMask{-1};

    // The enabled camera on an object tagged "MainCamera" (the first enabled one), else the first
    // enabled camera, else nullptr.
    static Camera* main(Engine& engine);

    // The far plane lies beyond the near one.
    void CheckFields(FieldChecks& checks) const override;

    // Screen width / height.
    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    // `screen.z` is the distance in front of the camera at which the point lies.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // (0, 0) lower-left to (1, 1) upper-right; z as for screen points.
    Vector3 WorldToViewportPoint(Vector3 world) const;
    // The ray from the camera through a pixel (from the near plane for an orthographic camera).
    ScreenRay ScreenPointToRay(Vector2 pixel) const;

    // View-space to clip-space projection (right-handed view space looking down -z).
    Matrix4x4 projectionMatrix() const;
    // World to view space (the camera's forward becomes -z).
    Matrix4x4 worldToCameraMatrix() const;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class GraphicsSystem;
    // Camera-local point (x right, y up, z forward) of a pixel at distance `z`.
    Vector3 LocalPointOfPixel(float px, float py, float z) const;
    int systemIndex = -1;
};

}  // namespace sg
