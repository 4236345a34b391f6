/*
 * Turns a click on the object's own Button into a loss of the level. Awake subscribes to the
 * button and OnDestroy unsubscribes, so no click reaches a destroyed component.
 */
#include "game/flow/lost_level_button.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "game/flow/level_log.h"

namespace silkgrove {

void LostLevelButton::CheckFields(sg::FieldChecks& checks) const {
    // Reports as a failed check the same requirement that makes Awake throw.
    if (!checks.ObjectHas<sg::Button>())
        checks.Fail("", "expected a Button on the same object (its clicks give the level up)");
}

void LostLevelButton::Awake() {
    auto* b = gameObject()->GetComponent<sg::Button>();
    if (!b)
        throw sg::EngineError(std::string(TypeName()) + " on " + Path() + " needs a Button on its object");
    button = b;
    button->onClick.Add<&LostLevelButton::OnClick>(this);
}

void LostLevelButton::OnDestroy() {
    // The reference is empty if Awake never found a button.
    if (button) button->onClick.Remove<&LostLevelButton::OnClick>(this);
}

void LostLevelButton::OnClick() {
    if (!gameManager) return;
    LogLine("restart asked for");
    gameManager->Lost();
}

}  // namespace silkgrove
