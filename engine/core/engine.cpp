#include "engine/core/engine.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/field_copy.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/di/container.h"

namespace sg {

// Frame deltas arrive as floats and add up in doubles (see scheduler.cpp).
constexpr double kTimeEpsilon = 1e-6;

Engine::Engine() : projectContainer(std::make_unique<DiContainer>(*this, nullptr)) {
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
    std::vector<IInstaller*> installers;
    object.GetComponentsInChildren<IInstaller>(installers, true);
    for (IInstaller* i : installers) {
        auto* c = dynamic_cast<Component*>(i);
        if (c && &ContainerFor(*c->gameObject()) == projectContainer.get())
            i->InstallBindings(*projectContainer);
    }
}

void Engine::UnloadScene(Scene& scene) {
    for (std::size_t i = 0; i < systems.size(); ++i) systems[i]->OnSceneUnloading(scene);
    // Every root, last first, with its subtree.
    // A root already being destroyed is one whose handler unloads the scene: it goes now too (the
    // walk under way stops once it is gone).
    while (!scene.roots.empty()) {
        GameObject* root = scene.roots.back().get();
        DestroyNow(root, root->destroyPending);
    }
    if (active == &scene) active = nullptr;
    if (persistent == &scene) persistent = nullptr;
    for (auto it = scenes.begin(); it != scenes.end(); ++it)
        if (it->get() == &scene) {
            scenes.erase(it);
            break;
        }
    if (!active)
        for (auto& s : scenes)
            if (s.get() != persistent) {
                active = s.get();
                break;
            }
    // The component list is compacted at the end of the frame only: a callback that unloads a
    // scene runs inside a walk over that list.
}

// --- construction ---

Engine::Construction::Construction(Engine& e) : engine(e), firstPending(e.pending.size()) {
    ++engine.constructionDepth;
}

Engine::Construction::~Construction() {
    if (finished) return;
    try {
        Finish();
    } catch (const std::exception& e) {
        Log::Error(std::string("construction left unfinished: ") + e.what());
    }
}

void Engine::Construction::InstallAndInject() {
    const std::size_t from = batch.size();
    // An enclosing batch finished first has taken this one's components along.
    const std::size_t first = std::min(firstPending, engine.pending.size());
    batch.insert(batch.end(), engine.pending.begin() + static_cast<std::ptrdiff_t>(first),
                 engine.pending.end());
    engine.pending.resize(first);

    auto containerOf = [this](const GameObject& g) -> DiContainer& {
        DiContainer& own = ContainerFor(g);
        return context && &own == &SceneContainerOf(g) ? *context : own;
    };
    try {
        // 1. contexts install their bindings
        for (std::size_t i = from; i < batch.size(); ++i)
            if (Component* c = batch[i].get())
                if (auto* inst = dynamic_cast<IInstaller*>(c))
                    inst->InstallBindings(containerOf(*c->gameObject()));
        // 2. injection
        for (std::size_t i = from; i < batch.size(); ++i)
            if (Component* c = batch[i].get()) {
                Injector in(containerOf(*c->gameObject()), *c);
                c->Inject(in);
            }
    } catch (...) {
        failed = true;
        finished = true;
        --engine.constructionDepth;
        throw;
    }
}

void Engine::Construction::Prepare() {
    if (finished) return;
    InstallAndInject();
}

void Engine::Construction::Finish() {
    if (finished) return;
    InstallAndInject();  // what was added since Prepare, or everything
    finished = true;
    --engine.constructionDepth;
    for (auto& r : batch)
        if (Component* c = r.get()) c->awaitingConstruction = false;
    // 3. every creation handler, then 4. every enable handler
    for (auto& r : batch)
        if (Component* c = r.get();
            c && !c->awoken && !c->destroyPending && c->gameObject()->activeInHierarchy()) {
            c->awoken = true;
            c->Awake();
        }
    for (auto& r : batch)
        if (Component* c = r.get();
            c && c->awoken && c->isEnabled && !c->destroyPending && c->gameObject()->activeInHierarchy())
            engine.CallEnable(c);
}

namespace {
std::vector<Ref<Component>>& LendScratch(std::vector<std::unique_ptr<std::vector<Ref<Component>>>>& lists,
                                         std::size_t depth) {
    if (depth == lists.size())
        lists.push_back(std::make_unique<std::vector<Ref<Component>>>());  // grows once
    auto& list = *lists[depth];
    list.clear();
    return list;
}
}  // namespace

Engine::ScratchList::ScratchList(Engine& e) : list(LendScratch(e.scratchLists, e.scratchDepth)), engine(e) {
    ++engine.scratchDepth;
}

Engine::SubtreeList::SubtreeList(Engine& e)
    : engine(e), list([&e]() -> std::vector<GameObject*>& {
          if (e.subtreeDepth == e.subtreeLists.size())
              e.subtreeLists.push_back(std::make_unique<std::vector<GameObject*>>());  // grows once
          auto& l = *e.subtreeLists[e.subtreeDepth];
          l.clear();
          return l;
      }()) {
    ++engine.subtreeDepth;
}

Engine::SubtreeList::~SubtreeList() {
    list.clear();
    --engine.subtreeDepth;
}

Engine::ScratchList::~ScratchList() {
    list.clear();
    --engine.scratchDepth;
}

void Engine::RegisterComponent(Component* c) {
    c->registered = true;
    c->serial = nextSerial++;
    const std::uint8_t hooks = c->Type().hooks;
    for (int h = 0; h < 3; ++h)
        if (hooks & (1u << h)) {
            c->hookIndex[h] = static_cast<std::int32_t>(frameLists[h].size());
            frameLists[h].push_back(c);  // grows with the scene, then reused
        }
}

void Engine::UnregisterComponent(Component* c) {
    for (int h = 0; h < 3; ++h) {
        auto& list = frameLists[h];
        const std::int32_t i = c->hookIndex[h];
        if (i >= 0 && static_cast<std::size_t>(i) < list.size() && list[static_cast<std::size_t>(i)] == c) {
            list[static_cast<std::size_t>(i)] = nullptr;
            componentsDirty = true;
        }
        c->hookIndex[h] = -1;
    }
    c->registered = false;
}

std::size_t Engine::FrameListSize(FrameHook hook) const {
    std::size_t n = 0;
    for (int h = 0; h < 3; ++h)
        if (hook & (1u << h))
            for (Component* c : frameLists[h]) n += c != nullptr;
    return n;
}

void Engine::BringToLife(Component* c) {
    GameObject& g = *c->gameObject();
    try {
        if (auto* inst = dynamic_cast<IInstaller*>(c)) inst->InstallBindings(InstallContainerFor(g));
        Injector in(ContainerFor(g), *c);
        c->Inject(in);
    } catch (...) {
        // Not injected: it stays asleep, like a batch whose injection failed, and is never woken
        // by a later activation.
        c->awaitingConstruction = true;
        throw;
    }
    AwakeAndEnable(c);
}

void Engine::AwakeAndEnable(Component* c) {
    if (!c->gameObject()->activeInHierarchy()) return;
    Ref<Component> alive(c);
    if (!c->awoken) {
        c->awoken = true;
        c->Awake();
    }
    if (alive && c->isEnabled && !c->destroyPending && c->gameObject()->activeInHierarchy()) CallEnable(c);
}

void Engine::CallEnable(Component* c) {
    if (c->enableCalled) return;
    c->enableCalled = true;
    c->subscriptionsEnded = false;
    if (!c->started && !c->startQueued) {
        c->startQueued = true;
        startQueue.emplace_back(c);
    }
    c->OnEnable();
}

void Engine::CallDisable(Component* c) {
    if (!c->enableCalled) return;
    c->enableCalled = false;
    Ref<Component> alive(c);
    c->OnDisable();
    if (alive) EndSubscriptionsOf(c);
}

void Engine::EndSubscriptionsOf(Component* c) {
    c->subscriptionsEnded = true;
    c->EndSubscriptions();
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

// --- destroying ---

void Engine::Destroy(GameObject* object) {
    if (!object || object->destroyPending) return;
    destroyObjects.emplace_back(object);
}

namespace {
void RefuseTransform(const Component* component) {
    if (component == component->gameObject()->transform())
        throw EngineError("a transform cannot be destroyed on its own: destroy " + component->Path() +
                          " instead");
}
}  // namespace

void Engine::Destroy(Component* component) {
    if (!component || component->destroyPending) return;
    RefuseTransform(component);
    destroyComponents.emplace_back(component);
}

void Engine::DestroyImmediate(GameObject* object) {
    if (object) DestroyNow(object);
}
void Engine::DestroyImmediate(Component* component) {
    if (!component) return;
    RefuseTransform(component);
    DestroyNow(component);
}

void Engine::FlushDestroys() {
    // What the destroy handlers destroy in turn goes in this same end of frame. The queues trade
    // places with two spare lists, so both keep their capacity from frame to frame.
    while (!destroyObjects.empty() || !destroyComponents.empty()) {
        flushObjects.swap(destroyObjects);
        flushComponents.swap(destroyComponents);
        for (auto& r : flushComponents)
            if (Component* c = r.get()) DestroyNow(c);
        for (auto& r : flushObjects)
            if (GameObject* g = r.get()) DestroyNow(g);
        flushObjects.clear();
        flushComponents.clear();
    }
}

namespace {
void CollectSubtree(GameObject* g, std::vector<GameObject*>& out) {
    out.push_back(g);
    for (Transform* c : g->transform()->Children()) CollectSubtree(c->gameObject(), out);
}
}  // namespace

// Handlers may destroy more at once, an ancestor included (which frees this object and its
// subtree): each destroy handler runs once, and a walk stops as soon as its object is gone.
void Engine::CallDestroy(Component* c) {
    if (!c->awoken || c->destroyCalled) return;
    c->destroyCalled = true;
    if (!c->subscriptionsEnded) {
        Ref<Component> alive(c);
        EndSubscriptionsOf(c);
        if (!alive) return;
    }
    c->OnDestroy();
}

void Engine::DestroyNow(Component* c) {
    if (c->destroyPending) return;
    c->destroyPending = true;
    Ref<Component> alive(c);
    CallDisable(c);
    if (!alive) return;
    StopRoutines(*c);
    CancelInvokes(*c);
    CallDestroy(c);
    if (!alive) return;
    GameObject* g = c->gameObject();
    auto& list = g->components;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == c) {
            list.erase(it);
            break;
        }
}

void Engine::DestroyNow(GameObject* object, bool underWay) {
    if (object->destroyPending && !underWay) return;
    Ref<GameObject> alive(object);
    if (!underWay)
        for (std::size_t i = 0; i < systems.size(); ++i) systems[i]->OnObjectDestroying(*object);
    // Handlers may destroy other objects at once: each depth of DestroyNow has a list of its own.
    SubtreeList lent(*this);
    std::vector<GameObject*>& subtree = lent.list;
    CollectSubtree(object, subtree);
    for (GameObject* g : subtree) g->destroyPending = true;
    // By index: a handler may destroy a later component of the subtree at once.
    for (GameObject* g : subtree)
        for (std::size_t k = 0; k < g->components.size(); ++k) {
            Component* c = g->components[k].get();
            c->destroyPending = true;
            CallDisable(c);
            if (!alive) return;
            StopRoutines(*c);
            CancelInvokes(*c);
        }
    for (GameObject* g : subtree)
        for (std::size_t k = 0; k < g->components.size(); ++k) {
            CallDestroy(g->components[k].get());
            if (!alive) return;
        }
    // Release ownership from the parent or the scene, then free the subtree.
    std::unique_ptr<GameObject> owned;
    auto take = [&](std::vector<std::unique_ptr<GameObject>>& vec) {
        for (auto it = vec.begin(); it != vec.end(); ++it)
            if (it->get() == object) {
                owned = std::move(*it);
                vec.erase(it);
                return;
            }
    };
    if (Transform* p = object->transform()->parent()) {
        auto& sib = p->children;
        sib.erase(std::remove(sib.begin(), sib.end(), object->transform()), sib.end());
        take(p->gameObject()->childObjects);
    } else {
        take(object->scene()->roots);
    }
    owned.reset();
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

// --- copying ---

void Engine::CloneTree(const GameObject& src, Transform* parent, Scene& scene,
                       std::unordered_map<const Object*, Object*>& remap,
                       std::vector<std::pair<Component*, Component*>>& pairs) {
    // The children as they are before the copy is made: a copy placed under its own original
    // is not copied again.
    const std::vector<Transform*> children = src.transform()->Children();
    GameObject* dst = scene.CreateGameObject(src.name, parent);
    dst->tag = src.tag;
    dst->layer = src.layer;
    dst->SetActive(src.activeSelf());
    remap[&src] = dst;
    const Transform& st = *src.transform();
    if (typeid(st) != typeid(Transform)) {
        const auto* entry = ComponentRegistry::Find(std::type_index(typeid(st)));
        if (!entry)
            throw EngineError("cannot copy " + src.Path() + ": its " + TypeDisplayName(typeid(st)) +
                              " is not a registered component type");
        auto made = entry->create();
        std::unique_ptr<Transform> owned(dynamic_cast<Transform*>(made.release()));
        dst->ReplaceTransform(std::move(owned));
    }
    remap[&st] = dst->transform();
    pairs.emplace_back(const_cast<Transform*>(&st), dst->transform());
    for (const auto& c : src.Components()) {
        if (c.get() == &st || c->IsDestroyPending()) continue;
        const Component& component = *c;
        const auto* entry = ComponentRegistry::Find(std::type_index(typeid(component)));
        if (!entry)
            throw EngineError("cannot copy " + src.Path() + ": its " + TypeDisplayName(typeid(component)) +
                              " is not a registered component type");
        auto made = entry->create();
        made->isEnabled = c->enabled();
        Component* raw = dst->AddComponent(std::move(made));
        remap[c.get()] = raw;
        pairs.emplace_back(c.get(), raw);
    }
    for (Transform* child : children) CloneTree(*child->gameObject(), dst->transform(), scene, remap, pairs);
}

GameObject* Engine::Instantiate(const GameObject& original, Transform* parent, Scene* scene) {
    return Instantiate(original, parent, scene, nullptr);
}

GameObject* Engine::Instantiate(const GameObject& original, Transform* parent, Scene* scene,
                                DiContainer* context) {
    Scene* target = parent ? parent->gameObject()->scene() : (scene ? scene : active);
    if (!target)
        throw EngineError("Instantiate of " + original.Path() + ": there is no scene to put the copy in");
    Construction batch(*this);
    batch.InjectFrom(context);
    std::unordered_map<const Object*, Object*> remap;
    std::vector<std::pair<Component*, Component*>> pairs;
    try {
        CloneTree(original, parent, *target, remap, pairs);
        for (auto& [src, dst] : pairs) CopyFields(*src, *dst, remap);
    } catch (...) {
        // No half copy stays behind (its components have not been woken, so no handler runs).
        if (auto it = remap.find(&original); it != remap.end())
            DestroyNow(static_cast<GameObject*>(it->second));
        throw;
    }
    GameObject* root = static_cast<GameObject*>(remap[&original]);
    Ref<GameObject> result(root);
    try {
        batch.Finish();
    } catch (...) {
        // A copy that could not be injected or woken is not handed out half alive.
        if (GameObject* g = result.get()) DestroyNow(g);
        throw;
    }
    return result.get();
}

}  // namespace sg
