#pragma once
// The runtime's main loop and owner of everything that lives across scenes: the clock, the
// scenes, the list of live components, routines, invokes, deferred destroys and the engine
// systems (physics, tweens, input, rendering) that plug into the frame.
//
// The order of a component's lifecycle calls and of one frame of Tick is written once, in
// engine/README.md ("Lifecycle and frame"); the code that runs it is Tick (engine.cpp).
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/engine_error.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scheduler.h"
#include "engine/core/time.h"

namespace sg {

class DiContainer;
class Engine;

// A part of the runtime that takes part in every frame. Each hook runs once per frame (FixedStep
// once per fixed step), for every system, in the order of SystemOrder below, then in the order
// the systems with arguments were added.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void PollInput(Engine&) {}
    virtual void FixedStep(Engine&) {}
    virtual void AfterUpdate(Engine&) {}
    virtual void AfterLateUpdate(Engine&) {}
    virtual void Render(Engine&) {}
    // A scene is about to be unloaded; its objects still exist.
    virtual void OnSceneUnloading(Scene&) {}
    // An object is about to be destroyed; it and its subtree still exist.
    virtual void OnObjectDestroying(GameObject&) {}
};

// The engine systems every Engine creates when it is constructed, in this one order (which is
// also the order their hooks run in each frame). A system's library declares it beside its class,
//   inline const bool physicsWorldDeclared = DeclareSystem<PhysicsWorld>(SystemOrder::Physics);
// so every program that can reach a system has it from the start, and `X::Of(engine)` only finds
// it (Engine::System). Systems that take arguments (the scene loader, a renderer) are added by
// the executable with AddSystem after construction.
enum class SystemOrder : int {
    Input,     // the pointer and keys of the frame (ui/pointer.h)
    Ui,        // canvases fitted to the screen, the event systems (ui/ui_system.h)
    Physics,   // the physics world and its step (physics/physics_world.h)
    Tweens,    // tweens and delayed calls (tween/tween_manager.h)
    Graphics,  // cameras, renderers, virtual cameras (graphics/graphics_system.h)
};

namespace detail {
struct DeclaredSystem {
    SystemOrder order;
    std::type_index type;
    std::unique_ptr<EngineSystem> (*make)();
};
// Every system declared in this program; filled before main by DeclareSystem.
std::vector<DeclaredSystem>& DeclaredSystems();
void Declare(SystemOrder order, std::type_index type, std::unique_ptr<EngineSystem> (*make)());
}  // namespace detail

