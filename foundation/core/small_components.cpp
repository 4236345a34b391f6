/*
 * Draws once, at start, which object of a set is shown: it gathers the candidates, hides them all,
 * then shows at most one.
 */
#include "foundation/core/small_components.h"

#include "foundation/core/canvas_controller.h"
#include "foundation/core/game_state_manager.h"
#include "foundation/core/rand.h"
#include "foundation/core/reparent_on_awake.h"
#include "foundation/core/scene_state_manager.h"
#include "foundation/core/time_scale_debug_indicator.h"
#include "foundation/core/time_scale_manager.h"

namespace Foundation {

void GOBRandom::Start() {
    if (isAllChild) {
        GOBs.clear();
        for (sg::Transform* c : transform()->Children()) GOBs.emplace_back(c->gameObject());
    }
    // An empty set has no index to pick.
    if (GOBs.empty()) return;
    for (auto& g : GOBs)
        if (g) g->SetActive(false);
    if (Rand::Float(1.0f) <= procentShow_0_1) {
        // An empty entry still counts in the draw; picking it leaves everything hidden.
        auto& pick = GOBs[static_cast<std::size_t>(Rand::Int(static_cast<int>(GOBs.size())))];
        if (pick) pick->SetActive(true);
    }
}

}  // namespace Foundation
