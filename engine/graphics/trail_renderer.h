#pragma once
// A fading trail behind a moving object, drawn by the renderer from the positions it records.
// Here it keeps the recorded points (world positions with their age) so that a renderer can draw
// them; switching `emitting` off stops adding points, Clear() drops them.
#include <vector>

#include "engine/graphics/renderer.h"

namespace sg {

class TrailRenderer : public Renderer {
public:
    static constexpr std::string_view kTypeName = "TrailRenderer";
    // Seconds a point stays.
    float time = 0.5f;
    // World units.
    float startWidth = 0.1f;
    float endWidth = 0.0f;
    // World units the object must move before a new point is recorded.
    float minVertexDistance = 0.1f;
    bool emitting = true;

    struct Point {
        Vector3 position;
        float age;  // seconds
    };
    const std::vector<Point>& points() const { return trail; }
    void Clear() { trail.clear(); }

    Bounds localBounds() const override;
    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void LateUpdate() override;

private:
    std::vector<Point> trail;  // grows once, then reused
};

}  // namespace sg
