#pragma once
// The sandbox showcase loaded from the repository's content, as `silkgrove --scene sandbox` plays
// it, driven only through a scripted pointer, with a journal of what happened in order: touch
// ends, swipes, the spider's aim and jump, and the level's log lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/scene_file.h"
#include "engine/content/scene_loader.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/registry.h"
#include "engine/io/data_storage.h"
#include "engine/io/file_system.h"
#include "engine/services/analytics.h"
#include "engine/services/haptics.h"
#include "engine/ui/pointer.h"
#include "foundation/core/abstract_behaviour.h"
#include "foundation/core/rand.h"
#include "foundation/data/data_main_manager.h"
#include "foundation/input/swipe_manager_interface.h"
#include "foundation/input/touch_manager_interface.h"
#include "game/flow/game_manager.h"
#include "game/spider/pl_check_jump.h"
#include "game/spider/pl_main.h"
#include "game/spider/pl_mesh.h"
#include "game/spider/pl_victim_holder.h"
#include "game/setup/register_game.h"
#include "game/spider/pldo_jump.h"
#include "game/world/flying_object.h"
#include "game/world/flying_object_manager.h"
#include "game/world/tree_manager.h"
#include "tests/support/temp_dir.h"

namespace sg::test {

using sg::Vector2;
using sg::Vector3;

// Writes touch ends, swipes and the spider's aim and jump into the journal.
class TraceRecorder : public Foundation::AbstractBehaviour {
public:
    std::vector<std::string>* journal = nullptr;
    sg::Ref<silkgrove::PL_Main> spider;

    void Inject(sg::Injector& in) override {
        in.Require(touch);
        in.Require(swipes);
    }
    void OnEnable() override {
        AbstractBehaviour::OnEnable();
        Observe<&TraceRecorder::TouchEnd>(touch->OnTouchEnd());
        Observe<&TraceRecorder::Swipe>(swipes->OnSwipe());
    }
    void Attach(silkgrove::PL_Main* s) {
        spider = s;
        s->pl_CheckJump->OnJumpReady.Add<&TraceRecorder::JumpReady>(this);
        s->pl_DoJump->OnJumpComleted.Add<&TraceRecorder::Jumped>(this);
    }
    void Note(const std::string& line) {
        if (journal) journal->push_back(line);
    }

private:
    void TouchEnd(Vector2) { Note("touch end"); }
    void Swipe(Vector2) { Note("swipe"); }
    void JumpReady() { Note("jump ready"); }
    void Jumped() { Note("jump"); }

    sg::Ref<Foundation::ITouchManager> touch;
    sg::Ref<Foundation::ISwipeManager> swipes;
};

// The log's info lines join the journal as "log: <line>".
class JournalLog : public sg::LogSink {
public:
    explicit JournalLog(sg::Ref<TraceRecorder>& r) : recorder(r) { sg::Log::PushSink(this); }
    ~JournalLog() override { sg::Log::PopSink(this); }
    void Write(sg::LogLevel level, std::string_view text) override {
        if (level == sg::LogLevel::Info && recorder) recorder->Note("log: " + std::string(text));
    }

private:
    sg::Ref<TraceRecorder>& recorder;  // empty once the sandbox's scene is gone
};

// Every component type the content uses, the project's checks, and the project's layers reaching
// each physics world, through the executables' own entry point.
inline void RegisterEverything() {
    silkgrove::RegisterGame();
}

class Sandbox {
public:
    static std::filesystem::path ContentDir() {
        const char* source = std::getenv("SILKGROVE_SOURCE_DIR");
        return std::filesystem::path(source ? source : ".") / "content";
    }

