#pragma once
// The kinds of element: a plain one, one whose renderer's material can be switched, and one
// that plays its particle system while it is handed out.
#include <memory>

#include "engine/core/object.h"
#include "engine/graphics/material.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/renderer.h"
#include "foundation/elements/abstract_element.h"

namespace Foundation {

class OneElement : public AbstractElement {
public:
    static constexpr std::string_view kTypeName = "OneElement";
};

class MaterialElement : public AbstractElement {
public:
    static constexpr std::string_view kTypeName = "MaterialElement";
    // The first renderer of the object or its children, found at creation.
    sg::Ref<sg::Renderer> myRenderer;

    void Awake() override;
    // Makes `newMaterial` the renderer's material.
    void Set_Material(std::shared_ptr<sg::Material> newMaterial);
};

class ElementPartic8 : public AbstractElement {
public:
    static constexpr std::string_view kTypeName = "ElementPartic8";
    // The first particle system of the object or its children, found at creation.
    sg::Ref<sg::ParticleSystem> myParticleSystem;

    void Awake() override;
    void OnShow() override;
    void OnHide() override;
};

}  // namespace Foundation
