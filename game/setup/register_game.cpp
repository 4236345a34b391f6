/*
 * Gathers everything the game must announce before content is loaded: component types, checks on
 * the project file and on scenes, and a step that carries project settings into an engine.
 * RegisterGame runs the registrations layer by layer, from the engine through the framework to the
 * game. It then hands over CheckProject, CheckLevelScene and a lambda as callbacks, which do their
 * work later, when they are given a project, a scene or an engine.
 */
#include "game/setup/register_game.h"

#include "engine/content/json_keys.h"
#include "engine/content/project_settings.h"
#include "engine/content/transform_types.h"
#include "engine/content/validate_content.h"
#include "engine/core/registry.h"
#include "engine/graphics/register_components.h"
#include "engine/paths/register_components.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/register_components.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register_components.h"
#include "foundation/core/register_components.h"
#include "foundation/data/register_components.h"
#include "foundation/input/register_components.h"
#include "foundation/scenes/register_components.h"
#include "foundation/elements/register_components.h"
#include "foundation/hand/register_components.h"
#include "foundation/kit/register_components.h"
#include "foundation/mesh/register_components.h"
#include "foundation/waves/register_components.h"
#include "game/flow/register_components.h"
#include "game/sound/register_components.h"
#include "game/spider/register_components.h"
#include "game/tutorial/register_components.h"
#include "game/setup/scene_rules.h"
#include "game/world/register_components.h"
#include "game/view/register_components.h"

namespace silkgrove {

namespace {
// What the game's code needs of project.json: the layers it looks up by name, and check constants
// of the save file that are non-zero 16-bit integers (another value would quietly fall back).
void CheckProject(const sg::ProjectSettings& project, sg::ContentProblems& problems) {
    // The layers come first, so they are required even when the check constants are absent and the
    // function returns early.
    project.RequireLayers({"Tree", "PL", "Web", "FlyingObject"}, problems);
    auto shifr = project.gameSettings.find("dataMainShifr");
    // The constants are optional: a project without the key passes with no problem added.
    if (shifr == project.gameSettings.end()) return;
    const std::string at = "/gameSettings/dataMainShifr";
    if (!shifr->is_object()) {
        problems.Add(project.file, at, "expected an object of the save file's check constants");
        return;
    }
    // A wrong key does not end the check; the values below are still examined, so one run can list
    // several problems.
    sg::CheckKeys(*shifr, {"nLevel", "countCoin", "tutorialSceneIndex", "tutorialWasShown"}, project.file, at,
                  problems);
    for (auto it = shifr->begin(); it != shifr->end(); ++it) {
        if (sg::IsCommentKey(it.key())) continue;
        // The integer test guards the get calls, which run only once it holds. The value is read
        // as 64 bits so that the range test sees it whole: 65536 is refused here, whereas cut to
        // 16 bits it would become 0.
        const bool ok = it->is_number_integer() && it->get<std::int64_t>() != 0 &&
                        it->get<std::int64_t>() >= -32768 && it->get<std::int64_t>() <= 32767;
        if (!ok)
            problems.Add(project.file, sg::JsonPointerAppend(at, it.key()),
                         "expected a non-zero 16-bit integer (-32768 to 32767, not 0), not " + it->dump());
    }
}
}  // namespace

void RegisterGame() {
    // The flag lasts for the whole process, so the registrations, checks and applier below are
    // added once, however many callers there are.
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
    Foundation::RegisterFoundationElementsComponents();
    Foundation::RegisterFoundationHandComponents();
    Foundation::RegisterFoundationKitComponents();
    Foundation::RegisterFoundationMeshComponents();
    Foundation::RegisterFoundationWavesComponents();
    silkgrove::RegisterGameFlowComponents();
    silkgrove::RegisterGameWorldComponents();
    silkgrove::RegisterGameSpiderComponents();
    silkgrove::RegisterGameTutorialComponents();
    silkgrove::RegisterGameSoundComponents();
    silkgrove::RegisterGameViewComponents();
    sg::ProjectSettings::AddCheck(&CheckProject);
    sg::AddSceneCheck(&CheckLevelScene);
    // The project's layers and collision matrix reach each engine's physics world.
    sg::ProjectSettings::AddApplier([](sg::Engine& engine, const sg::ProjectSettings& project) {
        // Works on a copy of the current settings and replaces just the names and masks, so
        // whatever else the settings hold goes back unchanged through SetLayers.
        sg::PhysicsSettings settings = sg::PhysicsWorld::Of(engine).layers();
        settings.names = project.layerNames;
        settings.collisionMasks = project.collisionMasks;
        sg::PhysicsWorld::Of(engine).SetLayers(settings);
    });
}

}  // namespace silkgrove
