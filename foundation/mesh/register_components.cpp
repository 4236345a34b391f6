/*
 * Makes the splitting, breaking and showcase component types known to the component registry, and
 * adds the meshes the showcase's objects use.
 */
#include "foundation/mesh/register_components.h"

#include "engine/core/registry.h"
#include "foundation/mesh/break_ob_manager.h"
#include "foundation/mesh/mesh_showcase.h"
#include "foundation/mesh/split_manager.h"
#include "foundation/mesh/split_manager_earthquake3d.h"
#include "foundation/mesh/split_target.h"
#include "foundation/mesh/test111.h"

namespace Foundation {

void RegisterFoundationMeshComponents() {
    sg::ComponentRegistry::Register<SplitTarget>();
    sg::ComponentRegistry::Register<SplitManager>();
    sg::ComponentRegistry::Register<SplitManager_Earthquake3d>();
    sg::ComponentRegistry::Register<TEST111>();
    sg::ComponentRegistry::Register<BreakObTarget>();
    sg::ComponentRegistry::Register<BreakOb_std>();
    sg::ComponentRegistry::Register<BreakOb_goZ>();
    sg::ComponentRegistry::Register<BreakObFactory>();
    sg::ComponentRegistry::Register<BreakObManager>();
    sg::ComponentRegistry::Register<BreakObManager_ZY>();
    sg::ComponentRegistry::Register<MeshShowcase>();
    sg::ComponentRegistry::Register<MeshShowcaseButton>();
    // The one call here that registers meshes and not a component type: objects that name
    // "mesh:SubdividedCube", "mesh:Wall" or "mesh:Ground" depend on it having run.
    RegisterShowcaseMeshes();
}

}  // namespace Foundation
