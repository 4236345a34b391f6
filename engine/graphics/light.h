#pragma once
// A light for the renderer's shading. A directional light shines along its object's forward
// axis. A scene is lit by up to three directional lights, told apart by their role: the key
// light (the sun: diffuse light and the direction the blob shadows fall), a fill light from the
// other side that keeps shadowed faces from going black, and a rim light that brightens the
// edges facing away from the camera so that shapes stand off the background. A role without a
// light gets a soft default (see the renderer).
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/graphics/graphics_system.h"

namespace sg {

class Light : public Component {
public:
    static constexpr std::string_view kTypeName = "Light";
    enum class Type { Directional = 0, Point = 1 };
    enum class Role { Key = 0, Fill = 1, Rim = 2 };
    Type type = Type::Directional;
    Role role = Role::Key;
    Color color = Color::white();
    float intensity = 1.0f;
    // World units, for point lights.
    float range = 10.0f;

    void Fields(FieldVisitor& v) override {
        v.Field("type", type, {{"Directional", 0}, {"Point", 1}});
        v.Field("role", role, {{"Key", 0}, {"Fill", 1}, {"Rim", 2}});
        v.Field("color", color).Range(0, 1);
        v.Field("intensity", intensity).Min(0);
        v.Field("range", range).Min(0);
    }
    void OnEnable() override { GraphicsSystem::Of(engine()).lights.Add(this); }
    void OnDisable() override {
        if (auto* s = engine().GetSystem<GraphicsSystem>()) s->lights.Remove(this);
    }
};

}  // namespace sg
