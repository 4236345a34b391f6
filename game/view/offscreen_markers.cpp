/*
 * Assigns a fixed pool of marker objects to off-screen targets late in the frame. Awake caches
 * each marker's parts in a slot; Do measures the play field, then Show projects each target, asks
 * Place for the edge point and claims the next free slot. The count in used ties these together:
 * it restarts at zero on each pass, and slots at or beyond it are hidden at the end.
 */
#include "game/view/offscreen_markers.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/di/container.h"
#include "engine/graphics/camera.h"
#include "engine/ui/canvas.h"
#include "game/view/play_targets.h"

namespace silkgrove {

void OffscreenMarkers::Fields(sg::FieldVisitor& v) {
    v.Field("markers", markers);
    v.Field("bar", bar);
    v.Field("edgeInset", edgeInset).Min(0);
    v.Field("flyColor", flyColor).Range(0, 1);
    v.Field("zoneColor", zoneColor).Range(0, 1);
    v.Field("flyIcon", flyIcon);
    v.Field("zoneIcon", zoneIcon);
}

void OffscreenMarkers::Inject(sg::Injector& in) {
    in.Require(sceneState);
    in.Optional(treeManager);
    in.Optional(flyingObjects);
}

void OffscreenMarkers::Awake() {
    slots.clear();
    slots.reserve(markers.size());
    for (auto& m : markers) {
        // Empty entries are skipped, so there can be fewer slots than authored markers.
        if (!m) continue;
        Slot s;
        s.object = m->gameObject();
        s.badge = s.object->GetComponent<sg::Image>();
        if (m->childCount() > 0) s.arrow = m->GetChild(0);
        if (m->childCount() > 1) s.icon = m->GetChild(1)->gameObject()->GetComponent<sg::Image>();
        s.object->SetActive(false);
        slots.push_back(s);
    }
}

void OffscreenMarkers::OnEnable() {
    AbstractBehaviour::OnEnable();
    Observe<Foundation::IOnLateUpdate>(sceneState->OnLateUpdate());
}

// Scales the line from the field's centre until it meets the nearer inset edge. For a 1000 x 600
// field, inset 50 and a target at (1500, 800), d is (1000, 500), sx is 0.45 and sy 0.5, so the
// marker lands at (950, 525), turned about 26.6 degrees.
OffscreenMarkers::Placement OffscreenMarkers::Place(sg::Vector2 screen, bool behind, float width, float top,
                                                    float inset) {
    Placement p;
    const sg::Vector2 centre{width * 0.5f, top * 0.5f};
    sg::Vector2 d{screen.x - centre.x, screen.y - centre.y};
    // Perspective projection mirrors a point behind the camera, so the direction is turned round.
    if (behind) d = {-d.x, -d.y};
    p.inView = !behind && screen.x >= 0 && screen.x <= width && screen.y >= 0 && screen.y <= top;
    // A target on the centre has no direction; straight down is chosen so that the marker still
    // reaches an edge.
    if (d.sqrMagnitude() < 1e-6f) d = {0, -1};
    const float hx = std::max(0.0f, centre.x - inset), hy = std::max(0.0f, centre.y - inset);
    const float sx = std::fabs(d.x) > 1e-6f ? hx / std::fabs(d.x) : 1e30f;
    const float sy = std::fabs(d.y) > 1e-6f ? hy / std::fabs(d.y) : 1e30f;
    const float s = std::min(sx, sy);
    p.position = {centre.x + d.x * s, centre.y + d.y * s};
    p.angle = std::atan2(d.y, d.x) * sg::Mathf::Rad2Deg;
    return p;
}

void OffscreenMarkers::Show(const sg::Camera& camera, sg::Vector3 world, Kind kind, float width, float top,
                            float inset) {
    // Flies are offered before zones, so when slots run out it is the later targets that go
    // without.
    if (used >= static_cast<int>(slots.size())) return;
    const sg::Vector3 screen = camera.WorldToScreenPoint(world);
    const Placement p = Place({screen.x, screen.y}, screen.z < 0, width, top, inset);
    if (p.inView) return;
    Slot& s = slots[static_cast<std::size_t>(used++)];
    if (!s.object->activeSelf()) s.object->SetActive(true);
    s.object->transform()->SetPosition({p.position.x, p.position.y, 0});
    if (s.arrow) s.arrow->SetLocalRotation(sg::Quaternion::Euler(0, 0, p.angle));
    // The kind stays with the slot while it is hidden, so colour and sprite are set only when the
    // kind changes; the initial -1 forces the first setting.
    if (s.kind != static_cast<int>(kind)) {
        s.kind = static_cast<int>(kind);
        if (s.badge) s.badge->color = kind == Kind::Fly ? flyColor : zoneColor;
        if (s.icon) s.icon->sprite = kind == Kind::Fly ? flyIcon : zoneIcon;
    }
}

void OffscreenMarkers::Do(float) {
    // Reset before the camera check: without a camera no slot is claimed and the loop below hides
    // them all.
    used = 0;
    const sg::Engine& e = engine();
    const sg::Camera* camera = sg::Camera::main(engine());
    if (camera && e.screenWidth > 0 && e.screenHeight > 0) {
        const float width = static_cast<float>(e.screenWidth);
        float top = static_cast<float>(e.screenHeight);
        if (bar) {
            sg::Vector3 corners[4];
            bar->GetWorldCorners(corners);
            // The clamp keeps at least half the screen as field: at height 1000, top stays between
            // 500 and 1000 wherever the bar is.
            top = std::clamp(std::min(corners[0].y, corners[3].y), top * 0.5f, top);
        }
        float scale = 1.0f;
        if (const auto* canvas = gameObject()->GetComponentInParent<sg::Canvas>())
            scale = canvas->scaleFactor();
        // Place works in pixels, so canvas units are converted: 70 at scale factor 1.5 becomes
        // 105.
        const float inset = edgeInset * scale;
        if (flyingObjects)
            ForEachStuckFly(*flyingObjects,
                            [&](sg::Vector3 p) { Show(*camera, p, Kind::Fly, width, top, inset); });
        if (treeManager)
            ForEachShownZone(*treeManager, [&](const ZoneSpan& z) {
                Show(*camera, z.centre, Kind::Zone, width, top, inset);
            });
    }
    for (int i = used; i < static_cast<int>(slots.size()); ++i)
        if (slots[static_cast<std::size_t>(i)].object->activeSelf())
            slots[static_cast<std::size_t>(i)].object->SetActive(false);
    shown = used;
}

}  // namespace silkgrove
