/*
 * Puts the twelve component types of the game flow into the component registry, with one Register
 * call for each type.
 */
#include "game/flow/register_components.h"

#include "engine/core/registry.h"
#include "game/flow/counters.h"
#include "game/flow/fit_in_canvas.h"
#include "game/flow/game_manager.h"
#include "game/flow/lost_level_button.h"
#include "game/flow/match_alpha.h"
#include "game/flow/play_field_framing.h"
#include "game/flow/salut_win.h"
#include "game/flow/ui_state_panel.h"
#include "game/flow/ui_state_smile.h"

namespace silkgrove {

// UI_statePanel is absent because it has no kTypeName and serves only as the base of the two
// panels listed here. A new component of the flow needs its own line here to be registered by this
// call.
void RegisterGameFlowComponents() {
    sg::ComponentRegistry::Register<GameManager>();
    sg::ComponentRegistry::Register<UI_stateWin_C>();
    sg::ComponentRegistry::Register<UI_stateLost_C>();
    sg::ComponentRegistry::Register<UI_stateSmile>();
    sg::ComponentRegistry::Register<SalutWin>();
    sg::ComponentRegistry::Register<UI_nLevel>();
    sg::ComponentRegistry::Register<UI_coin>();
    sg::ComponentRegistry::Register<UI_LineLevels>();
    sg::ComponentRegistry::Register<LostLevelButton>();
    sg::ComponentRegistry::Register<PlayFieldFraming>();
    sg::ComponentRegistry::Register<FitInCanvas>();
    sg::ComponentRegistry::Register<MatchAlpha>();
}

}  // namespace silkgrove
