/*
 * Keeps one stack of states per kind and decides which step runs next. Push and Finish only mark a
 * state and then call UpdateStateS, which runs what the statuses allow and returns; a state that
 * completes a step calls it again, so the stack advances through these repeated calls, nested ones
 * when a step completes at once.
 */
#include "foundation/core/game_state_manager.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Foundation {
namespace {
void RequireState(const std::shared_ptr<GameState>& gameState, const char* where) {
    if (!gameState)
        throw std::invalid_argument(std::string("GameStateManager::") + where + ": the state is empty");
}
}  // namespace

std::shared_ptr<GameState> GameStateManager::Get_GameState(TypeGameState typeGameState,
                                                           std::function<void()> callback_start,
                                                           std::function<void()> callback_end) {
    auto state = std::make_shared<GameState>();
    state->gameStateManager = this;
    state->typeGameState = typeGameState;
    state->callback_start = std::move(callback_start);
    state->callback_end = std::move(callback_end);
    state->Init();
    return state;
}

void GameStateManager::Push(const std::shared_ptr<GameState>& gameState) {
    RequireState(gameState, "Push");
    gameState->isNeedEnd = false;
    gameState->statusGameState = GameState::StatusGameState::off;
    std::vector<std::shared_ptr<GameState>>& stack = Dic_GameState[gameState->typeGameState];
    if (std::find(stack.begin(), stack.end(), gameState) != stack.end()) return;
    stack.push_back(gameState);
    UpdateStateS(gameState->typeGameState);
}

void GameStateManager::Finish(const std::shared_ptr<GameState>& gameState) {
    RequireState(gameState, "Finish");
    // The mark stays on a state that cannot end yet: one still starting is ended once it reports
    // being on, and a covered one is dropped, not restarted, when it becomes the top.
    gameState->isNeedEnd = true;
    UpdateStateS(gameState->typeGameState);
}

void GameStateManager::UpdateStateS(TypeGameState typeGameState) {
    using Status = GameState::StatusGameState;
    auto found = Dic_GameState.find(typeGameState);
    if (found == Dic_GameState.end()) return;  // a kind never pushed has an empty stack
    // Map nodes stay put, so the reference outlives pushes of other kinds made by the steps.
    std::vector<std::shared_ptr<GameState>>& stack = found->second;
    while (true) {
        if (stack.empty()) return;
        const std::shared_ptr<GameState> top = stack.back();
        if (top->statusGameState == Status::onn && top->isNeedEnd) {
            top->Do_callback_end();
            return;
        }
        if (top->statusGameState != Status::off) return;  // starting, ending or simply on
        if (top->isNeedEnd) {
            // Finished ending: drop it; the state below becomes the top.
            top->isNeedEnd = false;
            stack.pop_back();
            continue;
        }
        // The top waits until every state below it has ended.
        bool busyBelow = false;
        // Signed, so that a stack of one starts at -1 and skips the loop.
        for (int i = static_cast<int>(stack.size()) - 2; i >= 0; --i) {
            if (i >= static_cast<int>(stack.size())) continue;  // a step shortened the stack
            const std::shared_ptr<GameState> below = stack[i];
            switch (below->statusGameState) {
                case Status::onn:
                    // Stays true even if the step ends at once. With A on and B pushed above it,
                    // A's end re-enters UpdateStateS, which finds A off and starts B; starting B
                    // again after this loop would run its start step twice.
                    busyBelow = true;
                    below->Do_callback_end();
                    break;
                case Status::process_start:
                case Status::process_end:
                    busyBelow = true;
                    break;
                default:
                    break;
            }
        }
        if (!busyBelow) top->Do_callback_start();
        return;
    }
}

}  // namespace Foundation