template <class T>
bool DeclareSystem(SystemOrder order) {
    detail::Declare(order, typeid(T),
                    []() -> std::unique_ptr<EngineSystem> { return std::make_unique<T>(); });
    return true;
}

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // --- the clock ---
    const Time& time() const { return clock; }
    Time& mutableTime() { return clock; }
    void SetTimeScale(float scale) { clock.timeScale = scale < 0 ? 0 : scale; }
    float timeScale() const { return clock.timeScale; }
    const WallClock& wallClock() const { return *wall; }
    // The clock is not owned; it must outlive the engine. nullptr restores the system clock.
    void SetWallClock(const WallClock* c);

    // Screen size in pixels (an input: the window, or a test, sets it).
    int screenWidth = 1080;
    int screenHeight = 1920;
    // Pixels at each edge of the screen that a notch, a rounded corner or the system's bars may
    // cover (an input, as the size is): the root canvases keep their content inside the rest.
    struct ScreenInsets {
        int left = 0, top = 0, right = 0, bottom = 0;
        bool operator==(const ScreenInsets&) const = default;
    };
    ScreenInsets screenInsets;

    // Runs one frame of `unscaledDelta` seconds of real time.
    void Tick(float unscaledDelta);
    // Runs `frames` frames of `delta` seconds each.
    void Run(int frames, float delta = 1.0f / 60.0f);

    // --- scenes ---
    Scene& CreateScene(std::string name, int buildIndex = -1);
    Scene* activeScene() const { return active; }
    void SetActiveScene(Scene& scene) { active = &scene; }
    // Destroys every object of the scene (OnDisable, OnDestroy) and the scene itself.
    void UnloadScene(Scene& scene);
    const std::vector<std::unique_ptr<Scene>>& Scenes() const { return scenes; }
    // The scene of objects kept across scene switches (created on first use).
    Scene& PersistentScene();
    bool IsPersistent(const Scene* scene) const { return scene && scene == persistent; }
    // Moves a root object into the persistent scene.
    void DontDestroyOnLoad(GameObject& object);
    // The container above every scene's container: bindings of the persistent scene live here.
    DiContainer& ProjectContainer() { return *projectContainer; }

    // --- objects ---
    // Copies `original` and its subtree under `parent` (or as a root of the active scene, or of
    // `scene` when given); the copy is injected from its new place and goes through the
    // lifecycle at once. References inside the copied tree point into the copy. A copy that
    // cannot be made, injected or woken is destroyed again before the error goes on.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr, Scene* scene = nullptr);
    // The same, injecting the copy's objects that sit in no context of their own from `context`
    // (an object context's container) instead of their scene's container.
    GameObject* Instantiate(const GameObject& original, Transform* parent, Scene* scene,
                            DiContainer* context);
    // Destroys an object (with its subtree) or a component at the end of the frame.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Destroys at once; not during a callback of the object itself.
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& s : scenes)
            if (auto* t = s->FindObjectOfType<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (const auto& s : scenes) s->FindObjectsOfType<T>(out, includeInactive);
    }

    // A batch of objects built together: nothing is injected, awoken or enabled until Finish,
    // which runs the lifecycle steps for the whole batch, each step for every object first.
    class Construction {
    public:
        explicit Construction(Engine& engine);
        ~Construction();
        Construction(const Construction&) = delete;
        Construction& operator=(const Construction&) = delete;
        // Installs the contexts' bindings, injects, awakes and enables. Throws on a missing
        // required binding (the batch's objects then stay, uninjected and asleep).
        void Finish();
        // Only the first two steps: installs and injects now, so that a missing binding is found
        // before anything of the batch (or around it) has run; Finish then awakes and enables.
        // Throws as Finish does; the batch is then over and its objects stay asleep.
        void Prepare();
        // Objects of the batch that sit in no context of their own install into and are injected
        // from `container` instead of their scene's container.
        void InjectFrom(DiContainer* container) { context = container; }

    private:
        // Takes the batch's components that are not prepared yet and installs and injects them.
        void InstallAndInject();

        Engine& engine;
        bool finished = false;
        bool failed = false;
        std::size_t firstPending;
        DiContainer* context = nullptr;
        std::vector<Ref<Component>> batch;  // the components taken so far
    };

    // A list of component handles lent for one walk (activation, deactivation); walks may nest,
    // each depth has a list of its own, and the lists keep their capacity between walks.
    class ScratchList {
    public:
        explicit ScratchList(Engine& engine);
        ~ScratchList();
        ScratchList(const ScratchList&) = delete;
        ScratchList& operator=(const ScratchList&) = delete;
        std::vector<Ref<Component>>& list;

    private:
        Engine& engine;
    };

    // --- systems ---
    template <class T>
    T* GetSystem() const {
        auto it = systemIndex.find(typeid(T));
        return it == systemIndex.end() ? nullptr : static_cast<T*>(it->second);
    }
    // Adds a system that takes arguments (after the declared ones); a system already there is
    // returned as it is.
    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        if (T* existing = GetSystem<T>()) return *existing;
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        systemIndex[typeid(T)] = s.get();
        systems.push_back(std::move(s));
        return ref;
    }
    // The system T, which the engine created at construction (DeclareSystem) or which was added;
    // an EngineError when there is none.
    template <class T>
    T& System() const {
        if (T* s = GetSystem<T>()) return *s;
        throw EngineError(
            TypeDisplayName(typeid(T)) +
            " is not a system of this engine: declare it with DeclareSystem, or add it with AddSystem");
    }

    // Batches (Construction) open now.
    int ConstructionDepth() const { return constructionDepth; }
    // Counts of what runs each frame, for tests and benchmarks.
    std::size_t RoutineCount() const;
    std::size_t InvokeCount() const;
    // Live components the frame walks for one per-frame hook (those whose class overrides it).
    std::size_t FrameListSize(FrameHook hook) const;

