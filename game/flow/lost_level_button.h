#pragma once
// A HUD control that gives the level up: a click on the Button of its object calls the game
// manager's Lost (refused unless the level is being played), so a stuck player can retry from
// the lost screen.
#include "engine/core/field_checks.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/di/container.h"
#include "game/flow/game_manager.h"

namespace sg {
class Button;
}

namespace silkgrove {

class LostLevelButton : public sg::Component, public sg::ICheckedFields {
public:
    static constexpr std::string_view kTypeName = "LostLevelButton";
    void Inject(sg::Injector& in) override { in.Require(gameManager); }
    void CheckFields(sg::FieldChecks& checks) const override;
    void Awake() override;
    void OnDestroy() override;

private:
    void OnClick();
    sg::Ref<GameManager> gameManager;
    sg::Ref<sg::Button> button;
};

}  // namespace silkgrove
