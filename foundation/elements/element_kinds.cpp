/*
 * Element variants that look up their renderer or particle system once in Awake and act on it
 * later; where none is found, Set_Material, OnShow and OnHide do nothing.
 */
#include "foundation/elements/element_kinds.h"

#include "engine/core/game_object.h"

namespace Foundation {

void MaterialElement::Awake() {
    myRenderer.Reset(gameObject()->GetComponentInChildren<sg::Renderer>(true));
}

void MaterialElement::Set_Material(std::shared_ptr<sg::Material> newMaterial) {
    if (myRenderer) myRenderer->SetMaterial(std::move(newMaterial));
}

void ElementPartic8::Awake() {
    myParticleSystem.Reset(gameObject()->GetComponentInChildren<sg::ParticleSystem>(true));
}

void ElementPartic8::OnShow() {
    if (myParticleSystem) myParticleSystem->Play();
}

void ElementPartic8::OnHide() {
    if (myParticleSystem) myParticleSystem->Stop();
}

}  // namespace Foundation
