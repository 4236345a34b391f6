/*
 * Builds a complete playable scene in memory and lets a test drive it frame by frame. The level's
 * constructor makes the services, the flight path and the catalogue, then either assembles the
 * webs and the spider by hand or copies them from the content templates. A test adds branches,
 * scripts the pointer and calls Step, which ticks the engine; it then reads the results through
 * the accessors, which follow the spider's own links. The tree parts of WaitingTree hang under the
 * level's tree manager, so they can be built only once that exists, as it does when the options'
 * build hook runs.
 */
#pragma once
// A small level built in code: the input services, one play state, the game manager, the element
// catalogue with a web template of each kind, the web service, a tree of box branches on the
// layer "Tree" with rails on their long sides, and the spider. The pointer is scripted; frames
// are 1/60 s.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/content/project_settings.h"
#include "engine/content/template_store.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/graphics/animator.h"
#include "engine/graphics/outline.h"
#include "engine/graphics/register_components.h"
#include "engine/paths/path_follower.h"
#include "engine/paths/register_components.h"
#include "engine/paths/spline_path.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/register_components.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/ui/pointer.h"
#include "foundation/core/abstract_service.h"
#include "foundation/core/rand.h"
#include "foundation/core/register_components.h"
#include "foundation/core/scene_state_manager.h"
#include "foundation/core/small_components.h"
#include "foundation/data/data_main_manager_interface.h"
#include "foundation/elements/element_kinds.h"
#include "foundation/elements/element_manager.h"
#include "foundation/elements/register_components.h"
#include "foundation/input/register_components.h"
#include "foundation/input/swipe_manager.h"
#include "foundation/input/touch_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/register_components.h"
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
#include "game/spider/register_components.h"
#include "game/spider/spider_web_manager.h"
#include "game/spider/standart_web.h"
#include "game/world/flying_object.h"
#include "game/world/flying_object_manager.h"
#include "game/world/register_components.h"
#include "game/world/tree_manager.h"
#include "game/world/tree_part.h"
#include "game/world/trigger_zone_script.h"
#include "tests/support/memory_progress.h"
#include "tests/support/pointer_gestures.h"
#include "tests/support/project_layers.h"

namespace sg::test {

using namespace silkgrove;
using Foundation::ConfigElement;
using sg::Vector2;
using sg::Vector3;

// Declared ahead because the build hook names the class, while the class's constructor needs the
// finished options struct for its default argument.
class SpiderLevel;

struct LevelOptions {
    // Stays the first field: tests write SpiderLevel l({1}) and mean the level number by it.
    int nLevel = 3;
    // The spider and the webs are copies of the shipped templates (content/templates).
    bool shipped = false;
    // Builds more of the level inside the level's construction batch (tree parts, for example).
    std::function<void(SpiderLevel&)> build;
};

// The raw pointers below refer to objects living in the scene and are not deleted here. Pointer
// and engine are used by address, so a level has to stay where it was built.
class SpiderLevel : public PointerGestures<SpiderLevel> {
public:
    // Indices into the layer table that UseProjectLayerNames fills in the constructor. Objects get
    // their layer from these numbers, not by name, so a change of the project's layers has to be
    // followed here.
    static constexpr int kTree = 8, kPL = 9, kWeb = 10, kFlying = 11;
    static constexpr float kDt = 1.0f / 60.0f;

    // Comes before the scene, whose initialiser calls CreateScene on it; members are initialised
    // in the order they are declared.
    sg::Engine engine;
    sg::ScriptedPointer pointer;
    sg::Scene& scene = engine.CreateScene("level");
    sg::GameObject* services = nullptr;
    Foundation::SceneState* play = nullptr;
    GameManager* gameManager = nullptr;
    SpiderWebManager* webs = nullptr;
    // With shipped templates this, body, man and animator stay null until the copies are made,
    // after the construction batch has finished.
    PL_Main* spider = nullptr;
    sg::GameObject* body = nullptr;
    sg::GameObject* man = nullptr;
    sg::Animator* animator = nullptr;
    Foundation::ElementManager* catalogue = nullptr;
    FlyingObjectManager* spawner = nullptr;
    TreeManager* tree = nullptr;
    sg::SplinePath* flightPath = nullptr;
    // Null unless the shipped templates are used. Being declared after the engine it was given,
    // the store is destroyed before it.
    std::unique_ptr<sg::TemplateStore> templates;

