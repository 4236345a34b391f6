#include "foundation/mesh/register_components.h"

#include "engine/core/registry.h"
#include "foundation/mesh/split_manager.h"
#include "foundation/mesh/split_manager_earthquake3d.h"
#include "foundation/mesh/split_target.h"
#include "foundation/mesh/test111.h"

namespace Foundation {

void RegisterFoundationMeshComponents() {
    sg::ComponentRegistry::Register<SplitTarget>("SplitTarget");
    sg::ComponentRegistry::Register<SplitManager>("SplitManager");
    sg::ComponentRegistry::Register<SplitManager_Earthquake3d>("SplitManager_Earthquake3d");
    sg::ComponentRegistry::Register<TEST111>("TEST111");
}

}  // namespace Foundation
