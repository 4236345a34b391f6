/*
 * Turns the signals of an injected scene state into settings on a canvas and its group, and
 * connects two button components to the state manager. Awake makes the group transparent and lets
 * the pointer through; OnEnable then subscribes the handlers, so the canvas stays hidden until
 * OnActivate arrives. With an animator the alpha is left to it, otherwise it jumps to 0 or 1.
 */
#include "foundation/core/canvas_controller.h"

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/ui/ui_tweens.h"

namespace Foundation {

void CanvasController::Fields(sg::FieldVisitor& v) {
    v.Field("Canvas", Canvas);
    v.Field("CanvasGroup", CanvasGroup);
    v.Field("EditorCamera", EditorCamera);
}

void CanvasController::Awake() {
    // The handlers use the group without testing it, so a missing one must stop here; Canvas may
    // be empty and is tested before its members are used.
    if (!CanvasGroup) throw std::logic_error(Path() + ": CanvasController needs its CanvasGroup");
    CanvasGroup->alpha = 0;
    CanvasGroup->blocksRaycasts = false;
    if (sg::Camera* cam = EditorCamera.get()) {
        // Only a canvas drawn through this very camera changes mode, and it does so before the
        // camera is destroyed, so that it no longer depends on it.
        if (Canvas && Canvas->renderMode == sg::Canvas::RenderMode::ScreenSpaceCamera &&
            Canvas->worldCamera.get() == cam)
            Canvas->renderMode = sg::Canvas::RenderMode::ScreenSpaceOverlay;
        engine().Destroy(cam);
    }
}

void CanvasController::OnEnable() {
    AbstractBehaviour::OnEnable();
    Observe<&CanvasController::OnBecomeTopmost>(state->OnBecomeTopmost());
    Observe<&CanvasController::OnResignTopmost>(state->OnResignTopmost());
    Observe<&CanvasController::OnActivate>(state->OnActivate());
    Observe<&CanvasController::OnDeactivate>(state->OnDeactivate());
    Observe<&CanvasController::OnSortingOrderChanged>(state->OnSortingOrderChanged());
}

void CanvasController::OnActivate() {
    CanvasGroup->blocksRaycasts = true;
    if (ICanvasAnimator* a = animator.get()) {
        a->AnimateAppear(Canvas.get(), CanvasGroup.get());
    } else {
        CanvasGroup->alpha = 1;
    }
}

void CanvasController::OnDeactivate() {
    // Cleared before the fade starts, so a canvas that is still fading out no longer catches the
    // pointer.
    CanvasGroup->blocksRaycasts = false;
    if (ICanvasAnimator* a = animator.get()) {
        a->AnimateDisappear(Canvas.get(), CanvasGroup.get());
    } else {
        CanvasGroup->alpha = 0;
    }
}

void CanvasController::OnBecomeTopmost() {
    CanvasGroup->interactable = true;
}

void CanvasController::OnSortingOrderChanged(int order) {
    if (Canvas) Canvas->sortingOrder = order;
}

void FadeCanvasAnimator::AnimateAppear(sg::Canvas*, sg::CanvasGroup* canvasGroup) {
    if (canvasGroup) sg::Tweens::Fade(canvasGroup, 1.0f, AppearDuration);
}

void FadeCanvasAnimator::AnimateDisappear(sg::Canvas*, sg::CanvasGroup* canvasGroup) {
    if (canvasGroup) sg::Tweens::Fade(canvasGroup, 0.0f, DisappearDuration);
}

void PushStateButton::Awake() {
    button = gameObject()->GetComponent<sg::Button>();
    if (!button) throw std::logic_error(Path() + ": PushStateButton needs a Button on its object");
    button->onClick.Add<&PushStateButton::Clicked>(this);
}

void PushStateButton::OnDestroy() {
    // Empty when Awake found no button to subscribe to.
    if (button) button->onClick.Remove<&PushStateButton::Clicked>(this);
}

void PopCurrentStateButton::Awake() {
    button = gameObject()->GetComponent<sg::Button>();
    if (!button) throw std::logic_error(Path() + ": PopCurrentStateButton needs a Button on its object");
    button->onClick.Add<&PopCurrentStateButton::Clicked>(this);
}

void PopCurrentStateButton::OnDestroy() {
    if (button) button->onClick.Remove<&PopCurrentStateButton::Clicked>(this);
}

}  // namespace Foundation
