/*
 * Plays one numbered level in an engine of its own, frame by frame, so that a test can steer the
 * spider and read back the result. A gesture is queued on the scripted pointer and played out by
 * stepping the engine until the queue is empty, so each gesture method returns with its frames
 * already run. The clock, pointer, storage and recorders are bound to the engine before the scene
 * loads.
 */
#pragma once
// A shipped level scene (content/scenes/LevelN.json) loaded as the game loads it, with its own
// services, spawner and tutorial, driven through a scripted pointer; frames are 1/60 s.
#include "tests/game/scenario/sandbox_fixture.h"

#include "engine/physics/rigidbody.h"
#include "game/spider/pl_control.h"
#include "game/spider/pl_move.h"

namespace sg::test {

class ShippedLevel {
public:
    // `seed` seeds the engine's and the framework's random numbers (the spawner's picks).
    explicit ShippedLevel(int level, std::uint64_t seed = 5)
        : storage(sg::PosixFileSystem::Instance(), sg::DataFolder(dir.Path())) {
        RegisterEverything();
        Foundation::Rand::Seed(seed);
        sg::Random::InitState(seed);
        engine.SetWallClock(&wall);
        engine.ProjectContainer().Bind<sg::DataStorage>(&storage);
        engine.ProjectContainer().Bind<sg::IAnalytics>(&analytics);
        engine.ProjectContainer().Bind<sg::IHaptics>(&haptics);
        sg::Input::Of(engine).SetSource(&pointer);
        engine.screenWidth = 1080;
        engine.screenHeight = 1920;
        sg::SceneLoader& loader = sg::SceneLoader::Install(engine, Sandbox::ContentDir());
        // Level 3 reads scenes/Level3.json. A number with no such file ends in the JSON parser's
        // exception, as the stream gives it nothing to parse.
        const std::string name = "Level" + std::to_string(level);
        std::ifstream file(Sandbox::ContentDir() / "scenes" / (name + ".json"));
        scene = &sg::LoadSceneJson(loader.templates(), nlohmann::json::parse(file), "scenes/" + name + ".json",
                                   name, level, true);
        game = engine.FindObjectOfType<silkgrove::GameManager>();
        spider = engine.FindObjectOfType<silkgrove::PL_Main>();
        spawner = engine.FindObjectOfType<silkgrove::FlyingObjectManager>();
        tree = engine.FindObjectOfType<silkgrove::TreeManager>();
    }
    ~ShippedLevel() { engine.SetWallClock(nullptr); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            wall.Advance(1.0 / 60.0);
            engine.Tick(1.0f / 60.0f);
        }
    }
    void RunUntilPointerIdle() {
        while (!pointer.Empty()) Step();
    }
    // The condition is tested before each step and once more after the last, so with `frames` at 0
    // it is still tested once and no frame runs.
    template <class F>
    bool StepUntil(F done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    static constexpr Vector2 kCentre = Sandbox::kCentre;
    static constexpr float kRadius = Sandbox::kRadius;

    void Tap() {
        pointer.Press(kCentre);
        pointer.Release(kCentre);
        pointer.Idle(1);
        RunUntilPointerIdle();
    }
    void Swipe(Vector2 pixels) {
        const Vector2 end{kCentre.x + pixels.x, kCentre.y + pixels.y};
        pointer.Press(kCentre);
        pointer.Drag(kCentre, end, 4);
        pointer.Release(end);
        pointer.Idle(1);
        RunUntilPointerIdle();
    }
    // The deflection is scaled to pixels from the centre: {0.6, 0} drags to x = 540 + 0.6 * 324 =
    // 734.4. No release is queued, so Lift has to end the gesture.
    void Stick(Vector2 deflection, int frames = 3) {
        pointer.Press(kCentre);
        pointer.Drag(kCentre, {kCentre.x + deflection.x * kRadius, kCentre.y + deflection.y * kRadius}, frames);
        RunUntilPointerIdle();
    }
    // The finger, still down, moves to `deflection` (joystick radii from where it went down).
    void MoveStick(Vector2 deflection) {
        // The target is measured from the centre, not from where the finger is now, so repeated
        // calls with one value don't add up. Stick must have put the finger down first.
        pointer.Hold({kCentre.x + deflection.x * kRadius, kCentre.y + deflection.y * kRadius});
        RunUntilPointerIdle();
    }
    void Lift() {
        // Releasing where the finger already is adds no movement to the gesture.
        pointer.Release(sg::Input::Of(engine).position());
        pointer.Idle(1);
        RunUntilPointerIdle();
    }

    Vector3 SpiderAt() const { return spider->pl_Mesh->transform()->position(); }
    // Puts the spider's body at `p` (standing, no velocity).
    void Place(Vector3 p) {
        spider->pl_Mesh->transform()->SetPosition(p);
        if (sg::Rigidbody* rb = spider->pl_Mesh->rigidBody.get()) rb->SetVelocity(Vector3{});
    }
    bool Jumping() const { return spider->pl_DoJump->IsJumping; }
    bool Carrying() const { return spider->plVictimHolder->IsCarringVictim(); }
    // The scene object at `path` ("Tree/Trunk"), or nullptr.
    sg::GameObject* Find(const std::string& path) const { return scene->Find(path); }

    // Members are destroyed in reverse order, so the engine goes before the clock, pointer and
    // services it was given. `dir` must stay ahead of `storage`, which is built from its path.
    sg::test::TempDir dir;
    sg::ManualWallClock wall{1766470000.0};
    sg::ScriptedPointer pointer;
    sg::DataStorage storage;
    sg::RecordingAnalytics analytics;
    sg::RecordingHaptics haptics;
    sg::Engine engine;
    sg::Scene* scene = nullptr;
    silkgrove::GameManager* game = nullptr;
    silkgrove::PL_Main* spider = nullptr;
    silkgrove::FlyingObjectManager* spawner = nullptr;
    silkgrove::TreeManager* tree = nullptr;
};

}  // namespace sg::test
