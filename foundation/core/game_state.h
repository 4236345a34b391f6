#pragma once
// One activity on a GameStateManager stack. Its start and end steps are parameterless callbacks
// that report back when done: a start step calls End_callback_start, an end step
// End_callback_end, at once or later. A step that keeps the state should hold it weakly (a
// std::weak_ptr or a plain pointer), since the state owns the callback.
#include <cstdint>
#include <functional>

#include "foundation/core/game_state_type.h"

namespace Foundation {

class IGameStateManager;

class GameState {
public:
    enum class StatusGameState : std::int32_t {
        not_ = 0,            // never pushed (`not` is a reserved word here)
        off = 10,            // pushed, not running
        process_start = 11,  // start step running
        onn = 20,            // on
        process_end = 21,    // end step running
    };

    IGameStateManager* gameStateManager = nullptr;  // the manager that created it
    bool isNeedEnd = false;                         // the activity has been asked to finish
    StatusGameState statusGameState = StatusGameState::not_;
    TypeGameState typeGameState = TypeGameState::not_;  // which stack it belongs to
    std::function<void()> callback_start;               // the start step, may be empty
    std::function<void()> callback_end;                 // the end step, may be empty

    // Back to "never pushed".
    void Init();
    // Runs the start step (or completes it at once when there is none).
    void Do_callback_start();
    // The start step is done: the state is on, and its stack moves on.
    void End_callback_start();
    // Runs the end step (or completes it at once when there is none).
    void Do_callback_end();
    // The end step is done: the state is off, and its stack moves on.
    void End_callback_end();
};

}  // namespace Foundation
