/*
 * Converts between world points, viewport fractions and pixels, and builds the matching view and
 * projection matrices. WorldToViewportPoint and LocalPointOfPixel are inverses of each other, and
 * the other point and ray methods build on them; a change to the lens shift or field of view in
 * one must be made in the other and in projectionMatrix. Enabling and disabling adds the camera to
 * the graphics system and removes it.
 */
#include "engine/graphics/camera.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/graphics/graphics_system.h"

namespace sg {

Camera* Camera::main(Engine& engine) {
    auto* s = engine.GetSystem<GraphicsSystem>();
    return s ? s->MainCamera() : nullptr;
}

// At least 1, so that aspect and the pixel conversions never divide by zero when the screen has no
// size.
int Camera::pixelWidth() const {
    return std::max(1, engine().screenWidth);
}
int Camera::pixelHeight() const {
    return std::max(1, engine().screenHeight);
}
float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Transform* t = transform();
    const Vector3 local = Quaternion::Inverse(t->rotation()) * (world - t->position());
    float halfH, halfW;
    if (orthographic) {
        // With size 5, a point 5 units above the axis lands at 0.5 + 0.5 * 5 / 5 = 1, the top
        // edge, at whatever depth.
        halfH = orthographicSize;
        halfW = halfH * aspect();
        return {0.5f + lensShift.x + 0.5f * local.x / halfW, 0.5f + lensShift.y + 0.5f * local.y / halfH,
                local.z};
    }
    // The visible half height grows with depth: at 60 degrees and z = 10 it is 0.577 * 10 = 5.77.
    // A depth of almost zero is replaced by a tiny one to avoid dividing by zero; the returned z
    // stays the true one.
    const float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    // Points behind the camera mirror through it, as a projection does; z < 0 tells them apart.
    const float d = std::fabs(local.z) < 1e-12f ? 1e-12f : local.z;
    halfH = tanHalf * d;
    halfW = halfH * aspect();
    return {0.5f + lensShift.x + 0.5f * local.x / halfW, 0.5f + lensShift.y + 0.5f * local.y / halfH,
            local.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::LocalPointOfPixel(float px, float py, float z) const {
    // Takes the shift off first, then maps 0..1 to -1..1. On a 1920 pixel wide screen without
    // shift, pixel 1440 gives 0.75 * 2 - 1 = 0.5.
    const float nx = (px / static_cast<float>(pixelWidth()) - lensShift.x) * 2.0f - 1.0f;
    const float ny = (py / static_cast<float>(pixelHeight()) - lensShift.y) * 2.0f - 1.0f;
    const float halfH = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad) * z;
    return {nx * halfH * aspect(), ny * halfH, z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Transform* t = transform();
    return t->position() + t->rotation() * LocalPointOfPixel(screen.x, screen.y, screen.z);
}

ScreenRay Camera::ScreenPointToRay(Vector2 pixel) const {
    const Transform* t = transform();
    const Quaternion r = t->rotation();
    if (orthographic) {
        // Orthographic rays are parallel, so the pixel moves the origin and not the direction.
        Vector3 o = t->position() + r * LocalPointOfPixel(pixel.x, pixel.y, nearClipPlane);
        return {o, t->forward()};
    }
    // Any positive depth gives the same direction once normalized; 1 is the simplest.
    Vector3 local = LocalPointOfPixel(pixel.x, pixel.y, 1.0f);
    return {t->position(), (r * local).normalized()};
}

Matrix4x4 Camera::projectionMatrix() const {
    Matrix4x4 p;
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        p = Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    } else {
        p = Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
    }
    // The lens shift moves the picture across the screen: clip x and y gain 2 * shift * w.
    for (int c = 0; c < 4; ++c) {
        // After the divide by w this adds 2 * shift. Clip space is 2 wide, so a shift of 0.1 moves
        // the picture by 0.2, a tenth of the screen, as in WorldToViewportPoint.
        p.At(0, c) += 2.0f * lensShift.x * p.At(3, c);
        p.At(1, c) += 2.0f * lensShift.y * p.At(3, c);
    }
    return p;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    Matrix4x4 flip;
    flip.At(2, 2) = -1;
    // The unit scale leaves the object's scale out of the view, and the flip is applied last,
    // turning forward +z into -z.
    return flip * Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one()).inverse();
}

void Camera::CheckFields(FieldChecks& checks) const {
    if (!(farClipPlane > nearClipPlane))
        checks.Fail("farClipPlane", "expected a far clip plane beyond the near one (" +
                                        FieldChecks::Number(nearClipPlane) + "), not " +
                                        FieldChecks::Number(farClipPlane));
}

void Camera::Fields(FieldVisitor& v) {
    // Stays short of 180 degrees, where the tangent of the half angle has no finite value.
    v.Field("fieldOfView", fieldOfView).Range(1, 179);
    v.Field("nearClipPlane", nearClipPlane).Positive();
    v.Field("farClipPlane", farClipPlane).Positive();
    v.Field("orthographic", orthographic);
    v.Field("orthographicSize", orthographicSize).Positive();
    v.Field("lensShift", lensShift);
    v.Field("backgroundColor", backgroundColor).Range(0, 1);
    v.Field("depth", depth);
    v.Field("cullingMask", cullingMask);
}

void Camera::OnEnable() {
    GraphicsSystem::Of(engine()).Add(this);
}

void Camera::OnDisable() {
    if (auto* s = engine().GetSystem<GraphicsSystem>()) s->Remove(this);
}

}  // namespace sg
