/*
 * Answers the hand state's loss of the top place with GoTop, unless the state is no longer
 * visible.
 */
#include "foundation/hand/hand_canvas.h"

namespace Foundation {

void HandCanvas::OnEnable() {
    AbstractBehaviour::OnEnable();
    Observe<IOnStateResignTopmost>(sceneState->OnResignTopmost());
}

void HandCanvas::Do() {
    if (sceneState->IsVisible()) sceneStateManager->GoTop(sceneState.get());
}

}  // namespace Foundation
