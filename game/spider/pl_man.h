#pragma once
// Marks the spider's visible body: its transform turns toward the direction of travel, and its
// world position is the spider's position for aiming.
#include "foundation/core/abstract_behaviour.h"

namespace silkgrove {

class PL_Man : public Foundation::AbstractBehaviour {
public:
    static constexpr std::string_view kTypeName = "PL_Man";
};

}  // namespace silkgrove
