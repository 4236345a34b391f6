#pragma once
// The sky behind a scene and the light of the air: a vertical gradient from the horizon colour
// at the bottom of the view to the zenith colour at its top, and the ambient light on every lit
// surface. The first enabled sky wins; a scene without one gets a gradient made from its camera's
// background colour and the renderer's own ambient light. A level's theme (dawn, day, sunset,
// night) carries one.
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/graphics/graphics_system.h"

namespace sg {

class Sky : public Component {
public:
    static constexpr std::string_view kTypeName = "Sky";
    Color zenith{0.45f, 0.68f, 0.90f, 1};
    Color horizon{0.86f, 0.93f, 0.90f, 1};
    Color ambient{0.50f, 0.50f, 0.56f, 1};
    // How far up the view (0 bottom, 1 top) the horizon colour starts turning into the zenith's.
    float horizonHeight = 0.15f;

    void Fields(FieldVisitor& v) override {
        v.Field("zenith", zenith).Range(0, 1);
        v.Field("horizon", horizon).Range(0, 1);
        v.Field("ambient", ambient).Range(0, 1);
        v.Field("horizonHeight", horizonHeight).Range(0, 1);
    }
    void OnEnable() override { GraphicsSystem::Of(engine()).skies.Add(this); }
    void OnDisable() override {
        if (auto* s = engine().GetSystem<GraphicsSystem>()) s->skies.Remove(this);
    }
};

}  // namespace sg
