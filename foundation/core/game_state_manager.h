#pragma once
// For each kind of activity a stack of GameState in which only the top may be on. Pushing ends
// every state below the new one, waits until they have ended, then starts it; finishing the top
// ends it, drops it and starts the one below again. Steps may complete at once or later, and may
// push, finish or report from inside a step: the stacks are walked by position and the states
// held while their steps run, so such re-entry is safe.
#include <map>
#include <memory>
#include <vector>

#include "foundation/core/abstract_service.h"
#include "foundation/core/game_state.h"
#include "foundation/core/game_state_manager_interface.h"

namespace Foundation {

// A service bound as IGameStateManager; it keeps no per-frame work.
class GameStateManager : public AbstractService<IGameStateManager>, public IGameStateManager {
public:
    static constexpr std::string_view kTypeName = "GameStateManager";
    void Push(const std::shared_ptr<GameState>& gameState) override;
    void Finish(const std::shared_ptr<GameState>& gameState) override;
    void UpdateStateS(TypeGameState typeGameState) override;
    std::shared_ptr<GameState> Get_GameState(TypeGameState typeGameState,
                                             std::function<void()> callback_start,
                                             std::function<void()> callback_end) override;

    // The stack of each kind, the last element the top; created at the first push of the kind
    // and never removed.
    std::map<TypeGameState, std::vector<std::shared_ptr<GameState>>> Dic_GameState;
};

}  // namespace Foundation
