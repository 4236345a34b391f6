/*
 * Tells the content registry about the component types of the engine and of Foundation, module by
 * module, then adds an applier that carries project settings into physics. The registrations take
 * effect during the call, while the applier is only handed over here and does its work when it is
 * given an engine and a project.
 */
#include "app/common/register_all.h"

#include "engine/content/project_settings.h"
#include "engine/content/transform_types.h"
#include "engine/core/registry.h"
#include "engine/graphics/register_components.h"
#include "engine/paths/register_components.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/register_components.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register_components.h"
#include "foundation/core/small_components.h"
#include "foundation/data/data_main_manager.h"
#include "foundation/input/register_components.h"
#include "foundation/scenes/register_components.h"

namespace silkgrove {

void RegisterAllComponents() {
    // The flag lives as long as the process and is set before the work, so a repeated call returns
    // at once and adds neither the types nor the applier a second time.
    static bool done = false;
    if (done) return;
    done = true;
    sg::RegisterCoreComponents();
    sg::RegisterPhysicsComponents();
    sg::RegisterGraphicsComponents();
    sg::RegisterUiComponents();
    sg::RegisterContentTransform<sg::RectTransform>();
    sg::RegisterPathComponents();
    Foundation::RegisterFoundationCoreComponents();
    Foundation::RegisterFoundationScenesComponents();
    Foundation::RegisterFoundationInputComponents();
    Foundation::RegisterFoundationDataComponents();
    // The project's layers and collision matrix reach each engine's physics world.
    sg::ProjectSettings::AddApplier([](sg::Engine& engine, const sg::ProjectSettings& project) {
        // Begins with the world's present settings, so whatever else they hold survives when the
        // names and masks are replaced.
        sg::PhysicsSettings settings = sg::PhysicsWorld::Of(engine).layers();
        settings.names = project.layerNames;
        settings.collisionMasks = project.collisionMasks;
        sg::PhysicsWorld::Of(engine).SetLayers(settings);
    });
}

}  // namespace silkgrove
