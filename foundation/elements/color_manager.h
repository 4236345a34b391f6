#pragma once
// Random materials. ColorManager re-colours every registered renderer with one shared random
// pick, so that alternatives at the same index of each entry form a matching set; AddColor
// registers its object's renderer with it; ColorRandom picks for its own object alone.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/graphics/material.h"
#include "engine/graphics/renderer.h"
#include "foundation/core/abstract_behaviour.h"
#include "foundation/core/abstract_service.h"

namespace Foundation {

// One registered renderer: the slot to replace and the materials to choose from.
struct ObjColorEntry {
    sg::Ref<sg::Renderer> myRenderer;
    int nMaterial = 0;
    std::vector<std::shared_ptr<sg::Material>> otherMaterials;
};

class IColorManager {
public:
    virtual ~IColorManager() = default;
    // Appends the entry (a ColorManager::ObjColor).
    virtual void Reg_ObjColor(const ObjColorEntry& objColor) = 0;
    // One random index for all entries; each entry's slot nMaterial gets otherMaterials[index].
    virtual void Set_RandomMaterial() = 0;
};

class ColorManager : public AbstractService<IColorManager>, public IColorManager {
public:
    static constexpr std::string_view kTypeName = "ColorManager";
    using ObjColor = ObjColorEntry;

    std::vector<ObjColor> objColorS;

    void Reg_ObjColor(const ObjColor& objColor) override;
    void Set_RandomMaterial() override;

    void Fields(sg::FieldVisitor&) override {}
    void Start() override;
};

// Puts `material` into slot `slot` of the renderer's materials (the list grows to reach it).
void SetMaterialSlot(sg::Renderer& renderer, int slot, std::shared_ptr<sg::Material> material);
// The materials of the names (AssetLibrary names such as "color:#FF8800"); unknown ones are errors.
std::vector<std::shared_ptr<sg::Material>> ResolveMaterials(const std::vector<std::string>& names);

class AddColor : public sg::Component {
public:
    static constexpr std::string_view kTypeName = "AddColor";
    // Authored: the slot to replace and the names of the materials to choose from.
    int nMaterial = 0;
    std::vector<std::string> otherMaterials;
    // Injected.
    sg::Ref<IColorManager> colorManager;

    void Fields(sg::FieldVisitor& v) override;
    void Inject(sg::Injector& in) override;
    void Awake() override;
};

class ColorRandom : public AbstractBehaviour {
public:
    static constexpr std::string_view kTypeName = "ColorRandom";
    int nMaterial = 0;
    std::vector<std::string> otherMaterials;

    void Fields(sg::FieldVisitor& v) override;
    void Start() override;
};

}  // namespace Foundation
