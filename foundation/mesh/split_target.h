#pragma once
// Marks an object whose mesh may be cut and chooses the material of its cut faces.
#include <memory>
#include <string>

#include "engine/graphics/material.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "foundation/core/abstract_service.h"

namespace Foundation {

class ISplitTarget {
public:
    virtual ~ISplitTarget() = default;
    virtual sg::MeshFilter* Get_MeshFilter() = 0;
    virtual sg::MeshRenderer* Get_Renderer() = 0;
    virtual std::shared_ptr<sg::Material> Get_MaterialSplit(float valueSplit) = 0;
    virtual sg::GameObject* Get_GameObject() = 0;
};

class SplitTarget : public AbstractService<ISplitTarget>, public ISplitTarget {
public:
    static constexpr std::string_view kTypeName = "SplitTarget";
    // Material names (asset names such as "color:#FF8800").
    std::string MaterialSplit;
    bool isCenter_otherMat = false;
    float Center_width = 0.1f;
    std::string Center_otherMat;

    void Fields(sg::FieldVisitor& v) override;
    sg::MeshFilter* Get_MeshFilter() override;
    sg::MeshRenderer* Get_Renderer() override;
    // Center_otherMat for cuts strictly within Center_width of 0 when so chosen, else MaterialSplit.
    std::shared_ptr<sg::Material> Get_MaterialSplit(float valueSplit) override;
    sg::GameObject* Get_GameObject() override { return gameObject(); }
};

}  // namespace Foundation
