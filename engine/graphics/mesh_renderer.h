#pragma once
// Draws the mesh of the MeshFilter on its object with its materials (one per sub-mesh).
#include "engine/core/object.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/renderer.h"

namespace sg {

class MeshRenderer : public Renderer {
public:
    static constexpr std::string_view kTypeName = "MeshRenderer";
    // The bounds of the filter's mesh (empty without a filter or mesh).
    Bounds localBounds() const override;
    MeshFilter* meshFilter() const;

private:
    mutable Ref<MeshFilter> filter;
};

}  // namespace sg
