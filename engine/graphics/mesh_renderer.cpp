/*
 * Finds the object's MeshFilter on first use, keeps it, and takes the local bounds from whatever
 * mesh that filter holds now.
 */
#include "engine/graphics/mesh_renderer.h"

#include "engine/core/game_object.h"

namespace sg {

MeshFilter* MeshRenderer::meshFilter() const {
    if (!filter) filter = gameObject()->GetComponent<MeshFilter>();
    return filter.get();
}

Bounds MeshRenderer::localBounds() const {
    MeshFilter* f = meshFilter();
    if (!f) return Bounds();
    const auto& m = f->sharedMesh();
    return m ? m->bounds() : Bounds();
}

}  // namespace sg
