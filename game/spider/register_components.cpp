/*
 * Enters the spider's and the webs' component types in the component registry, one call per type,
 * after the meshes their templates use.
 */
#include "game/spider/register_components.h"

#include "engine/core/registry.h"
#include "game/meshes/game_meshes.h"
#include "game/spider/catch_squash.h"
#include "game/spider/follow_player.h"
#include "game/spider/pl_animator.h"
#include "game/spider/pl_arrow.h"
#include "game/spider/pl_check_jump.h"
#include "game/spider/pl_collider.h"
#include "game/spider/pl_control.h"
#include "game/spider/pl_data.h"
#include "game/spider/pl_eat_victim.h"
#include "game/spider/pl_main.h"
#include "game/spider/pl_man.h"
#include "game/spider/pl_man_tern.h"
#include "game/spider/pl_mesh.h"
#include "game/spider/pl_move.h"
#include "game/spider/pl_victim_holder.h"
#include "game/spider/pldo_jump.h"
#include "game/spider/show_jump_destination.h"
#include "game/spider/spider_web_manager.h"
#include "game/spider/standart_web.h"
#include "game/spider/web_shimmer.h"

namespace silkgrove {

void RegisterGameSpiderComponents() {
    sg::GameMeshes::Register();  // the shapes of its templates
    // A component type added to this folder needs its include above and a line in this list;
    // nothing here finds types by itself.
    sg::ComponentRegistry::Register<PL_Main>();
    sg::ComponentRegistry::Register<PL_Mesh>();
    sg::ComponentRegistry::Register<PL_Man>();
    sg::ComponentRegistry::Register<PL_Control>();
    sg::ComponentRegistry::Register<PL_Move>();
    // The body's marker and its turning are separate components, so PL_Man above and PL_ManTern
    // here each need a line.
    sg::ComponentRegistry::Register<PL_ManTern>();
    sg::ComponentRegistry::Register<PL_Animator>();
    sg::ComponentRegistry::Register<PL_Data>();
    sg::ComponentRegistry::Register<FollowPlayer>();
    sg::ComponentRegistry::Register<PL_CheckJump>();
    sg::ComponentRegistry::Register<PL_Arrow>();
    sg::ComponentRegistry::Register<ShowJumpDestination>();
    sg::ComponentRegistry::Register<PLDO_Jump>();
    sg::ComponentRegistry::Register<SpiderWebManager>();
    // One line serves the single, double and triple web, since those elements carry this same
    // component and differ only in look.
    sg::ComponentRegistry::Register<StandartWeb>();
    // Declared in standart_web.h beside StandartWeb, which is why it has no include of its own.
    sg::ComponentRegistry::Register<WebExtruderPointTag>();
    sg::ComponentRegistry::Register<PL_Collider>();
    sg::ComponentRegistry::Register<PL_VictimHolder>();
    sg::ComponentRegistry::Register<PL_EatVictim>();
    sg::ComponentRegistry::Register<CatchSquash>();
    sg::ComponentRegistry::Register<WebShimmer>();
}

}  // namespace silkgrove