private:
    friend class GameObject;
    friend class Component;
    friend class Scene;
    friend class Transform;

    // What Component's routine and invoke calls come to (the scheduler does the work).
    // `named`: the table entry the routine was started by (StartCoroutine by name), or nullptr.
    std::uint64_t StartRoutine(Component& owner, Routine routine, const ComponentType::NamedRoutine* named);
    void StopRoutine(std::uint64_t id);
    void StopRoutines(const Component& owner, std::string_view name = {});
    void AddInvoke(Component& owner, std::string_view name, float delay, float repeatRate);
    void CancelInvokes(const Component& owner, std::string_view name = {});
    bool IsInvoking(const Component& owner, std::string_view name) const;

    void RegisterComponent(Component* c);
    void UnregisterComponent(Component* c);
    // Lifecycle of a component added to a live object.
    void BringToLife(Component* c);
    void AwakeAndEnable(Component* c);
    void CallEnable(Component* c);
    void CallDisable(Component* c);
    void CallDestroy(Component* c);
    void EndSubscriptionsOf(Component* c);
    void ForEachSystem(void (EngineSystem::*hook)(Engine&));
    void RunStarts();
    void RunFrameCallbacks(int list, void (Component::*callback)());
    void RunFixedCallbacks();
    void RunUpdates();
    void RunLateUpdates();
    void RunInvokes();
    void RunRoutines();
    void FlushDestroys();
    // `underWay`: the object's own destruction has begun further up the stack (a scene unloaded
    // from one of its handlers); the handlers not yet run run here, and the object is freed.
    void DestroyNow(GameObject* object, bool underWay = false);
    void DestroyNow(Component* component);
    void Compact();
    void CloneTree(const GameObject& src, Transform* parent, Scene& scene,
                   std::unordered_map<const Object*, Object*>& remap,
                   std::vector<std::pair<Component*, Component*>>& pairs);

    Time clock;
    SystemWallClock systemWall;
    const WallClock* wall = &systemWall;
    DiContainerPtr projectContainer;
    std::vector<std::unique_ptr<Scene>> scenes;
    Scene* active = nullptr;
    Scene* persistent = nullptr;

    // Per-frame lists, one per hook bit (fixed, update, late): the live components whose class
    // overrides the hook, in creation order; nulls until compacted.
    std::vector<Component*> frameLists[3];
    bool componentsDirty = false;
    std::uint64_t nextSerial = 1;
    // Enabled components whose Start has not run yet (Refs: one may be destroyed meanwhile).
    std::vector<Ref<Component>> startQueue;

    int constructionDepth = 0;
    std::vector<Ref<Component>> pending;  // components of open constructions

    Scheduler scheduler;              // routines and invokes
    std::int64_t fixedStepCount = 0;  // fixed steps run so far
    Routine::Clock RoutineClock() const;

    std::vector<std::unique_ptr<std::vector<Ref<Component>>>> scratchLists;  // one per walk depth
    std::size_t scratchDepth = 0;

    std::vector<Ref<GameObject>> destroyObjects;  // grows once, then reused
    std::vector<Ref<Component>> destroyComponents;
    std::vector<Ref<GameObject>> flushObjects;  // the queues' spares while they are flushed
    std::vector<Ref<Component>> flushComponents;

    // The objects of a subtree being destroyed, one list per nesting depth, kept between destroys.
    struct SubtreeList {
        explicit SubtreeList(Engine& e);
        ~SubtreeList();
        Engine& engine;
        std::vector<GameObject*>& list;
    };
    std::vector<std::unique_ptr<std::vector<GameObject*>>> subtreeLists;
    std::size_t subtreeDepth = 0;

    std::vector<std::unique_ptr<EngineSystem>> systems;
    std::unordered_map<std::type_index, EngineSystem*> systemIndex;
};

}  // namespace sg
