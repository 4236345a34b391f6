#pragma once
// Names of meshes and materials, as authored fields write them:
//   meshes:    "primitive:Cube" (Sphere, Capsule, Cylinder, Plane, Quad), or a registered name;
//   materials: "color:#RRGGBB", "color:#RRGGBBAA" or "color:r,g,b[,a]" (0..1 each), optionally
//              followed by "|Unlit" or "|Transparent" for the shader; or a registered name.
// A mesh or material given to a component in code gets a generated name ("mesh#3"), held weakly,
// so that copies of the object (Instantiate) find the same asset while it is alive.
#include <memory>
#include <string>
#include <string_view>

#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"

namespace sg {

class AssetLibrary {
public:
    // Keeps the asset alive under `name` (replacing an earlier one of that name).
    static void RegisterMesh(std::string name, std::shared_ptr<Mesh> mesh);
    static void RegisterMaterial(std::string name, std::shared_ptr<Material> material);

    // The asset of that name, or nullptr (an empty name gives nullptr too). A material name that
    // is a colour makes the material once and hands out the same one afterwards.
    static std::shared_ptr<Mesh> FindMesh(std::string_view name);
    static std::shared_ptr<Material> FindMaterial(std::string_view name);
    // Like Find, but an unknown non-empty name is an EngineError saying what was asked for.
    static std::shared_ptr<Mesh> RequireMesh(std::string_view name);
    static std::shared_ptr<Material> RequireMaterial(std::string_view name);

    // The name under which the asset can be found again, giving it a generated one if it has
    // none; "" for nullptr.
    static std::string NameOf(const std::shared_ptr<Mesh>& mesh);
    static std::string NameOf(const std::shared_ptr<Material>& material);

    // Parses a colour name ("color:#RRGGBB", ...); false when `name` is not one.
    static bool ParseColor(std::string_view name, Color& out, std::string* shader = nullptr);
    // "color:#RRGGBBAA".
    static std::string ColorName(Color c);
};

}  // namespace sg
