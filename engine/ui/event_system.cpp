/*
 * Turns pointer presses and releases into button clicks. Update hit tests the canvases from the
 * top down, then climbs from the object hit to its button. The press is remembered between frames
 * both here and in the button's own flag, so the two are set and cleared together.
 */
#include "engine/ui/event_system.h"

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer.h"
#include "engine/ui/ui_system.h"

namespace sg {

EventSystem* EventSystem::Current(Engine& engine) {
    auto* s = engine.GetSystem<UiSystem>();
    return s ? s->CurrentEventSystem() : nullptr;
}

void EventSystem::OnEnable() {
    UiSystem::Of(engine()).Add(this);
}

void EventSystem::OnDisable() {
    // Drops a press in progress, so the button does not stay shown as pressed.
    if (pressed) pressed->pressed = false;
    pressed.Reset();
    if (auto* s = engine().GetSystem<UiSystem>()) s->Remove(this);
}

GameObject* EventSystem::HitIn(Transform& t, Vector2 pixel) const {
    GameObject* g = t.gameObject();
    // The object's own flag is enough here: RaycastTop checked the canvas's ancestors, and the
    // recursion checks each level below it.
    if (!g->activeSelf() || g->IsDestroyPending()) return nullptr;
    const auto& children = t.Children();
    // Children draw over their parent and later siblings over earlier ones, so they are tried
    // first, last to first.
    for (std::size_t i = children.size(); i-- > 0;)
        if (GameObject* hit = HitIn(*children[i], pixel)) return hit;
    for (const auto& c : g->Components()) {
        auto* graphic = dynamic_cast<const Graphic*>(c.get());
        if (!graphic || !graphic->raycastTarget || !graphic->enabled() || graphic->IsDestroyPending())
            continue;
        if (!graphic->ContainsScreenPoint(pixel)) continue;
        if (!CanvasGroup::EffectiveBlocksRaycasts(*g)) continue;
        return g;
    }
    return nullptr;
}

GameObject* EventSystem::RaycastTop(Vector2 pixel) const {
    auto* s = engine().GetSystem<UiSystem>();
    if (!s) return nullptr;
    const auto& order = s->RootCanvasesInDrawOrder();
    for (std::size_t i = order.size(); i-- > 0;) {
        Canvas* c = order[i];
        // The hit test compares against world corners, which must match the current screen size.
        c->UpdateLayout();
        if (!c->gameObject()->activeInHierarchy()) continue;
        if (GameObject* hit = HitIn(*c->transform(), pixel)) return hit;
    }
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int) const {
    return RaycastTop(Input::Of(engine()).position()) != nullptr;
}

Button* EventSystem::ButtonOf(GameObject* hit) {
    // The nearest button decides: if it is disabled, the search ends without trying one further
    // up.
    for (GameObject* g = hit; g; g = g->Parent())
        if (auto* b = g->GetComponent<Button>()) return b->isActiveAndEnabled() ? b : nullptr;
    return nullptr;
}

void EventSystem::Update() {
    // Only the current event system works the pointer, so a second one clicks nothing twice.
    if (Current(engine()) != this) return;
    Input& in = Input::Of(engine());
    if (in.pressedThisFrame()) {
        if (pressed) pressed->pressed = false;
        Button* b = ButtonOf(RaycastTop(in.position()));
        pressed = b && b->IsInteractable() ? b : nullptr;
        if (pressed) pressed->pressed = true;
    }
    if (in.releasedThisFrame()) {
        Button* b = pressed.get();
        // Cleared before the click, so handlers run by onClick already find no pressed button.
        pressed.Reset();
        if (!b) return;
        b->pressed = false;
        // Click tests interactability again, so a button switched off during the press stays
        // silent.
        if (ButtonOf(RaycastTop(in.position())) == b) b->Click();
    }
}

}  // namespace sg
