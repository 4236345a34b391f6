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

void RegisterGameWorldComponents() {
    sg::GameMeshes::Register();  // the shapes of its templates
    sg::ComponentRegistry::Register<TreeManager>("TreeManager");
    sg::ComponentRegistry::Register<TreePart>("TreePart");
    sg::ComponentRegistry::Register<TriggerZoneScript>("TriggerZoneScript");
    sg::ComponentRegistry::Register<FlyingObjectManager>("FlyingObjectManager");
    sg::ComponentRegistry::Register<Fly>("Fly");
    sg::ComponentRegistry::Register<Enemy>("Enemy");
    sg::ComponentRegistry::Register<FlyMesh>("FlyMesh");
    sg::ComponentRegistry::Register<EnemyMesh>("EnemyMesh");
    sg::ComponentRegistry::Register<PartGrowth>();
    sg::ComponentRegistry::Register<SpiderBase>("SpiderBase");
}

}  // namespace silkgrove
