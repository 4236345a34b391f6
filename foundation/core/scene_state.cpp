/*
 * Turns changes of a scene state into broadcasts: a call that changes nothing returns silently,
 * any other stores the new value and then notifies that event's observers.
 */
#include "foundation/core/scene_state.h"

namespace Foundation {

void SceneState::InternalBecomeTopmost() {
    if (isTopmost) return;
    // Set before the broadcast, so observers already find the new state and a repeated call from
    // one of them returns at once.
    isTopmost = true;
    for (IOnStateBecomeTopmost* o : onBecomeTopmost.Enumerate()) o->Do();
}

void SceneState::InternalResignTopmost() {
    if (!isTopmost) return;
    isTopmost = false;
    for (IOnStateResignTopmost* o : onResignTopmost.Enumerate()) o->Do();
}

void SceneState::InternalActivate() {
    if (isVisible) return;
    isVisible = true;
    for (IOnStateActivate* o : onActivate.Enumerate()) o->Do();
}

void SceneState::InternalDeactivate() {
    if (!isVisible) return;
    isVisible = false;
    for (IOnStateDeactivate* o : onDeactivate.Enumerate()) o->Do();
}

void SceneState::InternalSetSortingOrder(int order) {
    if (order == sortingOrder) return;
    sortingOrder = order;
    for (IOnStateSortingOrderChanged* o : onSortingOrderChanged.Enumerate()) o->Do(order);
}

}  // namespace Foundation
