#pragma once
// A level scene reduced to the world: the flow (game manager and what it needs), the element
// catalogue with a fly and an enemy template, a straight flight path along +x, the spawner, and
// webs that stand in for the spider's (they record the breaks they are asked for and break when
// told). The physics layers "Tree", "PL", "Web" and "FlyingObject" are set as the project sets them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/content/project_settings.h"
#include "engine/content/template_store.h"
#include "engine/core/registry.h"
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
#include "foundation/elements/element_kinds.h"
#include "foundation/elements/element_manager.h"
#include "foundation/elements/register_components.h"
#include "game/world/abstract_spider_web.h"
#include "game/spider/register_components.h"
#include "game/world/flying_object.h"
#include "game/world/flying_object_manager.h"
#include "game/world/register_components.h"
#include "tests/support/temp_dir.h"
#include "tests/game/flow/flow_fixture.h"
#include "tests/support/project_layers.h"

namespace sg::test {

using Foundation::ConfigElement;
using Type = ConfigElement::TypeElement;

// A web that records the breaks asked of it and breaks only when the test says so.
class TestWeb : public silkgrove::AbstractSpiderWeb {
public:
    std::vector<float> asked;
    void InitializeWeb(Foundation::AbstractElement*, AbstractSpiderWeb*, sg::Vector3, float) override {}
    void ChangeEndPoint(sg::Vector3, float) override {}
    void ChangeEndPoint(float, float) override {}
    void BreakWeb(float delatTime) override { asked.push_back(delatTime); }
    void Break() {
        if (!OnWebDestroy.Empty()) OnWebDestroy.Invoke(this);
    }
};

inline constexpr int kWebLayer = 10;
inline constexpr int kFlyingObjectLayer = 11;

class WorldScene : public FlowScene {
public:
    // With `shipped`, the fly and the enemy are copies of the templates "fly" and "enemy" of the
    // repository's content folder; without, they are built here.
    explicit WorldScene(const std::filesystem::path& dataDir, bool shipped = false) : FlowScene(dataDir) {
        RegisterAndSetLayers(engine);

        sg::Scene& scene = *engine.activeScene();
        sg::Engine::Construction batch(engine);
        sg::GameObject* pathObject = scene.CreateGameObject("Path");
        path = pathObject->AddComponent<sg::SplinePath>();
        path->type = sg::SplinePath::Type::Linear;
        path->points = {{-10, 0, 0}, {10, 0, 0}};
        sg::GameObject* elements = scene.CreateGameObject("Elements");
        catalogue = elements->AddComponent<Foundation::ElementManager>();
        if (!shipped) {
            Creature(elements->transform(), "Fly", Type::Fly);
            Creature(elements->transform(), "Enemy", Type::Enemy);
        } else {
            elements->SetActive(false);  // the catalogue wakes once the copies of the templates are in
        }
        spawner = scene.CreateGameObject("Spawner")->AddComponent<silkgrove::FlyingObjectManager>();
        spawner->_flyingObjects = {Type::Fly};
        batch.Finish();
        if (shipped) {
            const std::filesystem::path content = ContentDir();
            templates = std::make_unique<sg::TemplateStore>(
                engine, content, sg::ProjectSettings::Load(content / "project.json"));
            engine.Instantiate(*templates->Get("fly"), elements->transform());
            engine.Instantiate(*templates->Get("enemy"), elements->transform());
            elements->SetActive(true);
        }
    }

    // A web strand across the path at x, on the web layer, with a kinematic body.
    TestWeb* Web(float x, const char* name = "Web") {
        sg::Engine::Construction batch(engine);
        sg::GameObject* go = engine.activeScene()->CreateGameObject(name);
        go->layer = kWebLayer;
        go->transform()->SetPosition({x, 0, 0});
        go->AddComponent<sg::Rigidbody>()->isKinematic = true;
        go->AddComponent<sg::BoxCollider>()->size = {0.1f, 8, 1};
        auto* web = go->AddComponent<TestWeb>();
        batch.Finish();
        return web;
    }
    // The creature of `element`.
    template <class T>
    static T* Of(Foundation::AbstractElement* element) {
        return element ? element->gameObject()->GetComponent<T>() : nullptr;
    }
    std::size_t Free(Type type) { return catalogue->Dictionary_Element.at(type).size(); }

    // Registers the component types the world's scenes use and names the physics layers.
    static void RegisterAndSetLayers(sg::Engine& engine) {
        sg::RegisterCoreComponents();
        sg::RegisterPhysicsComponents();
        sg::RegisterGraphicsComponents();
        sg::RegisterPathComponents();
        Foundation::RegisterFoundationElementsComponents();
        silkgrove::RegisterGameWorldComponents();
        silkgrove::RegisterGameSpiderComponents();
        // The numbers of content/project.json.
        sg::PhysicsSettings layers = sg::PhysicsWorld::Of(engine).layers();
        sg::test::UseProjectLayerNames(layers);
        sg::PhysicsWorld::Of(engine).SetLayers(layers);
    }
    static std::filesystem::path ContentDir() {
        const char* source = std::getenv("SILKGROVE_SOURCE_DIR");
        return std::filesystem::path(source ? source : ".") / "content";
    }

    std::unique_ptr<sg::TemplateStore> templates;
    sg::SplinePath* path = nullptr;
    Foundation::ElementManager* catalogue = nullptr;
    silkgrove::FlyingObjectManager* spawner = nullptr;

private:
    // A creature template: the element, a kinematic body, the follower, its component, and a mesh
    // child with a trigger that reports webs.
    void Creature(sg::Transform* parent, const char* name, Type type) {
        sg::GameObject* go = engine.activeScene()->CreateGameObject(name, parent);
        auto* element = go->AddComponent<Foundation::OneElement>();
        element->typeElement = type;
        element->count = 2;
        go->AddComponent<sg::Rigidbody>()->isKinematic = true;
        sg::PathFollower* follower = go->AddComponent<sg::PathFollower>();
        follower->applyRotation = false;
        sg::GameObject* mesh = engine.activeScene()->CreateGameObject("Mesh", go->transform());
        mesh->layer = kFlyingObjectLayer;
        auto* trigger = mesh->AddComponent<sg::SphereCollider>();
        trigger->isTrigger = true;
        trigger->radius = 0.3f;
        if (type == Type::Fly) {
            go->AddComponent<sg::Outline>()->SetEnabled(false);
            go->AddComponent<silkgrove::Fly>()->mesh11 = mesh;
            mesh->AddComponent<silkgrove::FlyMesh>();
        } else {
            go->AddComponent<silkgrove::Enemy>()->mesh11 = mesh;
            mesh->AddComponent<silkgrove::EnemyMesh>();
        }
    }
};

}  // namespace sg::test
