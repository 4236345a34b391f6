/*
 * Builds a small running scene in which meshes can be cut, and gives the tests handles to its
 * parts. The constructor registers the component types, installs a scripted pointer, then creates
 * the services, the piece template and the block inside one construction batch. Tests call the
 * services through those handles, advance time with Frames, and read the results back from the
 * mesh filters and colliders. Cuts replace or change the block's mesh, so a test that needs an
 * uncut block builds a new scene.
 */
#pragma once
// A scene with a cuttable block (a subdivided cube with a renderer, a collider and a split
// target), the two splitting services and a piece template.
#include <memory>

#include "engine/core/engine.h"
#include "engine/graphics/assets.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/register_components.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/register_components.h"
#include "engine/tween/tweens.h"
#include "engine/ui/pointer.h"
#include "foundation/mesh/register_components.h"
#include "foundation/mesh/split_manager.h"
#include "foundation/mesh/split_manager_earthquake3d.h"
#include "foundation/mesh/test111.h"
#include "mesh_fixtures.h"

namespace sg::test {

// Tests compare materials by pointer, so this counts on the library returning the same object for
// the same name.
inline std::shared_ptr<sg::Material> Mat(const char* name) {
    return sg::AssetLibrary::RequireMaterial(name);
}

// An object with a mesh filter (holding `mesh`), a mesh renderer and a mesh collider.
inline sg::GameObject* MeshObject(sg::Scene& scene, const char* name, const Foundation::SplitMeshInfo& mesh) {
    sg::GameObject* go = scene.CreateGameObject(name);
    auto m = std::make_shared<sg::Mesh>(ToMesh(mesh));
    m->RecalculateBounds();
    go->AddComponent<sg::MeshFilter>()->SetMesh(m);
    go->AddComponent<sg::MeshRenderer>()->SetSharedMaterials({Mat("color:#FF0000")});
    // The collider takes the index list of all sub-meshes as one, so its index count can be
    // compared with the mesh's.
    go->AddComponent<sg::MeshCollider>()->SetMesh(mesh.vertices, mesh.triangles);
    return go;
}

struct SplitScene {
    sg::Engine engine;
    sg::Scene& scene;
    sg::ScriptedPointer* pointer = nullptr;
    sg::GameObject* block = nullptr;
    Foundation::SplitTarget* target = nullptr;
    Foundation::SplitManager* split = nullptr;
    Foundation::SplitManager_Earthquake3d* quake = nullptr;

    explicit SplitScene(int subdivisions = 4) : scene(engine.CreateScene("split")) {
        sg::RegisterGraphicsComponents();
        sg::RegisterPhysicsComponents();
        Foundation::RegisterFoundationMeshComponents();
        auto source = std::make_unique<sg::ScriptedPointer>();
        // The raw pointer is taken before ownership moves to the input; it stays usable as long as
        // the input keeps this source.
        pointer = source.get();
        sg::Input::Of(engine).SetSource(std::move(source));
        sg::Engine::Construction batch(engine);
        sg::GameObject* services = scene.CreateGameObject("Services");
        split = services->AddComponent<Foundation::SplitManager>();
        quake = services->AddComponent<Foundation::SplitManager_Earthquake3d>();
        sg::GameObject* piece = MeshObject(scene, "Piece", Cube(1, 1));
        // The template is inactive, so a piece that comes back active was switched on by the
        // split.
        piece->SetActive(false);
        split->pref_piece = piece;
        block = MeshObject(scene, "Block", Cube(subdivisions, 1));
        // Off the origin, so that local and world coordinates differ: a cut at local height 0 lies
        // at world height 1.
        block->transform()->SetPosition({3, 1, 0});
        target = block->AddComponent<Foundation::SplitTarget>();
        target->MaterialSplit = "color:#00FF00";
        target->Center_otherMat = "color:#0000FF";
        batch.Finish();
    }
    sg::Mesh& MeshOf(sg::GameObject* go) { return *go->GetComponent<sg::MeshFilter>()->mesh(); }
    sg::MeshCollider* ColliderOf(sg::GameObject* go) { return go->GetComponent<sg::MeshCollider>(); }
    void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) engine.Tick(dt);
    }
};

}  // namespace sg::test
