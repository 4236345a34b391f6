/*
 * Turns a mesh name into a mesh on demand and keeps the result until the name changes. Names read
 * by Fields, meshes set from code and private copies all end up in the same cached pointer, and
 * ownCopy alone decides whether mesh() must still clone it.
 */
#include "engine/graphics/mesh_filter.h"

#include "engine/graphics/assets.h"

namespace sg {

void MeshFilter::Resolve() const {
    // A non-empty name that found nothing is looked up again on each call.
    if (meshName == resolvedName && (resolved || meshName.empty())) return;
    resolved = AssetLibrary::FindMesh(meshName);
    resolvedName = meshName;
}

const std::shared_ptr<Mesh>& MeshFilter::sharedMesh() const {
    Resolve();
    return resolved;
}

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    // Must read the pointer before the move below empties it.
    meshName = AssetLibrary::NameOf(mesh);
    resolvedName = meshName;
    resolved = std::move(mesh);
    ownCopy = false;
}

const std::shared_ptr<Mesh>& MeshFilter::mesh() {
    Resolve();
    if (!ownCopy || !resolved) {
        auto copy = resolved ? std::make_shared<Mesh>(*resolved) : std::make_shared<Mesh>();
        if (resolved) copy->name = resolved->name + " (Instance)";
        SetMesh(std::move(copy));
    }
    return resolved;
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> mesh) {
    SetSharedMesh(std::move(mesh));
    // Set last, because SetSharedMesh clears it.
    ownCopy = true;
}

void MeshFilter::Fields(FieldVisitor& v) {
    std::string before = meshName;
    v.Field("mesh", meshName);
    if (meshName != before) ownCopy = false;
    // Found as the fields are read: an object loaded inactive has its mesh before it first wakes.
    Resolve();
}

}  // namespace sg
