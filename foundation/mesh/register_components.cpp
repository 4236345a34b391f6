/*
 * Registers the component classes of the splitting, breaking and showcase code under their names,
 * then has the showcase's generated meshes registered in the same call.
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
    // The string repeats the class name, and for the split and showcase classes also their
    // kTypeName, so a rename has to change both.
    sg::ComponentRegistry::Register<SplitTarget>("SplitTarget");
    sg::ComponentRegistry::Register<SplitManager>("SplitManager");
    sg::ComponentRegistry::Register<SplitManager_Earthquake3d>("SplitManager_Earthquake3d");
    sg::ComponentRegistry::Register<TEST111>("TEST111");
    sg::ComponentRegistry::Register<BreakObTarget>("BreakObTarget");
    sg::ComponentRegistry::Register<BreakOb_std>("BreakOb_std");
    sg::ComponentRegistry::Register<BreakOb_goZ>("BreakOb_goZ");
    sg::ComponentRegistry::Register<BreakObFactory>("BreakObFactory");
    sg::ComponentRegistry::Register<BreakObManager>("BreakObManager");
    sg::ComponentRegistry::Register<BreakObManager_ZY>("BreakObManager_ZY");
    sg::ComponentRegistry::Register<MeshShowcase>("MeshShowcase");
    sg::ComponentRegistry::Register<MeshShowcaseButton>("MeshShowcaseButton");
    // This call returns early once its meshes are registered, so they are not built a second time.
    RegisterShowcaseMeshes();
}

}  // namespace Foundation
