#pragma once
// A level scene reduced to the world: the flow (game manager and what it needs), the element
// catalogue with a fly and an enemy template, straight flight paths, the spawner, and webs that
// stand in for the spider's (they record the breaks they are asked for and break when told, or
// by themselves when the break asked is due). The physics layers "Tree", "PL", "Web" and
// "FlyingObject" are set as the project sets them. Tests and the world benchmark share it.
#include <algorithm>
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
#include "tests/support/source_dir.h"
#include "tests/support/temp_dir.h"
#include "tests/game/flow/flow_fixture.h"
#include "tests/support/project_layers.h"

namespace sg::test {

using Foundation::ConfigElement;
using Type = ConfigElement::TypeElement;

// A web that records the breaks asked of it and breaks when the test says so. With
// `breaksWhenDue` it also breaks by itself once the earliest break asked of it has come, and is
// laid again at once with no one holding on to it (the spider keeps laying webs). A long run
// turns `keepAsked` off: the count goes on, the list stops growing.
class TestWeb : public silkgrove::AbstractSpiderWeb {
public:
    std::vector<float> asked;  // the delays asked, in order, while keepAsked
    int askedCount = 0;
    bool keepAsked = true;
    bool breaksWhenDue = false;

    void InitializeWeb(Foundation::AbstractElement*, AbstractSpiderWeb*, sg::Vector3, float) override {}
    void ChangeEndPoint(sg::Vector3, float) override {}
    void ChangeEndPoint(float, float) override {}
    void BreakWeb(float delatTime) override {
        ++askedCount;
        if (keepAsked) asked.push_back(delatTime);
        if (!breaksWhenDue) return;
        const double at = engine().time().time + static_cast<double>(delatTime);
        if (due < 0 || at < due) due = at;
    }
    void Update() override {
        if (due < 0 || engine().time().time < due) return;
        due = -1;
        Break();
        OnWebDestroy.Clear();
    }
    void Break() {
        if (!OnWebDestroy.Empty()) OnWebDestroy.Invoke(this);
    }

private:
    double due = -1;  // engine time of the next break, when breaksWhenDue
};

inline constexpr int kWebLayer = 10;
inline constexpr int kFlyingObjectLayer = 11;

struct WorldOptions {
    // The fly and the enemy are copies of the templates "fly" and "enemy" of the repository's
    // content folder; otherwise they are built here.
    bool shipped = false;
    // Elements each built creature's pool starts with (it grows on demand).
    int pool = 2;
    // Flight paths. The first runs along +x at y = 0 (`path`); each further one crosses it at the
    // origin, from x = -10 to 10, starting 3, 3, 6, 6, ... units below, above, below, above it.
    int paths = 1;
};

class WorldScene : public FlowScene {
public:
    explicit WorldScene(const std::filesystem::path& dataDir, bool shipped = false)
        : WorldScene(dataDir, WorldOptions{.shipped = shipped}) {}
    WorldScene(const std::filesystem::path& dataDir, WorldOptions options)
        : FlowScene(dataDir), pool(options.pool) {
        RegisterAndSetLayers(engine);

        sg::Scene& scene = *engine.activeScene();
        sg::Engine::Construction batch(engine);
        for (int i = 0; i < std::max(options.paths, 1); ++i) {
            auto* p = scene.CreateGameObject("Path")->AddComponent<sg::SplinePath>();
            p->type = sg::SplinePath::Type::Linear;
            const float y = 3.0f * static_cast<float>((i + 1) / 2) * (i % 2 == 1 ? -1.0f : 1.0f);
            p->points = {{-10, y, 0}, {10, -y, 0}};
            paths.push_back(p);
        }
        path = paths.front();
        sg::GameObject* elements = scene.CreateGameObject("Elements");
        catalogue = elements->AddComponent<Foundation::ElementManager>();
        if (!options.shipped) {
            Creature(elements->transform(), "Fly", Type::Fly);
            Creature(elements->transform(), "Enemy", Type::Enemy);
        } else {
            elements->SetActive(false);  // the catalogue wakes once the copies of the templates are in
        }
        spawner = scene.CreateGameObject("Spawner")->AddComponent<silkgrove::FlyingObjectManager>();
        spawner->_flyingObjects = {Type::Fly};
        batch.Finish();
        if (options.shipped) {
            const std::filesystem::path content = ContentDir();
            templates = std::make_unique<sg::TemplateStore>(
                engine, content, sg::ProjectSettings::Load(content / "project.json"));
            engine.Instantiate(*templates->Get("fly"), elements->transform());
            engine.Instantiate(*templates->Get("enemy"), elements->transform());
            elements->SetActive(true);
        }
    }

    // A web strand across the paths at x, `height` tall, on the web layer, with a kinematic body.
    TestWeb* Web(float x, const char* name = "Web", float height = 8) {
        sg::Engine::Construction batch(engine);
        sg::GameObject* go = engine.activeScene()->CreateGameObject(name);
        go->layer = kWebLayer;
        go->transform()->SetPosition({x, 0, 0});
        go->AddComponent<sg::Rigidbody>()->isKinematic = true;
        go->AddComponent<sg::BoxCollider>()->size = {0.1f, height, 1};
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
    static std::filesystem::path ContentDir() { return SourceDir() / "content"; }

    std::unique_ptr<sg::TemplateStore> templates;
    std::vector<sg::SplinePath*> paths;
    sg::SplinePath* path = nullptr;  // the first of paths
    Foundation::ElementManager* catalogue = nullptr;
    silkgrove::FlyingObjectManager* spawner = nullptr;

private:
    int pool;

    // A creature template: the element, a kinematic body, the follower, its component, and a mesh
    // child with a trigger that reports webs.
    void Creature(sg::Transform* parent, const char* name, Type type) {
        sg::GameObject* go = engine.activeScene()->CreateGameObject(name, parent);
        auto* element = go->AddComponent<Foundation::OneElement>();
        element->typeElement = type;
        element->count = pool;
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
