#pragma once
// A clickable UI element. The event system clicks it when the pointer goes down and comes up
// again over it (over the same button: the top raycast target under the pointer belongs to it
// or to one of its children) while it is interactable (its own flag and its canvas groups').
#include "engine/core/action.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"

namespace sg {

class Button : public Component {
public:
    static constexpr std::string_view kTypeName = "Button";
    Action<> onClick;
    bool interactable = true;
    // The graphic that shows the button's state (optional; the renderer tints it while pressed).
    Ref<Graphic> targetGraphic;

    // Interactable here and through every canvas group above, and active and enabled.
    bool IsInteractable() const;
    // The pointer went down on it and has not come up yet.
    bool isPressed() const { return pressed; }
    // Clicks it as the pointer would (does nothing when it is not interactable).
    void Click();

    void Fields(FieldVisitor& v) override;
    void OnDisable() override { pressed = false; }

private:
    friend class EventSystem;
    bool pressed = false;
};

}  // namespace sg
