/*
 * Turns clicks on a UI button into scene loads: Awake finds the Button on the same object and
 * subscribes to it, each click runs the subclass's Load, and OnDestroy unsubscribes.
 */
#include "foundation/scenes/scene_button.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/ui/button.h"

namespace Foundation {

void SceneButton::Awake() {
    auto* b = gameObject()->GetComponent<sg::Button>();
    if (!b)
        throw sg::EngineError(std::string(TypeName()) + " on " + Path() + " needs a Button on its object");
    button = b;
    b->onClick.Add<&SceneButton::OnClick>(this);
}

void SceneButton::OnDestroy() {
    // The reference is set only after Awake has found a Button, so a failed Awake leaves no
    // listener to remove.
    if (button) button->onClick.Remove<&SceneButton::OnClick>(this);
}

void SceneButton::CheckFields(sg::FieldChecks& checks) const {
    if (!checks.ObjectHas<sg::Button>())
        checks.Fail("", "expected a Button on the same object (its clicks load the scene)");
    CheckScene(checks);
}

}  // namespace Foundation
