#pragma once
// A fading trail behind a moving object, drawn by the renderer from the positions it records.
// Here it keeps the recorded points (world positions with their age) so that a renderer can draw
// them; switching `emitting` off stops adding points, Clear() drops them.
#include <vector>

#include "engine/graphics/billboard_vertex.h"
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
    // Appends the trail as a ribbon facing a camera that looks along `viewDirection`: one quad
    // from each recorded point to the next (the last to the object itself), its width going from
    // startWidth to endWidth and its alpha from the colour's to 0 as the points age. Gives the
    // count of corners appended.
    int BuildQuads(Vector3 viewDirection, Color color, std::vector<BillboardVertex>& out) const;

    Bounds localBounds() const override;
    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void LateUpdate() override;

private:
    std::vector<Point> trail;  // grows once, then reused
};

}  // namespace sg
