/*
 * Polls the aim at every update and switches the arrow to match IsReadyForJump, hiding it too when
 * there is no aim component.
 */
#include "game/spider/pl_arrow.h"

#include "engine/core/game_object.h"
#include "engine/di/container.h"
#include "game/spider/pl_check_jump.h"
#include "game/spider/pl_main.h"

namespace silkgrove {

void PL_Arrow::Inject(sg::Injector& in) {
    in.Require(sceneState);
    in.Require(pl_Main);
}

void PL_Arrow::OnEnable() {
    AbstractBehaviour::OnEnable();
    sg::Transform* t = transform();
    // Looked up again at each enable; without a child the reference is null and showing or hiding
    // does nothing.
    arrow.Reset(t->childCount() > 0 ? t->GetChild(0)->gameObject() : nullptr);
    Observe<Foundation::IOnUpdate>(sceneState->OnUpdate());
}

void PL_Arrow::ShowArrow() {
    if (arrow && !arrow->activeSelf()) arrow->SetActive(true);
}

void PL_Arrow::HideArrow() {
    if (arrow && arrow->activeSelf()) arrow->SetActive(false);
}

void PL_Arrow::Do(float) {
    PL_CheckJump* aim = pl_Main->pl_CheckJump.get();
    if (aim && aim->IsReadyForJump)
        ShowArrow();
    else
        HideArrow();
}

}  // namespace silkgrove
