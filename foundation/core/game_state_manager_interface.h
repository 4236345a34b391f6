#pragma once
#include <functional>
#include <memory>

#include "foundation/core/game_state_type.h"

namespace Foundation {

class GameState;

// Arbitrates between activities of one kind that must not run at the same time.
class IGameStateManager {
public:
    virtual ~IGameStateManager() = default;
    // Puts the state on top of its kind's stack (only resets it when it is there already).
    virtual void Push(const std::shared_ptr<GameState>& gameState) = 0;
    // Asks the state to finish; it is dropped once it has ended and is the top.
    virtual void Finish(const std::shared_ptr<GameState>& gameState) = 0;
    // Moves the kind's stack on as far as its states allow.
    virtual void UpdateStateS(TypeGameState typeGameState) = 0;
    // A new state of that kind with the two steps (each may be empty), not yet pushed.
    virtual std::shared_ptr<GameState> Get_GameState(TypeGameState typeGameState,
                                                     std::function<void()> callback_start,
                                                     std::function<void()> callback_end) = 0;
};

}  // namespace Foundation
