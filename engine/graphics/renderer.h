#pragma once
// The base of everything that draws in the world: its materials, whether it is drawn (enabled)
// and whether a camera saw it in the last frame (isVisible). Enabled renderers are known
// to the GraphicsSystem, which tests them against the cameras' views after the late
// callbacks and tells the object's IVisibilityHandler components when that changes.
//
// sharedMaterials are the assets; materials() gives this renderer copies of them (made on first
// access) that it may change alone. Authored as "materials": a list of material names
// (AssetLibrary: "color:#FF8800", a registered name).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/graphics/material.h"

namespace sg {

class GraphicsSystem;

class Renderer : public Component {
public:
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const;
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> list);
    // The first shared material, or nullptr.
    std::shared_ptr<Material> sharedMaterial() const;
    // Sets the first slot (the list grows to one slot if empty).
    void SetSharedMaterial(std::shared_ptr<Material> m);

    // This renderer's own materials: copies of the shared ones, made on first access.
    const std::vector<std::shared_ptr<Material>>& materials();
    // Makes `list` this renderer's own materials (no copies are made).
    void SetMaterials(std::vector<std::shared_ptr<Material>> list);
    // The first own material (made like materials()); nullptr when there is no slot.
    std::shared_ptr<Material> material();
    void SetMaterial(std::shared_ptr<Material> m);

    // An enabled camera saw the renderer's bounds in the last visibility pass. Only renderers
    // whose object has an IVisibilityHandler are tested by the pass itself; another renderer is
    // tested when asked, with its bounds now against the views of the last pass.
    bool isVisible() const;
    // Bounds in the object's local space (an empty box at the origin unless a subclass knows better).
    virtual Bounds localBounds() const { return Bounds(); }
    // Axis-aligned world bounds of localBounds under the object's transform.
    Bounds bounds() const;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class GraphicsSystem;
    void Resolve() const;
    void SetFirstSlot(std::shared_ptr<Material> m);
    std::vector<std::string> materialNames;
    mutable std::vector<std::string> resolvedNames;
    mutable std::vector<std::shared_ptr<Material>> resolved;
    bool ownCopies = false;
    bool visible = false;  // as of the last pass, while watched
    bool watched = false;  // its object has a visibility handler: the pass tests it
    int systemIndex = -1;
    std::uint64_t enabledAtPass = 0;  // the system's pass count when it was enabled
};

}  // namespace sg
