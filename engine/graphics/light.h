#pragma once
// A light for the renderer's simple lighting. A directional light shines along its object's
// forward axis.
#include "engine/core/component.h"

namespace sg {

class Light : public Component {
public:
    static constexpr std::string_view kTypeName = "Light";
    enum class Type { Directional = 0, Point = 1 };
    Type type = Type::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
    // World units, for point lights.
    float range = 10.0f;

    void Fields(FieldVisitor& v) override {
        v.Field("type", type, {{"Directional", 0}, {"Point", 1}});
        v.Field("color", color).Range(0, 1);
        v.Field("intensity", intensity).Min(0);
        v.Field("range", range).Min(0);
    }
};

}  // namespace sg