    // Every type a copy may hold is registered (copies are made through the registry).
    static void RegisterTypes() {
        // Runs for each level built, and one test may build two, so the register calls have to
        // bear being repeated in one process.
        sg::RegisterCoreComponents();
        sg::RegisterPhysicsComponents();
        sg::RegisterGraphicsComponents();
        sg::RegisterPathComponents();
        Foundation::RegisterFoundationCoreComponents();
        Foundation::RegisterFoundationInputComponents();
        Foundation::RegisterFoundationElementsComponents();
        RegisterGameFlowComponents();
        RegisterGameWorldComponents();
        RegisterGameSpiderComponents();
    }

    explicit SpiderLevel(LevelOptions options = {}) {
        RegisterTypes();
        sg::PhysicsSettings layers;
        sg::test::UseProjectLayerNames(layers);
        // Nothing falls: a spider, fly or web moves only when a component or a test moves it,
        // which keeps the expected positions simple.
        layers.gravity = {0, 0, 0};
        sg::PhysicsWorld::Of(engine).SetLayers(layers);
        sg::Input::Of(engine).SetSource(&pointer);
        engine.screenWidth = 1080;
        engine.screenHeight = 1920;

        // Stays open until Finish() below, so fields set after AddComponent (delays, paths, mesh
        // links) are filled in before the level counts as built.
        sg::Engine::Construction batch(engine);
        services = scene.CreateGameObject("services");
        services->AddComponent<Foundation::TouchManager>();
        services->AddComponent<Foundation::SwipeManager>();
        auto* states = services->AddComponent<Foundation::SceneStateManager>();
        auto* data = services->AddComponent<sg::test::MemoryProgress>();
        // The level number is stored before GameManager is added, so a component made after this
        // point finds the number the test chose.
        data->SetDataMain(Foundation::DataMainPeremen::nLevel, std::int32_t{options.nLevel}, false);
        gameManager = services->AddComponent<GameManager>();
        webs = services->AddComponent<SpiderWebManager>();
        sg::GameObject* playObject = scene.CreateGameObject("play");
        play = playObject->AddComponent<Foundation::SceneState>();
        states->InitialStates.emplace_back(play);

        // One flight path, far below the tree unless a test moves it; creatures are spawned by
        // the tests (the spawner's own rhythm would start only after a very long delay).
        sg::GameObject* pathObject = scene.CreateGameObject("FlightPath");
        flightPath = pathObject->AddComponent<sg::SplinePath>();
        // Straight between its two points, so the height stays at -50 over the whole 40 units and
        // a web hung at x = 0 lies half way along.
        flightPath->type = sg::SplinePath::Type::Linear;
        flightPath->points = {{-20, -50, 0}, {20, -50, 0}};
        spawner = services->AddComponent<FlyingObjectManager>();
        spawner->_flyingObjects = {ConfigElement::TypeElement::Fly};
        spawner->_spawnDelayTime = 1e6f;
        spawner->_maxStartPosDeviation = 0;
        tree = scene.CreateGameObject("Tree")->AddComponent<TreeManager>();

        sg::GameObject* elements = scene.CreateGameObject("elements");
        catalogue = elements->AddComponent<Foundation::ElementManager>();
        // Creatures are made by hand in both modes; the shipped option replaces only the webs and
        // the spider.
        Creature(elements, ConfigElement::TypeElement::Fly);
        Creature(elements, ConfigElement::TypeElement::Enemy);
        if (options.shipped) {
            // The catalogue wakes once the copies of the templates are in.
            elements->SetActive(false);
        } else {
            for (auto type : {ConfigElement::TypeElement::StandartWeb, ConfigElement::TypeElement::DoubleWeb,
                              ConfigElement::TypeElement::TripleWeb})
                WebTemplate(elements, type);
            BuildSpider();
        }
        // The hook can use the services, the tree and the catalogue. In a hand-built level the
        // spider's objects exist as well; in a shipped one they are still null here.
        if (options.build) options.build(*this);
        batch.Finish();
        if (options.shipped) {
            const std::filesystem::path content = ContentDir();
            templates = std::make_unique<sg::TemplateStore>(
                engine, content, sg::ProjectSettings::Load(content / "project.json"));
            // The copies go under the inactive catalogue object, which is switched on again only
            // after the last of them and the spider are in.
            for (const char* name : {"standart_web", "double_web", "triple_web"})
                engine.Instantiate(*templates->Get(name), elements->transform());
            sg::GameObject* copy = engine.Instantiate(*templates->Get("spider"), nullptr, &scene);
            spider = copy->GetComponent<PL_Main>();
            // Body and man are reached through the spider's links instead of by child name, so the
            // template may arrange or name its objects differently from BuildSpider.
            body = spider->pl_Mesh->gameObject();
            man = spider->pl_Man->gameObject();
            animator = man->GetComponent<sg::Animator>();
            elements->SetActive(true);
        }
    }

