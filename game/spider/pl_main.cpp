/*
 * Gathers the spider's parts in one place, so that they reach each other through this object
 * instead of searching for themselves. Awake fills the references, and parts such as the steering
 * read them from Start onward. A part that is absent leaves its reference null, which is why users
 * test before calling. The remaining methods forward requests to the victim holder and the web
 * data.
 */
#include "game/spider/pl_main.h"

#include "engine/core/game_object.h"
#include "engine/di/container.h"
#include "game/flow/game_manager.h"
#include "game/spider/pl_animator.h"
#include "game/spider/pl_arrow.h"
#include "game/spider/pl_check_jump.h"
#include "game/spider/pl_control.h"
#include "game/spider/pl_data.h"
#include "game/spider/pl_eat_victim.h"
#include "game/spider/pl_man.h"
#include "game/spider/pl_mesh.h"
#include "game/spider/pl_move.h"
#include "game/spider/pl_victim_holder.h"
#include "game/spider/pldo_jump.h"

namespace silkgrove {

void PL_Main::Inject(sg::Injector& in) {
    in.Require(gameManager);
}

void PL_Main::Awake() {
    // Inactive parts of the spider count too: tutorials switch some of them off and on again.
    sg::GameObject* root = gameObject();
    // Each search keeps the first match and runs only here, so a part added later is not picked
    // up.
    pl_Mesh.Reset(root->GetComponentInChildren<PL_Mesh>(true));
    pl_Control.Reset(root->GetComponentInChildren<PL_Control>(true));
    pl_Move.Reset(root->GetComponentInChildren<PL_Move>(true));
    pl_Man.Reset(root->GetComponentInChildren<PL_Man>(true));
    pl_Arrow.Reset(root->GetComponentInChildren<PL_Arrow>(true));
    pl_CheckJump.Reset(root->GetComponentInChildren<PL_CheckJump>(true));
    pl_DoJump.Reset(root->GetComponentInChildren<PLDO_Jump>(true));
    plEatVictim.Reset(root->GetComponentInChildren<PL_EatVictim>(true));
    plVictimHolder.Reset(root->GetComponentInChildren<PL_VictimHolder>(true));
    playerData.Reset(root->GetComponentInChildren<PL_Data>(true));
}

void PL_Main::OnEnable() {
    AbstractService::OnEnable();
    Observe<IOnGameBegin>(gameManager->OnGameBegin());
    Observe<IOnGameLost>(gameManager->OnGameLost());
    Observe<IOnGameWin>(gameManager->OnGameWin());
}

// The game events observed in OnEnable need handlers, but this object changes nothing in response
// to them.
void PL_Main::Do() {}

void PL_Main::Do(int) {}

// A spider with no victim holder counts as carrying nothing.
bool PL_Main::IsCarryingVictim() const {
    return plVictimHolder && plVictimHolder->IsCarringVictim();
}

void PL_Main::PlaceVictim() {
    if (plVictimHolder) plVictimHolder->PlaceVictim();
}

// Without a PL_Data the request is dropped, and the web service hears nothing, since PL_Data is
// what notifies it.
void PL_Main::UpgradeWeb() {
    if (playerData) playerData->UpgradeWeb();
}

}  // namespace silkgrove
