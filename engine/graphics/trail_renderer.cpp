/*
 * Records where the object has been and turns those points into a ribbon of camera-facing quads.
 * LateUpdate() ages the points, drops the expired ones and adds the current position. The list
 * therefore runs from oldest to newest, an order BuildQuads() relies on when it joins neighbours
 * and ends at the object.
 */
#include "engine/graphics/trail_renderer.h"

#include <algorithm>
#include <initializer_list>

#include "engine/core/engine.h"

namespace sg {

void TrailRenderer::Awake() {
    // At most one point is added per frame, so the default 0.5 seconds at 60 frames per second
    // needs about 30.
    trail.reserve(64);
}

void TrailRenderer::LateUpdate() {
    const float dt = engine().time().deltaTime;
    std::size_t w = 0;
    for (std::size_t r = 0; r < trail.size(); ++r) {
        trail[r].age += dt;
        // Compacts in place and keeps the order; w never passes r, so no unread point is
        // overwritten.
        if (trail[r].age < time) trail[w++] = trail[r];
    }
    trail.resize(w);
    // Tested after the ageing, so a trail that has stopped emitting still runs out.
    if (!emitting) return;
    const Vector3 p = transform()->position();
    if (trail.empty() || Vector3::Distance(trail.back().position, p) >= minVertexDistance)
        trail.push_back({p, 0});
}

int TrailRenderer::BuildQuads(Vector3 viewDirection, Color color, std::vector<BillboardVertex>& out) const {
    const std::size_t first = out.size();
    // Keeps the divisions below valid when time is 0.
    const float life = std::max(time, 1e-4f);
    const Vector3 head = transform()->position();
    const std::size_t n = trail.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3 a = trail[i].position;
        const Vector3 b = i + 1 < n ? trail[i + 1].position : head;
        const float ageA = trail[i].age, ageB = i + 1 < n ? trail[i + 1].age : 0.0f;
        const Vector3 dir = b - a;
        if (dir.sqrMagnitude() < 1e-10f) continue;
        Vector3 side = Vector3::Cross(dir, viewDirection);
        // A segment that runs along the view direction has no sideways direction to normalise.
        if (side.sqrMagnitude() < 1e-10f) continue;
        side = side.normalized();
        // With time 0.5, an age of 0.25 gives 0.5: widths 0.1 to 0 give a half width of 0.025
        // there, and alpha is halved.
        const float ta = Mathf::Clamp01(ageA / life), tb = Mathf::Clamp01(ageB / life);
        const float wa = Mathf::Lerp(startWidth, endWidth, ta) * 0.5f;
        const float wb = Mathf::Lerp(startWidth, endWidth, tb) * 0.5f;
        const Color ca{color.r, color.g, color.b, color.a * (1 - ta)};
        const Color cb{color.r, color.g, color.b, color.a * (1 - tb)};
        const Vector3 q[4] = {a - side * wa, a + side * wa, b + side * wb, b - side * wb};
        const Color c[4] = {ca, ca, cb, cb};
        const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        // Two triangles that share the diagonal 0-2, six corners per segment.
        for (int k : {0, 1, 2, 0, 2, 3}) out.push_back({q[k], uv[k][0], uv[k][1], c[k]});
    }
    return static_cast<int>(out.size() - first);
}

Bounds TrailRenderer::localBounds() const {
    if (trail.empty()) return Bounds();
    const Transform* t = transform();
    // Starts from the first point, not from zero, so the box does not stretch to the object's
    // origin. Points are stored in world space, while bounds() expects local space.
    Vector3 mn = t->InverseTransformPoint(trail[0].position), mx = mn;
    for (const auto& p : trail) {
        Vector3 l = t->InverseTransformPoint(p.position);
        mn = Vector3::Min(mn, l);
        mx = Vector3::Max(mx, l);
    }
    Bounds b;
    b.SetMinMax(mn, mx);
    return b;
}

void TrailRenderer::Fields(FieldVisitor& v) {
    Renderer::Fields(v);
    v.Field("time", time).Min(0);
    v.Field("startWidth", startWidth).Min(0);
    v.Field("endWidth", endWidth).Min(0);
    v.Field("minVertexDistance", minVertexDistance).Min(0);
    v.Field("emitting", emitting);
}

}  // namespace sg
