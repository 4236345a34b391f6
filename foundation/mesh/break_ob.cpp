/*
 * Runs the life of a pooled piece: a spawn fills its mesh, materials, collider and pose from the
 * parameters, one of the show methods places it, and Dispose clears it and hands it back. Place is
 * the shared step that moves the root and decides whether physics drives the body. The installer
 * binds the pool first and fills it with copies of the template in Awake.
 */
#include "foundation/mesh/break_ob.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "foundation/mesh/break_ob_manager.h"
#include "foundation/mesh/break_ob_target.h"

namespace Foundation {

using sg::Vector3;

namespace {
const std::vector<sg::EnumName> kBackWallNames = {{"not", 0}, {"thin", 10}, {"fat", 20}};
const std::vector<sg::EnumName> kBreakNames = {{"part", 0}, {"all", 10}};
}  // namespace

void BreakObTarget::Fields(sg::FieldVisitor& v) {
    v.Field("isNeedDelOb", isNeedDelOb);
    v.Field("typeBackWallOskol", typeBackWallOskol, kBackWallNames);
    v.Field("typeBackWallStand", typeBackWallStand, kBackWallNames);
    v.Field("widthWall", widthWall).Min(0);
    v.Field("typeBreakOb", typeBreakOb, kBreakNames);
    v.Field("countPowerBox", countPowerBox).Min(1);
    v.Field("lengthPowerBox", lengthPowerBox).Min(0.001f);
}

// --- pieces ---

void BreakOb_std::Awake() {
    sg::GameObject* go = gameObject();
    rigidbody = go->GetComponentInChildren<sg::Rigidbody>(true);
    meshCollider = go->GetComponentInChildren<sg::MeshCollider>(true);
    meshFilter = go->GetComponentInChildren<sg::MeshFilter>(true);
    meshRenderer = go->GetComponentInChildren<sg::MeshRenderer>(true);
    if (!rigidbody || !meshFilter)
        throw sg::EngineError(Path() + ": a piece needs a Rigidbody and a MeshFilter on it or below it");
    GOBMesh = rigidbody->gameObject();
    // Kept for the life of the piece: each spawn writes its shape into this mesh and Dispose
    // empties it.
    mesh = meshFilter->mesh();
}

void BreakOb_std::OnSpawned(const ParamBreakObFactory& param, sg::IDespawner& p) {
    pool = &p;
    paramBreakObFactory = param;
    const ParamMeshBreakOb& m = paramBreakObFactory.paramMeshBreakOb;
    WriteBreakMesh(m, *mesh);
    if (meshRenderer) meshRenderer->SetSharedMaterials(paramBreakObFactory.materials);
    transform()->SetRotation(paramBreakObFactory.rotOldOb);
    transform()->SetLocalScale(paramBreakObFactory.scaleOldOb);
    // Where the body sits below the root, physics moves it away from the root during use, so each
    // spawn has to put it back at its offset.
    GOBMesh->transform()->SetLocalPosition(m.offsetCenter);
    // The offsets and the triangle list below address points 0 to 5, so only a set of exactly six
    // is used.
    if (meshCollider && m.verticesForCol.size() == 6) {
        std::vector<Vector3> points = m.verticesForCol;
        // Dividing by the scale cancels the scale set on the root: at scale 2 a point moves 0.25
        // in mesh space, which is 0.5 once scaled.
        const Vector3 s = paramBreakObFactory.scaleOldOb;
        points[0].x += 0.5f / s.x;
        points[1].y += 0.5f / s.y;
        points[2].z += 0.5f / s.z;
        points[3].x += 0.5f / s.x;
        points[4].y += 0.5f / s.y;
        points[5].z += 0.5f / s.z;
        meshCollider->convex = true;
        meshCollider->SetMesh(std::move(points),
                              {0, 1, 5, 0, 5, 4, 0, 4, 2, 0, 2, 1, 3, 4, 5, 3, 5, 1, 3, 1, 2, 3, 2, 4});
    }
}

void BreakOb_std::Place(Vector3 position, bool kinematic) {
    transform()->SetPosition(position);
    rigidbody->isKinematic = kinematic;
}

void BreakOb_std::ShowOnScane() {
    Place(paramBreakObFactory.posOldOb, false);
}
void BreakOb_std::LazyStart() {
    // Kinematic, so gravity does not pull the piece further down while it waits.
    Place(Vector3(0, -1000, 0), true);
}
void BreakOb_std::LazyFinish_ShowOnScane() {
    Place(paramBreakObFactory.posOldOb, false);
}

void BreakOb_std::Dispose() {
    // A piece without a pool is not in use, so a repeated call does nothing.
    if (!pool) return;
    mesh->Clear();
    transform()->SetRotation(sg::Quaternion::identity());
    transform()->SetLocalScale(Vector3(1, 1, 1));
    // Frees the copied mesh data and this copy's hold on the materials while the piece waits in
    // the pool.
    paramBreakObFactory = ParamBreakObFactory();
    rigidbody->isKinematic = true;
    pool->DespawnComponent(this);
}

void BreakOb_goZ::ShowOnScane() {
    BreakOb_std::ShowOnScane();
    // The base call must come first: it makes the body non-kinematic, and a kinematic body does
    // not respond to forces.
    rigidbody->AddForce(Vector3(0, 0, 1) * 500 + Vector3(0, 1, 0) * 50, sg::ForceMode::Impulse);
}

// --- the pool's installer ---

void BreakObFactory::Fields(sg::FieldVisitor& v) {
    v.Field("poolSize", poolSize).Range(0, 1000);  // made whole at start: bounded like the element pools
    v.Field("pref_breakOb", pref_breakOb);
}

void BreakObFactory::InstallBindings(sg::DiContainer& container) {
    installedIn = &container;
    factory = std::make_unique<AbstractBreakOb::Factory>();
    container.BindOwned<AbstractBreakOb::Factory>(factory.get(), *this);
}

void BreakObFactory::Awake() {
    if (!pref_breakOb) throw sg::EngineError(Path() + ": pref_breakOb, the piece template, is not set");
    // Needs the container and the pool object that InstallBindings stored, so the bindings must be
    // installed before this runs.
    factory->Init(*installedIn, *pref_breakOb, poolSize, transform());
}

}  // namespace Foundation
