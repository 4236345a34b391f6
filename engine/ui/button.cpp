/*
 * Lets a click through only when the button's own flag, its active state and its canvas groups
 * allow it, tested at click time.
 */
#include "engine/ui/button.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"

namespace sg {

bool Button::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::EffectiveInteractable(*gameObject());
}

void Button::Click() {
    if (IsInteractable()) onClick.Invoke();
}

void Button::Fields(FieldVisitor& v) {
    v.Field("interactable", interactable);
    v.Field("targetGraphic", targetGraphic);
}

}  // namespace sg
