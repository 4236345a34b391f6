#pragma once
#include <cstdint>

namespace Foundation {

// The kinds of activity that GameStateManager keeps apart: one stack per kind, and only the top
// of a stack may be on. (`not` is a reserved word here, hence `not_`.)
enum class TypeGameState : std::int32_t {
    not_ = 0,
    anim_allBody = 100,
    anim_hand = 101,
    tool = 200,
};

}  // namespace Foundation
