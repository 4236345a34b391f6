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

}  // namespace sg
