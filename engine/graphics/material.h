#pragma once
// How a renderer draws: a shader, a main colour ("_Color"), a main texture ("_MainTex", by
// name) and named colour, float and integer properties. Materials are shared assets
// (std::shared_ptr<Material>); Renderer::materials() hands out per-renderer copies. The shader is
// set by name and resolved to its kind there and then, so that a renderer reads the kind each
// frame and never compares names.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace sg {

class Material {
public:
    Material() = default;
    explicit Material(Color c, std::string name = {}) : name(std::move(name)), mainColor(c) {}

    // The shaders: "Lit" (the colour under the scene's lights), "Unlit" (the colour as it is),
    // "Varied" (lit, its colour varying in blotches and streaks over the surface: bark,
    // foliage), "Transparent" (alpha blended, unlit), "Shadow" (a soft round blob over a quad,
    // darkening what is behind it: a creature's shadow on the tree) and "Glow" (alpha blended,
    // unlit, fading from the middle of its quad to the edges: the halo of a strand).
    enum class ShaderKind { Lit, Unlit, Transparent, Shadow, Glow, Varied };
    // The kind of a shader name; false (and `out` untouched) for a name that is none of them.
    static bool ShaderKindOf(std::string_view shaderName, ShaderKind& out);
    static std::string_view NameOf(ShaderKind kind);

    std::string name;
    // A name that is no shader's keeps the shader as it was and gives false.
    bool SetShader(std::string_view shaderName);
    void SetShader(ShaderKind kind) { shading = kind; }
    ShaderKind shaderKind() const { return shading; }
    std::string_view shader() const { return NameOf(shading); }
    // Drawn blended: a transparent kind, or a colour whose alpha is below 1.
    bool blended() const {
        return shading == ShaderKind::Transparent || shading == ShaderKind::Shadow || shading == ShaderKind::Glow ||
               mainColor.a < 0.999f;
    }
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
    ShaderKind shading = ShaderKind::Lit;
    std::vector<Property> properties;
};

}  // namespace sg
