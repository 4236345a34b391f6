/*
 * Keeps a renderer's materials as names plus a cache of the materials those names stand for, and
 * ties the renderer to the GraphicsSystem while it is enabled. Reads go through Resolve(), which
 * refreshes the cache when the names have changed; the setters write names and cache together.
 * ownCopies records whether the cached materials belong to this renderer alone, so that
 * materials() copies them once.
 */
#include "engine/graphics/renderer.h"

#include "engine/core/engine.h"
#include "engine/graphics/assets.h"
#include "engine/graphics/graphics_system.h"

namespace sg {

void Renderer::Resolve() const {
    // Lookups happen only after the name list has changed, so repeated reads cost a comparison of
    // the names.
    if (materialNames == resolvedNames && resolved.size() == materialNames.size()) return;
    resolved.clear();
    for (const auto& n : materialNames) resolved.push_back(AssetLibrary::FindMaterial(n));
    resolvedNames = materialNames;
}

const std::vector<std::shared_ptr<Material>>& Renderer::sharedMaterials() const {
    Resolve();
    return resolved;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> list) {
    materialNames.clear();
    for (const auto& m : list) materialNames.push_back(AssetLibrary::NameOf(m));
    // Marks the names as resolved; otherwise the next Resolve() would replace the given pointers
    // with whatever the library finds under those names.
    resolvedNames = materialNames;
    resolved = std::move(list);
    ownCopies = false;
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    const auto& list = sharedMaterials();
    return list.empty() ? nullptr : list[0];
}

void Renderer::SetFirstSlot(std::shared_ptr<Material> m) {
    // in place: a renderer whose material changes during play (a cube taking its level's colour)
    // allocates nothing for it
    Resolve();
    if (resolved.empty()) {
        resolved.resize(1);
        materialNames.resize(1);
    }
    // The name has to be taken before the next line moves `m` away.
    materialNames[0] = AssetLibrary::NameOf(m);
    resolved[0] = std::move(m);
    // Marks the whole list as resolved, which is right only because Resolve() ran first and
    // brought the other slots up to date.
    resolvedNames = materialNames;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    SetFirstSlot(std::move(m));
    ownCopies = false;
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    Resolve();
    if (!ownCopies) {
        std::vector<std::shared_ptr<Material>> copies;
        for (const auto& m : resolved) {
            // An empty slot gets a default material, so callers can edit each copy without a null
            // check.
            auto c = m ? std::make_shared<Material>(*m) : std::make_shared<Material>();
            if (m) c->name = m->name + " (Instance)";
            copies.push_back(std::move(c));
        }
        SetMaterials(std::move(copies));
    }
    return resolved;
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> list) {
    SetSharedMaterials(std::move(list));
    // Must follow SetSharedMaterials(), which clears the flag.
    ownCopies = true;
}

std::shared_ptr<Material> Renderer::material() {
    const auto& list = materials();
    return list.empty() ? nullptr : list[0];
}

void Renderer::SetMaterial(std::shared_ptr<Material> m) {
    SetFirstSlot(std::move(m));
    ownCopies = true;
}

Bounds Renderer::bounds() const {
    const Bounds local = localBounds();
    const Matrix4x4 m = transform()->localToWorldMatrix();
    const Vector3 c = m.MultiplyPoint3x4(local.center);
    // Each world half extent is the sum of the absolute matrix entries times the local extents.
    Vector3 e;
    // A cube with half extents of 0.5 turned 45 degrees about y gets 0.707 * 0.5 + 0.707 * 0.5 =
    // 0.707 along x and z, and keeps 0.5 along y.
    for (int r = 0; r < 3; ++r)
        e[r] = std::fabs(m.At(r, 0)) * local.extents.x + std::fabs(m.At(r, 1)) * local.extents.y +
               std::fabs(m.At(r, 2)) * local.extents.z;
    Bounds b;
    b.center = c;
    b.extents = e;
    return b;
}

void Renderer::Fields(FieldVisitor& v) {
    auto before = materialNames;
    v.Field("materials", materialNames);
    // A visitor that only reads leaves the own copies alone; one that changes the names makes
    // materials() copy afresh from the new ones.
    if (materialNames != before) ownCopies = false;
}

bool Renderer::isVisible() const {
    if (systemIndex < 0) return false;
    if (watched) return visible;
    const GraphicsSystem* s = engine().GetSystem<GraphicsSystem>();
    return s && s->InView(*this);
}

void Renderer::OnEnable() {
    GraphicsSystem::Of(engine()).Add(this);
}

void Renderer::OnDisable() {
    // Keeps a renderer that is switched on again from reporting an old result before it is tested.
    visible = false;
    if (auto* s = engine().GetSystem<GraphicsSystem>()) s->Remove(this);
}

}  // namespace sg
