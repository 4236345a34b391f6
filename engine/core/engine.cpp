#include "engine/core/engine.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/field_copy.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/injection.h"

namespace sg {

// Frame deltas arrive as floats and add up in doubles (see scheduler.cpp).
constexpr double kTimeEpsilon = 1e-6;

namespace detail {
std::vector<DeclaredSystem>& DeclaredSystems() {
    static std::vector<DeclaredSystem> declared;
    return declared;
}
void Declare(SystemOrder order, std::type_index type, std::unique_ptr<EngineSystem> (*make)()) {
    auto& all = DeclaredSystems();
    for (const auto& d : all)
        if (d.type == type) return;
    // After every system of the same or an earlier place (no sort: this runs before main, and a
    // sort may borrow a buffer from a replaced operator new).
    auto at =
        std::find_if(all.begin(), all.end(), [order](const DeclaredSystem& d) { return d.order > order; });
    all.insert(at, {order, type, make});
}
}  // namespace detail

Engine::Engine() : projectContainer(MakeDiContainer(*this, nullptr)) {
    for (const auto& d : detail::DeclaredSystems()) {
        auto s = d.make();
        systemIndex[d.type] = s.get();
        systems.push_back(std::move(s));
    }
    for (auto& list : frameLists) list.reserve(1024);
    destroyObjects.reserve(64);
    destroyComponents.reserve(64);
    flushObjects.reserve(64);
    flushComponents.reserve(64);
    startQueue.reserve(256);
}

Engine::~Engine() {
    // Scenes go last to first; each object gets its disable and destroy handlers.
    while (!scenes.empty()) {
        try {
            UnloadScene(*scenes.back());
        } catch (const std::exception& e) {
            Log::Error(std::string("while shutting down: ") + e.what());
            scenes.pop_back();
        }
    }
    systems.clear();
}

void Engine::SetWallClock(const WallClock* c) {
    wall = c ? c : &systemWall;
}

Scene& Engine::CreateScene(std::string name, int buildIndex) {
    scenes.push_back(std::make_unique<Scene>(*this, std::move(name), buildIndex));
    Scene& s = *scenes.back();
    if (!active) active = &s;
    return s;
}

Scene& Engine::PersistentScene() {
    if (!persistent) {
        scenes.push_back(std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1));
        persistent = scenes.back().get();
    }
    return *persistent;
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    if (object.Parent()) throw EngineError("DontDestroyOnLoad needs a root object, not " + object.Path());
    Scene& target = PersistentScene();
    if (object.scene() == &target) return;
    Scene& from = *object.scene();
    std::unique_ptr<GameObject> owned;
    for (auto it = from.roots.begin(); it != from.roots.end(); ++it)
        if (it->get() == &object) {
            owned = std::move(*it);
            from.roots.erase(it);
            break;
        }
    object.MoveToScene(target);
    target.roots.push_back(std::move(owned));
    // Services of a kept object stay reachable from every later scene.
    InstallProjectServices(*this, object);
}

// --- the frame ---

void Engine::Run(int frames, float delta) {
    for (int i = 0; i < frames; ++i) Tick(delta);
}

void Engine::Tick(float unscaledDelta) {
    float dt = unscaledDelta < 0 ? 0 : std::min(unscaledDelta, clock.maximumDeltaTime);
    ++clock.frameCount;
    clock.unscaledDeltaTime = dt;
    clock.deltaTime = dt * clock.timeScale;
    clock.time += clock.deltaTime;
    clock.unscaledTime += dt;

    ForEachSystem(&EngineSystem::PollInput);
    RunStarts();

    const double step = clock.fixedDeltaTime;
    while (step > 0 && clock.fixedTime + step <= clock.time + kTimeEpsilon) {
        clock.fixedTime += step;
        clock.inFixedTimeStep = true;
        clock.deltaTime = clock.fixedDeltaTime;
        RunFixedCallbacks();
        ForEachSystem(&EngineSystem::FixedStep);
        clock.inFixedTimeStep = false;
        ++fixedStepCount;
    }
    clock.deltaTime = dt * clock.timeScale;

    RunUpdates();
    RunInvokes();
    RunRoutines();
    ForEachSystem(&EngineSystem::AfterUpdate);
    RunLateUpdates();
    ForEachSystem(&EngineSystem::AfterLateUpdate);
    ForEachSystem(&EngineSystem::Render);
    FlushDestroys();
    Compact();
}

void Engine::ForEachSystem(void (EngineSystem::*hook)(Engine&)) {
    // By index: a hook may add a system (the first canvas switched on by a tween's callback).
    for (std::size_t i = 0; i < systems.size(); ++i) (systems[i].get()->*hook)(*this);
}

