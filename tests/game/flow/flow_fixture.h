#pragma once
// A level scene reduced to the flow: the state stack, the touch service, the progress store in a
// data folder of its own, the game manager with its before-play state, a stand-in for the
// tutorial hand and a recorder of the level's events, all writing into one journal.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/io/data_storage.h"
#include "engine/io/file_system.h"
#include "engine/services/analytics.h"
#include "engine/ui/pointer.h"
#include "foundation/core/abstract_behaviour.h"
#include "foundation/core/scene_state_manager.h"
#include "foundation/data/data_main_manager.h"
#include "foundation/hand/hand_manager_interface.h"
#include "foundation/input/touch_manager.h"
#include "game/flow/game_manager.h"
#include "tests/support/temp_dir.h"

namespace sg::test {

using Foundation::DataMainPeremen;
using silkgrove::GameManager;
using Status = GameManager::StatusGame;

// Writes the hand calls the game manager makes.
class FakeHand : public Foundation::AbstractService<Foundation::IHandManager>,
                 public Foundation::IHandManager {
public:
    // Borrowed from FlowScene; while it is null, Note() drops its lines.
    std::vector<std::string>* journal = nullptr;
    float SPEED_ANIM() const override { return 1; }
    int COUNT_HAND_ANIM() const override { return 1; }
    void TabMir(sg::Vector3, bool) override { Note("TabMir"); }
    void TabPixel(sg::Vector2, bool) override { Note("TabPixel"); }
    void TabCanvas(sg::Vector2, bool) override { Note("TabCanvas"); }
    // Leaves no line, so a call to it never shows in a journal comparison.
    void End_handAnimation(Foundation::HandAnimation*) override {}
    void TurnOff() override { Note("TurnOff"); }
    void ShowInfinity() override { Note("ShowInfinity"); }
    void HideInfinity() override { Note("HideInfinity"); }
    void ShowFollow() override { Note("ShowFollow"); }
    void HideFollow() override { Note("HideFollow"); }
    void PingPongMir(sg::Vector3, sg::Vector3, float) override { Note("PingPongMir"); }
    void PingPongSwipeMir(sg::Vector3, sg::Vector3, float) override { Note("PingPongSwipeMir"); }
    void PingPongPixel(sg::Vector2, sg::Vector2, float) override { Note("PingPongPixel"); }
    void PingPongCanvas(sg::Vector2, sg::Vector2, float) override { Note("PingPongCanvas"); }
    void PingPongEnd() override { Note("PingPongEnd"); }
    void ShowJoystick() override { Note("ShowJoystick"); }
    void HideJoystick() override { Note("HideJoystick"); }

private:
    void Note(const std::string& s) {
        if (journal) journal->push_back(s);
    }
};

// Writes the level's events; what the store holds is read at the moment of the broadcast.
class FlowRecorder : public Foundation::AbstractBehaviour {
public:
    // Borrowed, and null until FlowScene sets it, as with the hand.
    std::vector<std::string>* journal = nullptr;
    // Called inside the win broadcast (a re-entrant call, a throw).
    void (*onWin)(GameManager&) = nullptr;
    // Adds a handler to the game manager's OnShowInfinity.
    bool handleShowInfinity = true;

    void Inject(sg::Injector& in) override {
        in.Require(gameManager);
        in.Require(store);
    }
    // Needs the gameManager that Inject() fetched. The three level events are always observed,
    // while the OnShowInfinity handler is optional, so handleShowInfinity must have its final
    // value before this runs.
    void OnEnable() override {
        AbstractBehaviour::OnEnable();
        Observe<&FlowRecorder::Begin>(gameManager->OnGameBegin());
        Observe<&FlowRecorder::Win>(gameManager->OnGameWin());
        Observe<&FlowRecorder::Lost>(gameManager->OnGameLost());
        if (handleShowInfinity) gameManager->OnShowInfinity.Add<&FlowRecorder::ShowInfinity>(this);
    }

private:
    // Asks the store at the time of the call, so a line such as "win 7 stored 8" proves that the
    // next level was stored before the broadcast reached its observers.
    std::string Stored() { return std::to_string(store->GetDataMainInt(DataMainPeremen::nLevel)); }
    void Note(const std::string& s) {
        if (journal) journal->push_back(s);
    }
    void Begin() { Note("begin"); }
    // The line is written before onWin runs, so it stays in the journal even when onWin throws or
    // calls back into the manager.
    void Win(int old) {
        Note("win " + std::to_string(old) + " stored " + Stored());
        if (onWin) onWin(*gameManager);
    }
    void Lost(int old) { Note("lost " + std::to_string(old) + " stored " + Stored()); }
    void ShowInfinity() { Note("OnShowInfinity"); }

