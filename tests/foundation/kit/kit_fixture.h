#pragma once
// A scene for the kit's members: a main camera at (0, 0, -10) looking along +z, so that the world
// origin is the middle of a 1080 x 1920 screen; a canvas of scale 1; a play state on the state
// stack; a progress store that only counts; recording haptics in the project container. A test
// adds its members inside a batch (Build) and steps frames of a fixed length.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "engine/content/transform_types.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/register_components.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/register_components.h"
#include "engine/services/haptics.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register_components.h"
#include "foundation/core/abstract_service.h"
#include "foundation/core/register_components.h"
#include "foundation/core/scene_state_manager.h"
#include "foundation/core/small_components.h"
#include "foundation/data/data_main_manager_interface.h"
#include "foundation/kit/register_components.h"
#include "tests/support/memory_progress.h"
#include "tests/support/project_layers.h"

namespace sg::test {

using namespace Foundation;
using sg::Vector2;
using sg::Vector3;

class KitScene {
public:
    KitScene() {
        sg::RegisterCoreComponents();
        sg::RegisterUiComponents();
        sg::RegisterGraphicsComponents();
        sg::RegisterPhysicsComponents();
        sg::RegisterContentTransform<sg::RectTransform>();
        Foundation::RegisterFoundationCoreComponents();
        Foundation::RegisterFoundationKitComponents();
        sg::ComponentRegistry::Register<sg::test::MemoryProgress>(sg::test::MemoryProgress::kTypeName);
        engine.ProjectContainer().Bind<sg::IHaptics>(&haptics);
        engine.SetWallClock(&wall);
        sg::PhysicsSettings layers;
        sg::test::UseProjectLayerNames(layers);
        sg::PhysicsWorld::Of(engine).SetLayers(layers);
        engine.screenWidth = 1080;
        engine.screenHeight = 1920;
        scene = &engine.CreateScene("kit");
        sg::Engine::Construction batch(engine);
        sg::GameObject* services = scene->CreateGameObject("services");
        states = services->AddComponent<SceneStateManager>();
        data = services->AddComponent<sg::test::MemoryProgress>();
        // The kit's scenes start with no coins (the game's first start gives some).
        data->SetDataMain(DataMainPeremen::countCoin, std::int32_t{0}, false);
        sg::GameObject* cam = scene->CreateGameObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({0, 0, -10});
        camera = cam->AddComponent<sg::Camera>();
        sg::GameObject* ui = scene->CreateGameObject("Canvas");
        canvas = ui->AddComponent<sg::Canvas>();
        sg::GameObject* play = scene->CreateGameObject("Play");
        play->AddComponent<sg::ObjectContext>();
        playState = play->AddComponent<SceneState>();
        states->InitialStates.emplace_back(playState);
        batch.Finish();
    }

    // Adds objects in one batch, as a scene file would: installs, injection, creation, enabling.
    void Build(const std::function<void()>& add) {
        sg::Engine::Construction batch(engine);
        add();
        batch.Finish();
    }
    sg::GameObject* Object(const std::string& name, sg::GameObject* parent = nullptr) {
        return scene->CreateGameObject(name, parent ? parent->transform() : nullptr);
    }
    sg::GameObject* UiObject(const std::string& name, sg::GameObject* parent) {
        sg::GameObject* go = Object(name, parent);
        go->AddComponent<sg::RectTransform>()->SetAnchors({0, 0}, {0, 0});
        return go;
    }
    // An inactive template object (under `parent`: in its context, so that it can be injected).
    sg::GameObject* Template(const std::string& name, sg::GameObject* parent = nullptr) {
        sg::GameObject* go = Object(name, parent);
        go->SetActive(false);
        return go;
    }

    ~KitScene() { engine.SetWallClock(nullptr); }

    // A frame of game time and of the wall clock.
    void Frame(float dt = kDt) {
        wall.Advance(dt);
        engine.Tick(dt);
    }
    // Steps whole frames until `seconds` of game time have passed.
    void Run(float seconds, float dt = kDt) {
        const int n = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < n; ++i) Frame(dt);
    }

    static constexpr float kDt = 0.02f;
    sg::RecordingHaptics haptics;
    sg::ManualWallClock wall{1766470000.0};
    sg::Engine engine;
    sg::Scene* scene = nullptr;
    SceneStateManager* states = nullptr;
    sg::test::MemoryProgress* data = nullptr;
    sg::Camera* camera = nullptr;
    sg::Canvas* canvas = nullptr;
    SceneState* playState = nullptr;
};

}  // namespace sg::test
