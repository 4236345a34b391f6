/*
 * Makes the spline path and its follower known to the component registry, in one call.
 */
#include "engine/paths/register_components.h"

#include "engine/core/registry.h"
#include "engine/paths/path_follower.h"
#include "engine/paths/spline_path.h"

namespace sg {

void RegisterPathComponents() {
    ComponentRegistry::Register<SplinePath>();
    ComponentRegistry::Register<PathFollower>();
}

}  // namespace sg
