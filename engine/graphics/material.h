#pragma once
// How a renderer draws: a shader name, a main colour ("_Color"), a main texture ("_MainTex", by
// name) and named colour, float and integer properties. Materials are shared assets
// (std::shared_ptr<Material>); Renderer::materials() hands out per-renderer copies.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace sg {

class Material {
public:
    Material() = default;
    explicit Material(Color c, std::string name = {}) : name(std::move(name)), mainColor(c) {}

    std::string name;
    // "Lit" (flat colour with simple lighting), "Unlit", "Transparent" (alpha blended, unlit).
    std::string shader = "Lit";
    // Texture name under content/sprites (empty: none).
    std::string mainTexture;

    Color color() const { return mainColor; }
    void SetColor(Color c) { mainColor = c; }

    // Named properties; "_Color" is the main colour and "_MainTex" the main texture's name.
    // Reading a property that was never set gives black, 0 or 0.
    void SetColor(std::string_view property, Color c);
    Color GetColor(std::string_view property) const;
    void SetFloat(std::string_view property, float v);
    float GetFloat(std::string_view property) const;
    void SetInt(std::string_view property, int v);
    int GetInt(std::string_view property) const;
    bool HasProperty(std::string_view property) const;

private:
    enum class Kind { Color, Float, Int };
    struct Property {
        std::string name;
        Kind kind;
        Color color;
        float f = 0;
        int i = 0;
    };
    Property* Find(std::string_view property, Kind kind);
    const Property* Find(std::string_view property, Kind kind) const;
    Property& Get(std::string_view property, Kind kind);

    Color mainColor = Color::white();
    std::vector<Property> properties;
};

}  // namespace sg