// Start runs in creation order for the components enabled since the last run; those enabled
// while it runs wait for the next run (or get Start from their first frame callback).
void Engine::RunStarts() {
    const std::size_t n = startQueue.size();
    if (n == 0) return;
    std::sort(startQueue.begin(), startQueue.begin() + static_cast<std::ptrdiff_t>(n),
              [](const Ref<Component>& a, const Ref<Component>& b) {
                  const Component* x = a.get();
                  const Component* y = b.get();
                  return (x ? x->serial : 0) < (y ? y->serial : 0);
              });
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = startQueue[i].get();
        if (!c) continue;
        c->startQueued = false;
        if (c->enableCalled && !c->started && !c->destroyPending) {
            c->started = true;
            c->Start();
        }
    }
    startQueue.erase(startQueue.begin(), startQueue.begin() + static_cast<std::ptrdiff_t>(n));
}

// Runs a per-frame callback on every live, enabled component of one per-frame list, in creation
// order; a component gets its Start first if it has not had it yet. Components added meanwhile
// wait for the next walk.
void Engine::RunFrameCallbacks(int list, void (Component::*callback)()) {
    auto& components = frameLists[list];
    const std::size_t n = components.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components[i];
        if (!c || !c->enableCalled || c->destroyPending) continue;
        if (!c->started) {
            c->started = true;
            c->Start();
            if (!components[i] || !c->enableCalled) continue;
        }
        (c->*callback)();
    }
}

void Engine::RunFixedCallbacks() {
    RunFrameCallbacks(0, &Component::FixedUpdate);
}
void Engine::RunUpdates() {
    RunStarts();  // what was enabled during the fixed steps
    RunFrameCallbacks(1, &Component::Update);
}

void Engine::RunLateUpdates() {
    const auto& components = frameLists[2];
    const std::size_t n = components.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components[i];
        if (c && c->enableCalled && c->started && !c->destroyPending) c->LateUpdate();
    }
}

// --- invokes and routines: the scheduler's ---

Routine::Clock Engine::RoutineClock() const {
    return {clock.time, clock.unscaledTime, clock.frameCount, fixedStepCount};
}

void Engine::AddInvoke(Component& owner, std::string_view name, float delay, float repeatRate) {
    const auto* method = owner.Type().FindMethod(name);
    if (!method) {
        Log::Error("Invoke: " + TypeDisplayName(typeid(owner)) + " on " + owner.Path() +
                   " has no method named \"" + std::string(name) + "\"");
        return;
    }
    if (!owner.gameObject()->activeInHierarchy())
        return;  // as with routines: nothing runs on inactive objects
    scheduler.AddInvoke(owner, *method, clock.time + std::max(delay, 0.0f), repeatRate);
}

void Engine::CancelInvokes(const Component& owner, std::string_view name) {
    scheduler.CancelInvokes(owner, name);
}
bool Engine::IsInvoking(const Component& owner, std::string_view name) const {
    return scheduler.IsInvoking(owner, name);
}
std::size_t Engine::InvokeCount() const {
    return scheduler.InvokeCount();
}
void Engine::RunInvokes() {
    scheduler.RunInvokes(clock.time);
}

std::uint64_t Engine::StartRoutine(Component& owner, Routine routine,
                                   const ComponentType::NamedRoutine* named) {
    if (!routine.Valid()) return 0;
    if (!owner.gameObject()->activeInHierarchy()) {
        Log::Error("StartCoroutine: " + owner.Path() + " is inactive, so the routine cannot run");
        return 0;
    }
    return scheduler.StartRoutine(owner, std::move(routine), named, RoutineClock());
}
void Engine::StopRoutine(std::uint64_t id) {
    scheduler.StopRoutine(id);
}
void Engine::StopRoutines(const Component& owner, std::string_view name) {
    scheduler.StopRoutines(owner, name);
}
std::size_t Engine::RoutineCount() const {
    return scheduler.RoutineCount();
}
void Engine::RunRoutines() {
    scheduler.RunRoutines(RoutineClock());
}

void Engine::Compact() {
    if (!componentsDirty) return;
    for (int h = 0; h < 3; ++h) {
        auto& list = frameLists[h];
        std::size_t w = 0;
        for (std::size_t r = 0; r < list.size(); ++r)
            if (Component* c = list[r]) {
                c->hookIndex[h] = static_cast<std::int32_t>(w);
                list[w++] = c;
            }
        list.resize(w);
    }
    componentsDirty = false;
}

}  // namespace sg
