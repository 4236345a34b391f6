/*
 * Cuts meshes by reading one into an editable SplitMeshInfo, passing that copy through the
 * cutting, capping and squashing steps, then writing it to a collider and a render mesh. The
 * collider comes before any write that hands the buffers over. Operations that add a sub-mesh for
 * the cut also add a material, so the two lists stay matched. The earthquake part instead stores
 * base vertices and weights once, and a tweened force then moves the live mesh from them.
 */
#include "foundation/mesh/split_manager.h"

#include <cmath>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/engine_error.h"
#include "engine/graphics/assets.h"
#include "engine/physics/mesh_collider.h"
#include "engine/tween/tweens.h"
#include "engine/ui/pointer.h"
#include "foundation/mesh/fun_mesh.h"
#include "foundation/mesh/split_manager_earthquake3d.h"
#include "foundation/mesh/test111.h"

namespace Foundation {

namespace {

// The cut material goes last because the cap or crushed rim becomes the last sub-mesh. On a target
// that keeps being trimmed the list grows: one material becomes two after the first cut and three
// after the second.
std::vector<std::shared_ptr<sg::Material>> ExtendedMaterials(ISplitTarget& target, float valueSplit) {
    std::vector<std::shared_ptr<sg::Material>> list;
    if (sg::MeshRenderer* r = target.Get_Renderer()) list = r->sharedMaterials();
    list.push_back(target.Get_MaterialSplit(valueSplit));
    return list;
}

sg::Mesh& MeshOf(sg::GameObject& object) {
    auto* filter = object.GetComponentInChildren<sg::MeshFilter>(true);
    if (!filter)
        throw sg::EngineError(object.Path() + ": a cut needs a MeshFilter on the object or below it");
    return *filter->mesh();
}

sg::Mesh& MeshOf(ISplitTarget& target) {
    sg::MeshFilter* filter = target.Get_MeshFilter();
    if (!filter)
        throw sg::EngineError(target.Get_GameObject()->Path() + ": a split target needs a MeshFilter");
    return *filter->mesh();
}

void SetMaterials(sg::GameObject& object, std::vector<std::shared_ptr<sg::Material>> list) {
    if (auto* r = object.GetComponentInChildren<sg::MeshRenderer>(true))
        r->SetSharedMaterials(std::move(list));
}

// The comparison is strict: for a mesh whose top is at 0.5, a plane at 0.6 gives true, but one at
// exactly 0.5 gives false and the cut goes ahead.
bool WhollyBelow(ISplitTarget& target, KordinataSplit axis, float valueSplit) {
    return AxisOf(MeshOf(target).bounds().max(), axis) < valueSplit;
}

}  // namespace

void SetColliderMesh(sg::GameObject& object, const SplitMeshInfo& info) {
    if (auto* c = object.GetComponentInChildren<sg::MeshCollider>(true))
        c->SetMesh(info.vertices, info.triangles);
}

// --- SplitTarget ---

void SplitTarget::Fields(sg::FieldVisitor& v) {
    v.Field("MaterialSplit", MaterialSplit);
    v.Field("isCenter_otherMat", isCenter_otherMat);
    v.Field("Center_width", Center_width);
    v.Field("Center_otherMat", Center_otherMat);
}

sg::MeshFilter* SplitTarget::Get_MeshFilter() {
    return gameObject()->GetComponent<sg::MeshFilter>();
}
sg::MeshRenderer* SplitTarget::Get_Renderer() {
    return gameObject()->GetComponent<sg::MeshRenderer>();
}

// The sign of the plane's position does not matter and the limit is excluded: with
// isCenter_otherMat set and Center_width at 0.5, a cut at -0.3 takes Center_otherMat and one at
// 0.5 takes MaterialSplit.
std::shared_ptr<sg::Material> SplitTarget::Get_MaterialSplit(float valueSplit) {
    const std::string& name =
        isCenter_otherMat && Center_width > std::fabs(valueSplit) ? Center_otherMat : MaterialSplit;
    // No name: no cut material. A name that is no material (a misspelling) is refused, as a
    // cube's is, rather than cutting with no material.
    std::shared_ptr<sg::Material> material = sg::AssetLibrary::FindMaterial(name);
    if (!material && !name.empty())
        throw sg::EngineError("SplitTarget on " + Path() + ": no material named '" + name + "'");
    return material;
}

// --- SplitManager ---

void SplitManager::Fields(sg::FieldVisitor& v) {
    v.Field("pref_piece", pref_piece);
}

void SplitManager::Inject(sg::Injector& in) {
    diContainer = &const_cast<sg::DiContainer&>(in.Container());
}

// The piece takes the target's position and rotation, so cut vertices can stay in the target's
// local coordinates; scale is not copied here.
sg::GameObject* SplitManager::CreatePiece(ISplitTarget& target) {
    if (!pref_piece)
        throw sg::EngineError(Path() + ": pref_piece, the template of a cut-off piece, is not set");
    sg::GameObject* piece = diContainer->Instantiate(*pref_piece);
    piece->SetActive(true);
    sg::Transform* from = target.Get_GameObject()->transform();
    piece->transform()->SetPosition(from->position());
    piece->transform()->SetRotation(from->rotation());
    return piece;
}

sg::GameObject* SplitManager::Cat_2part(ISplitTarget& target, KordinataSplit axis, float valueSplit) {
    // Fetched first, so that a misspelled cut material throws before a piece exists or the target
    // changes.
    auto materials = ExtendedMaterials(target, valueSplit);
    sg::GameObject* piece = CreatePiece(target);
    sg::Mesh& mesh = MeshOf(target);

    SplitMeshInfo above = Fun_Mesh::Write_SplitMeshInfo(mesh);
    Fun_CatMesh::OneSide_newVertices(above, axis, valueSplit, true);
    Fun_Mesh::Fill_hole(above, axis);
    SetColliderMesh(*piece, above);
    Fun_Mesh::Creat_mesh(std::move(above), MeshOf(*piece));
    SetMaterials(*piece, materials);

    // Read again from the target, whose mesh is still whole because the upper half went into the
    // piece. For a mesh from -0.5 to 0.5 cut at 0.2, the piece spans 0.2 to 0.5 and the target
    // keeps -0.5 to 0.2.
    SplitMeshInfo below = Fun_Mesh::Write_SplitMeshInfo(mesh);
    Fun_CatMesh::OneSide_newVertices(below, axis, valueSplit, false);
    Fun_Mesh::Fill_hole(below, axis);
    SetColliderMesh(*target.Get_GameObject(), below);
    Fun_Mesh::Creat_mesh(std::move(below), mesh);
    SetMaterials(*target.Get_GameObject(), std::move(materials));
    return piece;
}

// Leaves the target itself whole. To squash the top and trim the target at the same plane, call
// this before Crush_3pieceMain, which discards the part that this one reads.
sg::GameObject* SplitManager::Crush_1piece(ISplitTarget& target, KordinataSplit axis, float valueSplit) {
    if (WhollyBelow(target, axis, valueSplit)) return nullptr;
    auto materials = ExtendedMaterials(target, valueSplit);
    sg::GameObject* piece = CreatePiece(target);
    SplitMeshInfo info = Fun_Mesh::Write_SplitMeshInfo(MeshOf(target));
    Fun_CatMesh::OneSide_newVertices(info, axis, valueSplit, true);
    // the rim drops to height 0 whatever the cut axis
    Fun_Mesh::Crush_hole(info, KordinataSplit::YYY, 0);
    Fun_Mesh::CreatNewSub_from_CrushHole(info, axis);
    SetColliderMesh(*piece, info);
    Fun_Mesh::Creat_mesh(std::move(info), MeshOf(*piece));
    SetMaterials(*piece, std::move(materials));
    return piece;
}

// valueSplit_min has to be below valueSplit_max, or the second cut keeps nothing of what the first
// left. Neither cut is closed, so no sub-mesh is added and the target's own materials fit.
sg::GameObject* SplitManager::Crush_2piece(ISplitTarget& target, KordinataSplit axis, float valueSplit_min,
                                           float valueSplit_max) {
    sg::GameObject* piece = CreatePiece(target);
    SplitMeshInfo info = Fun_Mesh::Write_SplitMeshInfo(MeshOf(target));
    Fun_CatMesh::OneSide_newVertices(info, axis, valueSplit_max, false);
    Fun_CatMesh::OneSide_newVertices(info, axis, valueSplit_min, true);
    // Written by copy, because info is still needed below, where it is stretched for the collider.
    Fun_Mesh::Creat_mesh(info, MeshOf(*piece));
    // the collider is five times taller and a fifth thinner than the slab it carries
    Fun_Mesh::IncreaseCoordinate(info, KordinataSplit::YYY, 5);
    Fun_Mesh::IncreaseCoordinate(info, KordinataSplit::ZZZ, 0.8f);
    SetColliderMesh(*piece, info);
    if (sg::MeshRenderer* r = target.Get_Renderer()) SetMaterials(*piece, r->sharedMaterials());
    return piece;
}

bool SplitManager::Crush_3pieceMain(ISplitTarget& target, KordinataSplit axis, float valueSplit) {
    if (WhollyBelow(target, axis, valueSplit)) return false;
    auto materials = ExtendedMaterials(target, valueSplit);
    sg::Mesh& mesh = MeshOf(target);
    SplitMeshInfo info = Fun_Mesh::Write_SplitMeshInfo(mesh);
    Fun_CatMesh::OneSide_newVertices(info, axis, valueSplit, false);
    Fun_Mesh::Fill_hole(info, axis);
    SetColliderMesh(*target.Get_GameObject(), info);
    Fun_Mesh::Creat_mesh(std::move(info), mesh);
    SetMaterials(*target.Get_GameObject(), std::move(materials));
    return true;
}

// --- SplitManager_Earthquake3d ---

void SplitManager_Earthquake3d::NewMesh(sg::GameObject& GOB_oldMesh, sg::GameObject& GOB_newMesh,
                                        sg::Vector3 pointCentr, float width) {
    SplitMeshInfo info = Fun_Mesh::Write_SplitMeshInfo(MeshOf(GOB_oldMesh));
    Fun_CatMesh::PointXZ_onlyOldVertices(info, pointCentr, width);
    SetColliderMesh(GOB_newMesh, info);
    Fun_Mesh::Creat_mesh(std::move(info), MeshOf(GOB_newMesh));
}

void SplitManager_Earthquake3d::NewMesh_Anim(sg::GameObject& GOB_Mesh, sg::Vector3 pointCentr, float width,
                                             float height, float dur, const sg::Curve& widthCurve) {
    // A bump still running would go on changing force and calling ApplyStrength over the buffers
    // replaced below.
    mySequence.Kill();
    auto* filter = GOB_Mesh.GetComponentInChildren<sg::MeshFilter>(true);
    if (!filter) throw sg::EngineError(GOB_Mesh.Path() + ": an earthquake bump needs a MeshFilter");
    from_Mesh = filter->mesh();
    meshCollider = GOB_Mesh.GetComponentInChildren<sg::MeshCollider>(true);
    verticesBase = from_Mesh->vertices();
    countV = static_cast<int>(verticesBase.size());
    verticesNow = verticesBase;
    forceWhere.resize(verticesBase.size());
    for (std::size_t i = 0; i < verticesBase.size(); ++i) {
        const float dx = verticesBase[i].x - pointCentr.x, dz = verticesBase[i].z - pointCentr.z;
        const float d = std::sqrt(dx * dx + dz * dz);
        // s runs from 0 at the centre to 1 at width and beyond, and the curve is read in reverse:
        // with width 2, a vertex 0.5 away has s = 0.25 and weight widthCurve(0.75). Testing both
        // ends first also keeps a zero width from reaching the division.
        const float s = d <= 0 ? 0.0f : d >= width ? 1.0f : d / width;
        forceWhere[i] = widthCurve.Evaluate(1 - s);
    }
    force = 0;
    // A quick rise and a slow fall: with height 0.6 and dur 1, force reaches 0.6 after 0.1 and is
    // back at 0 after another 0.9.
    mySequence = sg::Tweens::CreateSequence(this);
    mySequence.Append(sg::Tweens::To(this, &force, height, 0.1f * dur)
                          .OnUpdate<&SplitManager_Earthquake3d::ApplyStrength>(this));
    mySequence.Append(sg::Tweens::To(this, &force, 0.0f, 0.9f * dur)
                          .OnUpdate<&SplitManager_Earthquake3d::ApplyStrength>(this));
}

// Each step starts from verticesBase and not from the last result, so offsets do not add up and
// force 0 gives the base vertices back. With force 0.6, a vertex of weight 0.75 is raised by 0.45.
void SplitManager_Earthquake3d::ApplyStrength() {
    if (!from_Mesh) return;
    const auto n = static_cast<std::size_t>(countV);
    for (std::size_t i = 0; i < n && i < verticesNow.size(); ++i)
        verticesNow[i] = verticesBase[i] + sg::Vector3(0, 1, 0) * (force * forceWhere[i]);
    from_Mesh->SetVertices(verticesNow);
    from_Mesh->RecalculateNormals();
    if (sg::MeshCollider* c = meshCollider.get()) c->SetMesh(verticesNow, from_Mesh->triangles());
}

// --- TEST111 ---

void TEST111::Update() {
    const sg::Input& input = sg::Input::Of(engine());
    const bool n = input.KeyDown(sg::Key::N), m = input.KeyDown(sg::Key::M);
    if (!n && !m) return;
    auto* target = gameObject()->GetComponent<SplitTarget>();
    if (!target) return;
    // With both keys in one frame the cut at 0 comes first, so the cut at 0.2 sees only what is
    // left below 0.
    if (n) splitManager->Cat_2part(*target, KordinataSplit::YYY, 0);
    if (m) splitManager->Cat_2part(*target, KordinataSplit::YYY, 0.2f);
}

}  // namespace Foundation