    sg::Ref<GameManager> gameManager;
    sg::Ref<Foundation::IDataMainManager> store;
};

struct FlowOptions {
    bool hand = true;     // a stand-in for the tutorial hand is bound
    bool handler = true;  // the recorder adds an OnShowInfinity handler
};

// Members are destroyed in reverse order of declaration: engine stands below wall, pointer,
// storage and analytics, which it uses by pointer, and so goes before them. Keep that order when
// adding a member that the engine points to.
class FlowScene {
public:
    explicit FlowScene(const std::filesystem::path& dataDir, FlowOptions options = {})
        : storage(sg::PosixFileSystem::Instance(), sg::DataFolder(dataDir)) {
        // The clock, storage and analytics are in place before any component exists, so that the
        // components find them when they are injected.
        engine.SetWallClock(&wall);
        engine.ProjectContainer().Bind<sg::DataStorage>(&storage);
        engine.ProjectContainer().Bind<sg::IAnalytics>(&analytics);
        sg::Input::Of(engine).SetSource(&pointer);
        sg::Scene& scene = engine.CreateScene("level");
        // All the wiring down to batch.Finish() has to be done before the components are enabled;
        // handleShowInfinity, for one, is read in OnEnable().
        sg::Engine::Construction batch(engine);
        sg::GameObject* services = scene.CreateGameObject("services");
        states = services->AddComponent<Foundation::SceneStateManager>();
        services->AddComponent<Foundation::TouchManager>();
        store = services->AddComponent<Foundation::DataMainManager>();
        // With options.hand off, this scene has no IHandManager, and the manager has to do without
        // one.
        if (options.hand) services->AddComponent<FakeHand>()->journal = &journal;
        game = services->AddComponent<GameManager>();
        sg::GameObject* begin = scene.CreateGameObject("Begin");
        begin->AddComponent<sg::ObjectContext>();
        beginState = begin->AddComponent<Foundation::SceneState>();
        game->StateBegin = beginState;
        recorder = scene.CreateGameObject("recorder")->AddComponent<FlowRecorder>();
        recorder->journal = &journal;
        recorder->handleShowInfinity = options.handler;
        batch.Finish();
    }
    // The engine only borrows the wall clock, so it is detached before the members go.
    ~FlowScene() { engine.SetWallClock(nullptr); }

    // The wall clock moves first, so that code run by the tick already sees the time at the end of
    // this step; both move by the same dt.
    void Frame(float dt = 1.0f / 60.0f) {
        wall.Advance(dt);
        engine.Tick(dt);
    }
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }
    // A tap: down one frame, up the next.
    void Tap(sg::Vector2 at = {540, 960}) {
        // Both halves of the tap are handed over at once, and the two frames let them be taken one
        // per frame. A tap therefore also costs 2/60 s, about 0.033 s, of engine time, which
        // matters to tests that count frames.
        pointer.Press(at);
        pointer.Release(at);
        Frames(2);
    }
    // Empties the journal, so each call returns just the lines since the one before; a bare Take()
    // discards what the setup wrote.
    std::vector<std::string> Take() {
        auto out = journal;
        journal.clear();
        return out;
    }
    // Searches the whole stack, so a state covered by another still counts as present.
    bool BeginOnStack() const {
        for (int i = 0; i < states->Count(); ++i)
            if (states->StateAt(i) == beginState) return true;
        return false;
    }
    // Reads the value the running store holds, which can be newer than the one in the save file.
    float Speed() { return store->GetDataMainFloat(DataMainPeremen::speed); }
    int Level() { return store->GetDataMainInt(DataMainPeremen::nLevel); }

    // A fixed starting time, so that runs do not depend on the machine's clock.
    sg::ManualWallClock wall{1766470000.0};
    sg::ScriptedPointer pointer;
    sg::DataStorage storage;
    sg::RecordingAnalytics analytics;
    sg::Engine engine;
    std::vector<std::string> journal;
    // These point at components that live in the engine's scene; they are not owned here and are
    // valid as long as the engine is.
    Foundation::SceneStateManager* states = nullptr;
    Foundation::DataMainManager* store = nullptr;
    GameManager* game = nullptr;
    Foundation::SceneState* beginState = nullptr;
    FlowRecorder* recorder = nullptr;
};

}  // namespace sg::test
