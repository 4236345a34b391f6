/*
 * Polls the parent part's IsActive on enable and on each update, and mirrors it onto the look
 * object.
 */
#include "game/view/bud_hint.h"

#include "engine/core/game_object.h"
#include "game/world/tree_part.h"

namespace silkgrove {

void BudHint::Fields(sg::FieldVisitor& v) {
    v.Field("parent", parent);
    v.Field("look", look);
}

void BudHint::OnEnable() {
    Apply();
}

void BudHint::Update() {
    Apply();
}

void BudHint::Apply() {
    if (!look) return;
    const bool shown = !parent || parent->IsActive;
    // Calls SetActive only when the state differs.
    if (look->activeSelf() != shown) look->SetActive(shown);
}

}  // namespace silkgrove
