#pragma once
// Low-poly meshes of the game's things, generated once and shared like the primitives, under the
// same names ("primitive:Leaf" in a MeshFilter's "mesh" field) once Register() has added them as
// a source of the engine's primitives. Every face is flat-shaded (its
// own vertices and normal), which gives the faceted look; flat shapes (leaves, petals, wings)
// are single sheets that the renderer lights from both sides. Sizes are for a scale of 1:
//   Branch      tapered 7-sided log, 1 long along +y from the origin, 0.5 thick at the base
//   Leaf        a folded leaf in the x-y plane, stem at the origin, 1 long along +y, 0.45 wide
//   Petal       a rounder sheet like the leaf, 0.6 long
//   Flower      six petals round a raised centre, facing -z, 1 across; sub-mesh 0 the petals,
//               sub-mesh 1 the centre (two materials)
//   SpiderBody  abdomen behind (-z) and head in front (+z), about 1 long, back up (+y), with
//               fangs; sub-mesh 0 the body, 1 the eyes, 2 the pupils, 3 a glint on the back
//   SpiderLeg   a jointed leg from the origin out along +x (0.9) with its knee raised; pivot at
//               the hip, so a rotation about y swings it forward and back
//   FlyBody     a plump body 0.6 long along +z with a head; sub-mesh 0 body, 1 eyes
//   FlyWing     a rounded wing from the origin along +x, 0.55 long, in the x-z plane
//   Spiky       a ball of 0.7 with twelve cone spikes reaching to 1 across: for enemies
//   Coin        a disc of 1 across and 0.12 thick facing -z, with a raised rim; sub-mesh 0 the
//               faces, 1 the rim
//   Star        a five-pointed star 1 across, 0.2 thick, facing -z
//   Bough       a tree part in the unit box of a cube: along x from -0.5 (the base, 1 thick) to
//               0.5 (0.72 thick), bowed up a little in the middle, with knotted rings
//   LeafCluster eleven leaves fanned round the origin in the x-y plane, about 1 across;
//               sub-mesh 0 the leaves behind, 1 the lighter ones in front
//   Foliage     a backdrop: a sheet facing -z from x -0.5 to 0.5, y 0 up to a skyline of
//               round crowns (1 at the tallest)
//   WaspBody    a wasp along +z, about 1.1 long: a banded abdomen ending in a sting behind a
//               narrow waist, thorax, head and eyes; sub-mesh 0 yellow, 1 black
//   Bud         a closed bud on a short stalk, 1 long along +x from the origin, 0.6 thick;
//               sub-mesh 0 the sepals, 1 the tip
#include <memory>
#include <string_view>

#include "engine/graphics/mesh.h"

namespace sg {

namespace GameMeshes {
std::shared_ptr<Mesh> Branch();
std::shared_ptr<Mesh> Leaf();
std::shared_ptr<Mesh> Petal();
std::shared_ptr<Mesh> Flower();
std::shared_ptr<Mesh> SpiderBody();
std::shared_ptr<Mesh> SpiderLeg();
std::shared_ptr<Mesh> FlyBody();
std::shared_ptr<Mesh> FlyWing();
std::shared_ptr<Mesh> Spiky();
std::shared_ptr<Mesh> Coin();
std::shared_ptr<Mesh> Star();
std::shared_ptr<Mesh> Bough();
std::shared_ptr<Mesh> LeafCluster();
std::shared_ptr<Mesh> Foliage();
std::shared_ptr<Mesh> WaspBody();
std::shared_ptr<Mesh> Bud();
// "Leaf", "Flower", ...; nullptr for another name.
std::shared_ptr<Mesh> ByName(std::string_view name);
// Makes them the engine's "primitive:<Name>" meshes (Primitives::AddSource; once is enough).
void Register();
}  // namespace GameMeshes

}  // namespace sg