    // `edit` may change the sandbox's document before it is built (add a tutorial, move a point).
    explicit Sandbox(void (*edit)(nlohmann::json&) = nullptr)
        : storage(sg::PosixFileSystem::Instance(), sg::DataFolder(dir.Path())), log(recorder) {
        RegisterEverything();
        Foundation::Rand::Seed(5);
        sg::Random::InitState(5);
        engine.SetWallClock(&wall);
        engine.ProjectContainer().Bind<sg::DataStorage>(&storage);
        engine.ProjectContainer().Bind<sg::IAnalytics>(&analytics);
        engine.ProjectContainer().Bind<sg::IHaptics>(&haptics);
        sg::Input::Of(engine).SetSource(&pointer);
        engine.screenWidth = 1080;
        engine.screenHeight = 1920;
        sg::SceneLoader& loader = sg::SceneLoader::Install(engine, ContentDir());
        // The recorder comes first in the file, so that it hears each event before the
        // components that answer it broadcast the next one.
        sg::ComponentRegistry::Register<TraceRecorder>("TraceRecorder");
        std::ifstream file(ContentDir() / "showcases" / "sandbox.json");
        nlohmann::json doc = nlohmann::json::parse(file);
        doc["objects"].insert(
            doc["objects"].begin(),
            nlohmann::json{{"name", "TraceRecorder"}, {"components", {{{"type", "TraceRecorder"}}}}});
        if (edit) edit(doc);
        scene = &sg::LoadSceneJson(loader.templates(), doc, "showcases/sandbox.json", "sandbox", -1, true);
        game = engine.FindObjectOfType<silkgrove::GameManager>();
        spider = engine.FindObjectOfType<silkgrove::PL_Main>();
        spawner = engine.FindObjectOfType<silkgrove::FlyingObjectManager>();
        tree = engine.FindObjectOfType<silkgrove::TreeManager>();
        recorder = engine.FindObjectOfType<TraceRecorder>();
        recorder->journal = &journal;
        recorder->Attach(spider);
    }
    ~Sandbox() {
        recorder.Reset();
        engine.SetWallClock(nullptr);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            wall.Advance(1.0 / 60.0);
            engine.Tick(1.0f / 60.0f);
        }
    }
    void RunUntilPointerIdle() {
        while (!pointer.Empty()) Step();
    }
    // Steps until `done` holds or `frames` have passed; true when it held.
    template <class F>
    bool StepUntil(F done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    // Pixels: the screen's centre and the joystick's radius.
    static constexpr Vector2 kCentre{540, 960};
    static constexpr float kRadius = 324;

    void Tap() {
        pointer.Press(kCentre);
        pointer.Release(kCentre);
        pointer.Idle(1);
        RunUntilPointerIdle();
    }
    // A quick flick of `pixels` over four frames, then the finger is lifted.
    void Swipe(Vector2 pixels) {
        const Vector2 end{kCentre.x + pixels.x, kCentre.y + pixels.y};
        pointer.Press(kCentre);
        pointer.Drag(kCentre, end, 4);
        pointer.Release(end);
        pointer.Idle(1);
        RunUntilPointerIdle();
    }
    // The finger goes down and pushes the joystick to `deflection` (in radii); it stays down.
    void Stick(Vector2 deflection) {
        pointer.Press(kCentre);
        pointer.Drag(kCentre, {kCentre.x + deflection.x * kRadius, kCentre.y + deflection.y * kRadius}, 3);
        RunUntilPointerIdle();
    }
    void Lift() {
        const Vector2 at = sg::Input::Of(engine).position();
        pointer.Release(at);
        pointer.Idle(1);
        RunUntilPointerIdle();
    }

    Vector3 SpiderAt() const { return spider->pl_Mesh->transform()->position(); }
    bool Carrying() const { return spider->plVictimHolder->IsCarringVictim(); }
    bool Jumping() const { return spider->pl_DoJump->IsJumping; }
    // The first fly in play that is held by a web, or nullptr.
    silkgrove::Fly* StuckFly() const {
        for (const auto& e : spawner->SpawnedFlyingObjects()) {
            auto* fly = e ? e->gameObject()->GetComponent<silkgrove::Fly>() : nullptr;
            if (fly && !fly->HoldingWebs.empty() && !fly->IsCatched) return fly;
        }
        return nullptr;
    }
    // The journal's lines that start with one of `prefixes`, in order.
    std::vector<std::string> Only(const std::vector<std::string>& prefixes) const {
        std::vector<std::string> out;
        for (const auto& line : journal)
            for (const auto& p : prefixes)
                if (line.rfind(p, 0) == 0) {
                    out.push_back(line);
                    break;
                }
        return out;
    }

    sg::test::TempDir dir;
    sg::ManualWallClock wall{1766470000.0};
    sg::ScriptedPointer pointer;
    sg::DataStorage storage;
    sg::RecordingAnalytics analytics;
    sg::RecordingHaptics haptics;
    sg::Engine engine;
    std::vector<std::string> journal;
    sg::Ref<TraceRecorder> recorder;
    JournalLog log;
    sg::Scene* scene = nullptr;
    silkgrove::GameManager* game = nullptr;
    silkgrove::PL_Main* spider = nullptr;
    silkgrove::FlyingObjectManager* spawner = nullptr;
    silkgrove::TreeManager* tree = nullptr;
};

}  // namespace sg::test
