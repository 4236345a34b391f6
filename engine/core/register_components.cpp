/*
 * Registers Transform under its kTypeName, then leaves the injection components to their own
 * register function.
 */
#include "engine/core/register_components.h"

#include "engine/core/injection.h"
#include "engine/core/registry.h"
#include "engine/core/transform.h"

namespace sg {

void RegisterCoreComponents() {
    ComponentRegistry::Register<Transform>();
    RegisterInjectionComponents();
}

}  // namespace sg