    // With the variable set to /src this gives /src/content; with it unset, content under the
    // working directory, so the tests then depend on where they are started.
    static std::filesystem::path ContentDir() {
        const char* source = std::getenv("SILKGROVE_SOURCE_DIR");
        return std::filesystem::path(source ? source : ".") / "content";
    }

    // A branch: a box on "Tree" whose depth spans the aiming plane and the on-tree ray, lying
    // along x or y (length by width), with rails on its long sides that hold the spider on it.
    sg::GameObject* Branch(const std::string& name, Vector3 centre, Vector2 size, bool rails = true) {
        // The short ends get no rails, so the spider can reach them and jump off. Pass rails =
        // false where the long sides must be open too.
        sg::GameObject* g = scene.CreateGameObject(name);
        g->layer = kTree;
        g->transform()->SetPosition(centre);
        auto* box = g->AddComponent<sg::BoxCollider>();
        // Behind the spider's body (a sphere of radius 0.1 at z 0): z from 0.25 to 0.9.
        box->center = {0, 0, 0.575f};
        box->size = {size.x, size.y, 0.65f};
        if (rails) {
            // The longer side decides, and a square counts as lying along x: {10, 0.6} has rails
            // above and below, {0.5, 4} has them left and right.
            const bool alongX = size.x >= size.y;
            for (float side : {-1.0f, 1.0f}) {
                sg::GameObject* rail = scene.CreateGameObject(name + "-rail", g->transform());
                rail->layer = kTree;
                auto* r = rail->AddComponent<sg::BoxCollider>();
                // In the spider's plane, below the aiming plane: z from -0.7 to 0.2.
                r->size = alongX ? Vector3{size.x, 0.1f, 0.9f} : Vector3{0.1f, size.y, 0.9f};
                // Half the width plus half the rail's thickness puts the rail's inner face flush
                // with the branch's edge. At a width of 0.6 the centre is at 0.35 and the inner
                // face at 0.3, so the spider's sphere of radius 0.1 is stopped with its centre
                // near 0.2.
                r->center = alongX ? Vector3{0, side * (size.y / 2 + 0.05f), -0.25f}
                                   : Vector3{side * (size.x / 2 + 0.05f), 0, -0.25f};
            }
        }
        return g;
    }

    // These accessors dereference the spider, so they must not be called from the build hook of a
    // shipped level.
    PL_Control* control() const { return spider->pl_Control.get(); }
    PL_Move* move() const { return spider->pl_Move.get(); }
    PL_CheckJump* aim() const { return spider->pl_CheckJump.get(); }
    PLDO_Jump* jump() const { return spider->pl_DoJump.get(); }
    PL_Data* data() const { return spider->playerData.get(); }
    // The rigidbody sits on the body child, so it is the body that travels; the root's own
    // position does not tell where the spider is.
    Vector3 position() const { return body->transform()->position(); }
    // Puts the body there at once, without walking. The tests run at least one frame afterwards
    // before they rely on probes from the new spot.
    void Place(Vector3 p) { body->transform()->SetPosition(p); }

