#pragma once
// A scene of the game's content loaded as the game loads it, with every type and check the game
// registers, services of its own (a data folder, analytics and haptics that record), a manual
// wall clock and a scripted pointer on a 1080 x 1920 screen; frames are 1/60 s. ShippedLevel is
// a shipped level (content/scenes/LevelN.json); the sandbox (tests/support/sandbox.h) is another.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/scene_file.h"
#include "engine/content/scene_loader.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/io/data_storage.h"
#include "engine/io/file_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/services/analytics.h"
#include "engine/services/haptics.h"
#include "engine/ui/pointer.h"
#include "foundation/core/rand.h"
#include "game/flow/game_manager.h"
#include "game/setup/register_game.h"
#include "game/spider/pl_main.h"
#include "game/spider/pl_mesh.h"
#include "game/spider/pl_victim_holder.h"
#include "game/spider/pldo_jump.h"
#include "game/world/flying_object.h"
#include "game/world/flying_object_manager.h"
#include "game/world/tree_manager.h"
#include "tests/support/pointer_gestures.h"
#include "tests/support/source_dir.h"
#include "tests/support/temp_dir.h"

namespace sg::test {

class GameScene : public PointerGestures<GameScene> {
public:
    static std::filesystem::path ContentDir() { return SourceDir() / "content"; }

    // `seed` seeds the engine's and the framework's random numbers (the spawner's picks).
    explicit GameScene(std::uint64_t seed = 5)
        : storage(sg::PosixFileSystem::Instance(), sg::DataFolder(dir.Path())) {
        silkgrove::RegisterGame();
        Foundation::Rand::Seed(seed);
        sg::Random::InitState(seed);
        engine.SetWallClock(&wall);
        engine.ProjectContainer().Bind<sg::DataStorage>(&storage);
        engine.ProjectContainer().Bind<sg::IAnalytics>(&analytics);
        engine.ProjectContainer().Bind<sg::IHaptics>(&haptics);
        sg::Input::Of(engine).SetSource(&pointer);
        engine.screenWidth = 1080;
        engine.screenHeight = 1920;
        loader = &sg::SceneLoader::Install(engine, ContentDir());
    }
    ~GameScene() { engine.SetWallClock(nullptr); }
    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            wall.Advance(1.0 / 60.0);
            engine.Tick(1.0f / 60.0f);
        }
    }

    Vector3 SpiderAt() const { return spider->pl_Mesh->transform()->position(); }
    // Puts the spider's body at `p` (standing, no velocity).
    void Place(Vector3 p) {
        spider->pl_Mesh->transform()->SetPosition(p);
        if (sg::Rigidbody* rb = spider->pl_Mesh->rigidBody.get()) rb->SetVelocity(Vector3{});
    }
    bool Jumping() const { return spider->pl_DoJump->IsJumping; }
    bool Carrying() const { return spider->plVictimHolder->IsCarringVictim(); }
    // The first fly in play that is held by a web, or nullptr.
    silkgrove::Fly* StuckFly() const {
        for (const auto& e : spawner->SpawnedFlyingObjects()) {
            auto* fly = e ? e->gameObject()->GetComponent<silkgrove::Fly>() : nullptr;
            if (fly && !fly->HoldingWebs.empty() && !fly->IsCatched) return fly;
        }
        return nullptr;
    }
    // The scene object at `path` ("Tree/Trunk"), or nullptr.
    sg::GameObject* Find(const std::string& path) const { return scene->Find(path); }

    sg::test::TempDir dir;
    sg::ManualWallClock wall{1766470000.0};
    sg::ScriptedPointer pointer;
    sg::DataStorage storage;
    sg::RecordingAnalytics analytics;
    sg::RecordingHaptics haptics;
    sg::Engine engine;
    sg::SceneLoader* loader = nullptr;
    sg::Scene* scene = nullptr;
    silkgrove::GameManager* game = nullptr;
    silkgrove::PL_Main* spider = nullptr;
    silkgrove::FlyingObjectManager* spawner = nullptr;
    silkgrove::TreeManager* tree = nullptr;

protected:
    // Builds `doc` as the scene `sceneName` (read from `file`, a path under content/), replacing
    // the scenes loaded before, and finds the level's services in it.
    void Load(const nlohmann::json& doc, const std::string& file, const std::string& sceneName, int buildIndex) {
        scene = &sg::LoadSceneJson(loader->templates(), doc, file, sceneName, buildIndex, true);
        game = engine.FindObjectOfType<silkgrove::GameManager>();
        spider = engine.FindObjectOfType<silkgrove::PL_Main>();
        spawner = engine.FindObjectOfType<silkgrove::FlyingObjectManager>();
        tree = engine.FindObjectOfType<silkgrove::TreeManager>();
    }
};

// The shipped level `level`, its spawner and tutorial running.
class ShippedLevel : public GameScene {
public:
    explicit ShippedLevel(int level, std::uint64_t seed = 5) : GameScene(seed) {
        const std::string name = "Level" + std::to_string(level);
        std::ifstream file(ContentDir() / "scenes" / (name + ".json"));
        Load(nlohmann::json::parse(file), "scenes/" + name + ".json", name, level);
    }
};

}  // namespace sg::test
