/*
 * Carries a state through its start and end steps and reports each completed step to its manager.
 * The End_ methods settle the status before calling UpdateStateS, because the manager decides from
 * that status and may run further steps inside the call.
 */
#include "foundation/core/game_state.h"

#include <stdexcept>
#include <string>

#include "foundation/core/game_state_manager_interface.h"

namespace Foundation {
namespace {
IGameStateManager& ManagerOf(GameState& state, const char* where) {
    if (!state.gameStateManager)
        throw std::logic_error(std::string("GameState::") + where + ": the state has no manager");
    return *state.gameStateManager;
}
}  // namespace

void GameState::Init() {
    isNeedEnd = false;
    statusGameState = StatusGameState::not_;
}

void GameState::Do_callback_start() {
    // Set before the callback, which may call End_callback_start at once; set afterwards, it would
    // overwrite onn.
    statusGameState = StatusGameState::process_start;
    if (callback_start)
        callback_start();
    else
        End_callback_start();
}

void GameState::End_callback_start() {
    statusGameState = StatusGameState::onn;
    ManagerOf(*this, "End_callback_start").UpdateStateS(typeGameState);
}

void GameState::Do_callback_end() {
    statusGameState = StatusGameState::process_end;
    if (callback_end)
        callback_end();
    else
        End_callback_end();
}

void GameState::End_callback_end() {
    statusGameState = StatusGameState::off;
    ManagerOf(*this, "End_callback_end").UpdateStateS(typeGameState);
}

}  // namespace Foundation