    // Each tick gets the same kDt whatever the real time taken, so 30 frames are 0.5 s on any
    // machine. A pointer script also needs these ticks to advance.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Tick(kDt);
    }

private:
    // The parameter hides the member of the same name: here catalogue is the parent object, not
    // the ElementManager.
    void WebTemplate(sg::GameObject* catalogue, ConfigElement::TypeElement type) {
        sg::GameObject* g = scene.CreateGameObject(ConfigElement::NameOf(type), catalogue->transform());
        g->layer = kWeb;
        auto* element = g->AddComponent<Foundation::OneElement>();
        element->typeElement = type;
        element->count = 2;
        // The three kinds share this component and the same strand; only the name and the element
        // type tell them apart.
        g->AddComponent<StandartWeb>();
        auto* rb = g->AddComponent<sg::Rigidbody>();
        rb->isKinematic = true;
        rb->useGravity = false;
        auto* strand = g->AddComponent<sg::BoxCollider>();
        strand->isTrigger = true;
        // One unit long and starting at the object's origin (z from 0 to 1), so scaling z sets the
        // strand's length while its near end stays put: a z scale of 3 makes it reach from 0 to 3.
        strand->center = {0, 0, 0.5f};
        strand->size = {0.05f, 0.05f, 1.0f};
    }

    // A creature template as the flying-creature service expects it: the element, a kinematic
    // body, the path follower, its component and a mesh child with a trigger on "FlyingObject".
    void Creature(sg::GameObject* catalogue, ConfigElement::TypeElement type) {
        // Any type other than Fly is built as an enemy, so a further creature kind needs its own
        // branch here.
        const bool fly = type == ConfigElement::TypeElement::Fly;
        sg::GameObject* g = scene.CreateGameObject(fly ? "Fly" : "Enemy", catalogue->transform());
        g->layer = kFlying;
        auto* element = g->AddComponent<Foundation::OneElement>();
        element->typeElement = type;
        element->count = 2;
        auto* rb = g->AddComponent<sg::Rigidbody>();
        rb->isKinematic = true;
        rb->useGravity = false;
        g->AddComponent<sg::PathFollower>()->applyRotation = false;
        sg::GameObject* mesh = scene.CreateGameObject("Mesh", g->transform());
        // Set again on the child, since the collider sits there and the parent's layer is not
        // passed down by this code.
        mesh->layer = kFlying;
        auto* trigger = mesh->AddComponent<sg::SphereCollider>();
        trigger->isTrigger = true;
        trigger->radius = 0.3f;
        if (fly) {
            // Off in the template, so a freshly spawned fly is dark; tests that look for a wrongly
            // lit fly depend on this start.
            g->AddComponent<sg::Outline>()->SetEnabled(false);
            g->AddComponent<Fly>()->mesh11 = mesh;
            mesh->AddComponent<FlyMesh>();
        } else {
            g->AddComponent<Enemy>()->mesh11 = mesh;
            mesh->AddComponent<EnemyMesh>();
        }
    }

