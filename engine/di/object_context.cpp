/*
 * Creates the container on first use and looks up the enclosing one at each call, starting at the
 * parent because ContainerFor on this object would lead back here.
 */
#include "engine/di/object_context.h"

#include "engine/core/game_object.h"

namespace sg {

DiContainer& ObjectContext::Container() {
    GameObject* p = gameObject()->Parent();
    DiContainer& enclosing = p ? ContainerFor(*p) : SceneContainerOf(*gameObject());
    if (!container) {
        container = std::make_unique<DiContainer>(engine(), &enclosing);
    } else {
        container->parentContainer = &enclosing;
    }
    return *container;
}

}  // namespace sg
