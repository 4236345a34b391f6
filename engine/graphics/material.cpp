/*
 * Resolves shader names to kinds and back through one name table, and stores a material's named
 * values in a small list searched linearly. The setters go through Get, which creates a missing
 * entry, while the getters go through Find and fall back to black or zero without adding anything.
 * "_Color" bypasses the list in the colour accessors and lives in mainColor.
 */
#include "engine/graphics/material.h"

#include <iterator>

namespace sg {

namespace {
// Indexed by ShaderKind, so the order must match the enum: "Shadow" at index 3 is
// ShaderKind::Shadow. A new kind needs its name at the same position.
constexpr std::string_view kShaderNames[] = {"Lit", "Unlit", "Transparent", "Shadow", "Glow", "Varied"};
}

bool Material::ShaderKindOf(std::string_view shaderName, ShaderKind& out) {
    for (std::size_t i = 0; i < std::size(kShaderNames); ++i)
        if (kShaderNames[i] == shaderName) {
            out = static_cast<ShaderKind>(i);
            return true;
        }
    return false;
}

std::string_view Material::NameOf(ShaderKind kind) {
    return kShaderNames[static_cast<std::size_t>(kind)];
}

bool Material::SetShader(std::string_view shaderName) {
    return ShaderKindOf(shaderName, shading);
}

// Name and kind must both match, so one name can hold a colour, a float and an integer as three
// separate entries.
Material::Property* Material::Find(std::string_view property, Kind kind) {
    for (auto& p : properties)
        if (p.kind == kind && p.name == property) return &p;
    return nullptr;
}

const Material::Property* Material::Find(std::string_view property, Kind kind) const {
    for (const auto& p : properties)
        if (p.kind == kind && p.name == property) return &p;
    return nullptr;
}

// The reference points into the vector and lasts only until the next property is added; the
// setters write through it at once.
Material::Property& Material::Get(std::string_view property, Kind kind) {
    if (Property* p = Find(property, kind)) return *p;
    properties.push_back({std::string(property), kind, Color::black(), 0, 0});
    return properties.back();
}

void Material::SetColor(std::string_view property, Color c) {
    if (property == "_Color") {
        mainColor = c;
        return;
    }
    Get(property, Kind::Color).color = c;
}

Color Material::GetColor(std::string_view property) const {
    if (property == "_Color") return mainColor;
    const Property* p = Find(property, Kind::Color);
    return p ? p->color : Color::black();
}

void Material::SetFloat(std::string_view property, float v) {
    Get(property, Kind::Float).f = v;
}

float Material::GetFloat(std::string_view property) const {
    const Property* p = Find(property, Kind::Float);
    return p ? p->f : 0.0f;
}

void Material::SetInt(std::string_view property, int v) {
    Get(property, Kind::Int).i = v;
}

int Material::GetInt(std::string_view property) const {
    const Property* p = Find(property, Kind::Int);
    return p ? p->i : 0;
}

bool Material::HasProperty(std::string_view property) const {
    if (property == "_Color" || property == "_MainTex") return true;
    for (const auto& p : properties)
        if (p.name == property) return true;
    return false;
}

}  // namespace sg