    // Nests Spider > Body > Man, with the arrow and the victim's holder under Man and the catch
    // zone under Body. What turns with the spider belongs under Man, what only travels with it
    // under Body.
    void BuildSpider() {
        sg::GameObject* root = scene.CreateGameObject("Spider");
        spider = root->AddComponent<PL_Main>();
        auto* data = root->AddComponent<PL_Data>();
        // Has to be one of the available types below, and each of those needs a template in the
        // catalogue; the constructor's loop lists the same three.
        data->CurrentWeb = ConfigElement::TypeElement::StandartWeb;
        data->_availableWebtypes = {ConfigElement::TypeElement::StandartWeb,
                                    ConfigElement::TypeElement::DoubleWeb,
                                    ConfigElement::TypeElement::TripleWeb};
        root->AddComponent<PL_Control>();
        root->AddComponent<PL_CheckJump>();
        root->AddComponent<PLDO_Jump>();
        auto* holder = root->AddComponent<PL_VictimHolder>();
        root->AddComponent<PL_EatVictim>();

        body = scene.CreateGameObject("Body", root->transform());
        body->layer = kPL;
        auto* rb = body->AddComponent<sg::Rigidbody>();
        rb->useGravity = false;
        // Contacts with the rails can push the body only within the x-y plane and cannot spin it.
        // Facing is shown by the Man child, which turns on its own.
        rb->constraints =
            sg::RigidbodyConstraints::FreezePositionZ | sg::RigidbodyConstraints::FreezeRotation;
        auto* sphere = body->AddComponent<sg::SphereCollider>();
        sphere->radius = 0.1f;
        body->AddComponent<PL_Mesh>();
        body->AddComponent<PL_Move>();
        body->AddComponent<PL_Collider>();

        man = scene.CreateGameObject("Man", body->transform());
        man->AddComponent<PL_Man>();
        man->AddComponent<PL_ManTern>();
        animator = man->AddComponent<sg::Animator>();
        man->AddComponent<PL_Animator>();

        sg::GameObject* arrowHolder = scene.CreateGameObject("ArrowHolder", man->transform());
        arrowHolder->AddComponent<PL_Arrow>();
        scene.CreateGameObject("Arrow", arrowHolder->transform());
        // A carried fly is made a child of this transform, so it follows the man's movement and
        // turning.
        holder->_victimHolderPoint = scene.CreateGameObject("Holder", man->transform())->transform();

        sg::GameObject* catchZone = scene.CreateGameObject("Catch", body->transform());
        catchZone->layer = kPL;
        auto* trigger = catchZone->AddComponent<sg::SphereCollider>();
        trigger->isTrigger = true;
        // Five times the solid sphere's radius. With a creature's trigger of 0.3 the two overlap
        // once their centres are closer than 0.8.
        trigger->radius = 0.5f;
    }
};

// A grown root part and one part waiting to grow, whose zone lies on the home branch at x = 5.
struct WaitingTree {
    TreePart* root = nullptr;
    TreePart* waiting = nullptr;
    sg::GameObject* zone = nullptr;

    // Needs the level's tree manager and its scene, nothing of the spider, so it also suits the
    // build hook of a shipped level.
    void Build(SpiderLevel& l) {
        root = Part(l, "Root", true);
        waiting = Part(l, "Waiting", false);
        root->_childrenParts = {waiting};
        zone = waiting->_triggerCollider.get();
        // The zone box is 1 wide, so it spans x from 4.5 to 5.5: a spider walking right on a
        // branch that ends at 5 enters it before the end.
        zone->transform()->SetPosition({5, 0, 0});
    }
    static TreePart* Part(SpiderLevel& l, const char* name, bool grown) {
        sg::GameObject* g = l.scene.CreateGameObject(name, l.tree->transform());
        auto* part = g->AddComponent<TreePart>();
        sg::GameObject* mesh = l.scene.CreateGameObject("Mesh", g->transform());
        // Growth is expressed by the mesh alone: an active mesh is a grown part, an inactive one
        // is still waiting.
        mesh->SetActive(grown);
        part->_treeMesh = mesh;
        sg::GameObject* zone = l.scene.CreateGameObject("Zone", g->transform());
        auto* box = zone->AddComponent<sg::BoxCollider>();
        box->isTrigger = true;
        box->size = {1, 2, 2};
        zone->AddComponent<TriggerZoneScript>();
        // Off for both parts, the waiting one included, so standing at x = 5 triggers nothing
        // until the zone is switched on.
        zone->SetActive(false);
        part->_triggerCollider = zone;
        return part;
    }
};

}  // namespace sg::test
