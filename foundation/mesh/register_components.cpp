#include "foundation/mesh/register_components.h"

#include "engine/core/registry.h"

namespace Foundation {

void RegisterFoundationMeshComponents() {}

}  // namespace Foundation
