#pragma once
// The built-in meshes, made once and shared (edit a copy: MeshFilter::mesh). Each has outward
// normals and UVs, is centred on the origin and is named "primitive:<Name>", the name authored
// fields use ("mesh": "primitive:Cube").
//   Cube      1 x 1 x 1
//   Sphere    diameter 1
//   Capsule   diameter 1, height 2 along y
//   Cylinder  diameter 1, height 2 along y
//   Plane     10 x 10 in x-z, facing +y
//   Quad      1 x 1 in x-y, facing -z (toward a camera that looks along +z)
#include <memory>
#include <string_view>

#include "engine/graphics/mesh.h"

namespace sg {

namespace Primitives {
std::shared_ptr<Mesh> Cube();
std::shared_ptr<Mesh> Sphere();
std::shared_ptr<Mesh> Capsule();
std::shared_ptr<Mesh> Cylinder();
std::shared_ptr<Mesh> Plane();
std::shared_ptr<Mesh> Quad();
// A source of more shared meshes under "primitive:<Name>": the mesh of a name it has, else
// nullptr. The game adds its own shapes this way; the engine holds none of them.
using MeshSource = std::shared_ptr<Mesh> (*)(std::string_view name);
// Adds a source, asked after the built-in meshes and the sources added before it (adding one
// twice adds it once).
void AddSource(MeshSource source);
// "Cube", "Sphere", ..., then what the added sources have; nullptr for another name.
std::shared_ptr<Mesh> ByName(std::string_view name);
}  // namespace Primitives

}  // namespace sg
