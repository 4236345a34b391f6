#include "engine/core/register_components.h"

#include "engine/core/registry.h"
#include "engine/core/transform.h"
#include "engine/di/object_context.h"

namespace sg {

void RegisterCoreComponents() {
    ComponentRegistry::Register<Transform>();
    ComponentRegistry::Register<ObjectContext>();
}

}  // namespace sg
