/*
 * Records where a moving object has been, as world points ordered from oldest to newest, and
 * reports a local box around them. LateUpdate first ages and drops points, then adds one, so an
 * existing trail still runs out after emitting is switched off.
 */
#include "engine/graphics/trail_renderer.h"

#include "engine/core/engine.h"

namespace sg {

void TrailRenderer::Awake() {
    trail.reserve(64);
}

void TrailRenderer::LateUpdate() {
    const float dt = engine().time().deltaTime;
    std::size_t w = 0;
    for (std::size_t r = 0; r < trail.size(); ++r) {
        trail[r].age += dt;
        // Survivors move down in place, keeping their order. With time 0.5, a point aged 0.49 is
        // dropped after a 0.02 s frame.
        if (trail[r].age < time) trail[w++] = trail[r];
    }
    trail.resize(w);
    if (!emitting) return;
    const Vector3 p = transform()->position();
    if (trail.empty() || Vector3::Distance(trail.back().position, p) >= minVertexDistance)
        trail.push_back({p, 0});
}

Bounds TrailRenderer::localBounds() const {
    if (trail.empty()) return Bounds();
    const Transform* t = transform();
    Vector3 mn = t->InverseTransformPoint(trail[0].position), mx = mn;
    for (const auto& p : trail) {
        // Points go into local space because bounds() applies the object's transform again.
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
