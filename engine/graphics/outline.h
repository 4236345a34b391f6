#pragma once
// A highlight drawn around the object's renderers (and its children's) while the component is
// enabled (the switch is the component's enabled flag).
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/graphics/graphics_system.h"

namespace sg {

class Outline : public Component {
public:
    static constexpr std::string_view kTypeName = "Outline";
    Color color = Color::yellow();
    // Pixels.
    float width = 4.0f;

    void Fields(FieldVisitor& v) override {
        v.Field("color", color).Range(0, 1);
        v.Field("width", width).Min(0);
    }
    void OnEnable() override { GraphicsSystem::Of(engine()).outlines.Add(this); }
    void OnDisable() override {
        if (auto* s = engine().GetSystem<GraphicsSystem>()) s->outlines.Remove(this);
    }
};

// Shows an object only while the Outline beside this component is enabled: a look that belongs to
// the highlighted state (a stuck fly's silk wrapping). Checked after the frame's updates; switching
// it on and off makes nothing.
class OutlineShows : public Component {
public:
    static constexpr std::string_view kTypeName = "OutlineShows";
    Ref<GameObject> target;

    void Fields(FieldVisitor& v) override { v.Field("target", target); }
    void Awake() override { outline = gameObject()->GetComponent<Outline>(); }
    void LateUpdate() override {
        if (!target) return;
        const bool on = outline && outline->enabled();
        if (target->activeSelf() != on) target->SetActive(on);
    }

private:
    Outline* outline = nullptr;
};

}  // namespace sg
