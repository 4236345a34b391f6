/*
 * Swaps materials on renderers, either as a matching set or one object at a time. AddColor
 * registers its renderer and resolved materials in Awake, and ColorManager makes one pick for the
 * whole list in Start. Entries registered after that keep their material until Set_RandomMaterial
 * is called again. ColorRandom works alone, without the manager.
 */
#include "foundation/elements/color_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/di/container.h"
#include "engine/graphics/assets.h"
#include "foundation/core/rand.h"

namespace Foundation {

void SetMaterialSlot(sg::Renderer& renderer, int slot, std::shared_ptr<sg::Material> material) {
    if (slot < 0) return;
    std::vector<std::shared_ptr<sg::Material>> list = renderer.sharedMaterials();
    // With one material and slot 2 the list grows to three, and slot 1 stays a null material.
    if (list.size() <= static_cast<std::size_t>(slot)) list.resize(static_cast<std::size_t>(slot) + 1);
    list[static_cast<std::size_t>(slot)] = std::move(material);
    renderer.SetSharedMaterials(std::move(list));
}

std::vector<std::shared_ptr<sg::Material>> ResolveMaterials(const std::vector<std::string>& names) {
    std::vector<std::shared_ptr<sg::Material>> out;
    out.reserve(names.size());
    for (const std::string& n : names) out.push_back(sg::AssetLibrary::RequireMaterial(n));
    return out;
}

void ColorManager::Reg_ObjColor(const ObjColor& objColor) {
    objColorS.push_back(objColor);
}

void ColorManager::Set_RandomMaterial() {
    if (objColorS.empty()) return;
    // The framework's shared random source, so that a seeded run picks the same colours.
    const int index = Rand::Int(static_cast<int>(objColorS.front().otherMaterials.size()));
    // The index comes from the first entry's number of materials, so every entry with a renderer
    // needs at least as many: at() throws if the index is beyond a shorter list.
    for (ObjColor& entry : objColorS) {
        if (!entry.myRenderer) continue;
        SetMaterialSlot(*entry.myRenderer, entry.nMaterial,
                        entry.otherMaterials.at(static_cast<std::size_t>(index)));
    }
}

void ColorManager::Start() {
    Set_RandomMaterial();
}

void AddColor::Fields(sg::FieldVisitor& v) {
    v.Field("nMaterial", nMaterial);
    v.Field("otherMaterials", otherMaterials);
}

void AddColor::Inject(sg::Injector& in) {
    in.Require(colorManager);
}

void AddColor::Awake() {
    ColorManager::ObjColor entry;
    entry.myRenderer.Reset(gameObject()->GetComponent<sg::Renderer>());
    entry.nMaterial = nMaterial;
    // All names are resolved here, so an unknown one fails at creation even if it would never be
    // picked.
    entry.otherMaterials = ResolveMaterials(otherMaterials);
    colorManager->Reg_ObjColor(entry);
}

void ColorRandom::Fields(sg::FieldVisitor& v) {
    v.Field("nMaterial", nMaterial);
    v.Field("otherMaterials", otherMaterials);
}

void ColorRandom::Start() {
    if (otherMaterials.empty()) return;
    sg::Renderer* renderer = gameObject()->GetComponentInChildren<sg::Renderer>(true);
    if (!renderer) return;
    // Only the picked name is resolved below, so an unknown name in the list shows up only when it
    // is drawn.
    const int index = sg::Random::Range(0, static_cast<int>(otherMaterials.size()));
    SetMaterialSlot(*renderer, nMaterial,
                    sg::AssetLibrary::RequireMaterial(otherMaterials[static_cast<std::size_t>(index)]));
}

}  // namespace Foundation
