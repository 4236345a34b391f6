/*
 * Enters the level world's component types, and the mesh shapes they draw on, in the engine's
 * registries, so that they can be found there by name.
 */
#include "game/world/register_components.h"

#include "engine/core/registry.h"
#include "game/meshes/game_meshes.h"
#include "game/world/flying_object.h"
#include "game/world/flying_object_manager.h"
#include "game/world/part_growth.h"
#include "game/world/spider_base.h"
#include "game/world/tree_manager.h"
#include "game/world/tree_part.h"
#include "game/world/trigger_zone_script.h"

namespace silkgrove {

// A type added to or taken from this list also changes the schema written from the registry, so
// content/schema.json has to be written again with it.
void RegisterGameWorldComponents() {
    sg::GameMeshes::Register();  // the shapes of its templates
    sg::ComponentRegistry::Register<TreeManager>();
    sg::ComponentRegistry::Register<TreePart>();
    sg::ComponentRegistry::Register<TriggerZoneScript>();
    sg::ComponentRegistry::Register<FlyingObjectManager>();
    sg::ComponentRegistry::Register<Fly>();
    sg::ComponentRegistry::Register<Enemy>();
    sg::ComponentRegistry::Register<FlyMesh>();
    sg::ComponentRegistry::Register<EnemyMesh>();
    sg::ComponentRegistry::Register<PartGrowth>();
    sg::ComponentRegistry::Register<SpiderBase>();
}

}  // namespace silkgrove
