// What the runtime's walks and batches must survive: destroying, unloading and copying from inside
// callbacks, and failures part way.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/di/container.h"

using namespace sg;

namespace {

// Its count shows whether the frame walk still reaches a component, and whether it does so once
// per frame.
struct Counter : Component {
    int updates = 0;
    void Update() override { ++updates; }
};

TEST(DestroyTest, UnloadingASceneFromUpdateKeepsTheFrameWalkIntact) {
    struct Unloader : Component {
        Scene* target = nullptr;
        void Update() override {
            // The target is cleared before the unload, so the next frame does not try to unload a
            // scene that is already gone.
            if (Scene* s = std::exchange(target, nullptr)) engine().UnloadScene(*s);
        }
    };
    Engine engine;
    Scene& a = engine.CreateScene("a");
    Scene& b = engine.CreateScene("b");
    auto* unloader = a.CreateGameObject("unloader")->AddComponent<Unloader>();
    // Created between the two components of scene a. Unloading b therefore removes an entry from
    // the middle of the walk, where a shifted position would skip "later" or call it twice.
    b.CreateGameObject("gone")->AddComponent<Counter>();
    auto* later = a.CreateGameObject("later")->AddComponent<Counter>();
    unloader->target = &b;
    engine.Tick(0.01f);
    EXPECT_EQ(later->updates, 1) << "a component after the unloaded ones is called once";
    engine.Tick(0.01f);
    EXPECT_EQ(later->updates, 2);
}

// A handler that destroys at once what is already being destroyed (the object's parent, its own
// object): every component still gets each handler once, and nothing is touched after it is freed.
TEST(DestroyTest, HandlersThatDestroyAnAncestorAtOnceRunOnceEach) {
    // Logs its handlers and can destroy its parent from inside one of them. The kill setting is
    // reset before that call, so a handler entered again through the parent's destruction would
    // log but not start another destroy.
    struct Noisy : Component {
        std::vector<std::string>* log = nullptr;
        std::string name;
        // OwnObjectOnDisable is not handled in this struct; the loop below uses it to pick
        // OwnKiller instead.
        enum class Kill { None, ParentOnDisable, ParentOnDestroy, OwnObjectOnDisable } kill = Kill::None;
        void OnDisable() override {
            log->push_back("disable " + name);
            if (kill == Kill::ParentOnDisable) {
                kill = Kill::None;
                engine().DestroyImmediate(gameObject()->Parent());
            }
        }
        void OnDestroy() override {
            log->push_back("destroy " + name);
            if (kill == Kill::ParentOnDestroy) {
                kill = Kill::None;
                engine().DestroyImmediate(gameObject()->Parent());
            }
        }
    };
    // Has no guard of its own: it relies on the runtime to call OnDisable once. A second call
    // would log another "disable c" and break the expected list.
    struct OwnKiller : Noisy {
        void OnDisable() override {
            Noisy::OnDisable();
            engine().DestroyImmediate(gameObject());
        }
    };
    struct Case {
        Noisy::Kill kill;
        bool destroyComponentOnly;  // DestroyImmediate on the component instead of its object
        std::vector<std::string> expected;
    };
    using K = Noisy::Kill;
    // In the first case "disable c" destroys p, so p and c2 are disabled inside that call, and the
    // destroy handlers follow from the parent down. In the second, c and c2 are already disabled
    // when "destroy c" destroys p, so only p still needs both handlers. In the third, p is not
    // touched and does not appear.
    const Case cases[] = {
        {K::ParentOnDisable,
         false,
         {"disable c", "disable p", "disable c2", "destroy p", "destroy c", "destroy c2"}},
        {K::ParentOnDestroy,
         false,
         {"disable c", "disable c2", "destroy c", "disable p", "destroy p", "destroy c2"}},
        {K::OwnObjectOnDisable, true, {"disable c", "disable c2", "destroy c", "destroy c2"}},
    };
    for (const Case& t : cases) {
        // Declared before the engine so that it outlives it: in the third case p is still alive
        // when the engine is destroyed, and its component holds a pointer to this log.
        std::vector<std::string> log;
        Engine engine;
        Scene& scene = engine.CreateScene("s");
        auto* p = scene.CreateGameObject("p");
        auto* parentPart = p->AddComponent<Noisy>();
        // The component is live as soon as it is added, before the pointer is set. That works
        // because Noisy touches the log only in its disable and destroy handlers.
        parentPart->log = &log;
        parentPart->name = "p";
        auto* c = scene.CreateGameObject("c", p->transform());
        Noisy* first =
            t.kill == K::OwnObjectOnDisable ? c->AddComponent<OwnKiller>() : c->AddComponent<Noisy>();
        first->log = &log;
        first->name = "c";
        first->kill = t.kill;
        auto* second = c->AddComponent<Noisy>();
        second->log = &log;
        second->name = "c2";
        if (t.destroyComponentOnly) {
            engine.DestroyImmediate(first);
            // The handler took the whole object c along although just one component was to be
            // destroyed; the parent stays, now without children.
            EXPECT_EQ(p->transform()->childCount(), 0);
        } else {
            engine.DestroyImmediate(c);
            // Only the child was to be destroyed, but its handler destroyed the parent too, so the
            // scene has no roots left.
            EXPECT_TRUE(scene.Roots().empty());
        }
        EXPECT_EQ(log, t.expected);
    }
}

TEST(DestroyTest, ADestroyFromADestroyHandlerHappensAtTheSameEndOfFrame) {
    // Queues another object for destruction while the queue is being worked off. The end of the
    // frame must go on until nothing is queued, not stop at the entries it found at the start.
    struct Chain : Component {
        Ref<GameObject> next;
        void OnDestroy() override {
            if (next) engine().Destroy(next.get());
        }
    };
    Engine engine;
    Scene& scene = engine.CreateScene("s");
    auto* first = scene.CreateGameObject("first")->AddComponent<Chain>();
    // A Ref turns false once its object is destroyed, so it can be asked after the frame, when a
    // plain pointer would dangle.
    Ref<GameObject> second(scene.CreateGameObject("second"));
    first->next = second;
    engine.Destroy(first->gameObject());
    engine.Tick(0.01f);
    EXPECT_FALSE(second) << "it does not live on for another frame";
}

// A disable handler that switches its object on again (or destroys a later component) leaves the
// object consistent: every component of an active object is enabled and keeps running.
TEST(DeactivationTest, AHandlerThatSwitchesTheObjectOnAgainLeavesEveryComponentEnabled) {
    // Upsets a running deactivation in two ways: it destroys a component that has not been reached
    // yet, then switches the object on again. Both settings are used up on the first call through
    // std::exchange, so a second deactivation goes through undisturbed.
    struct Stubborn : Component {
        Component* victim = nullptr;
        bool comeBack = true;
        void OnDisable() override {
            if (victim) engine().DestroyImmediate(std::exchange(victim, nullptr));
            if (std::exchange(comeBack, false)) gameObject()->SetActive(true);
        }
    };
    Engine engine;
    GameObject* go = engine.CreateScene("s").CreateGameObject("go");
    auto* stubborn = go->AddComponent<Stubborn>();
    // The victim stands between the handler and "later", so the walk loses its next entry and must
    // still treat the last one correctly.
    stubborn->victim = go->AddComponent<Counter>();
    auto* later = go->AddComponent<Counter>();
    // The handler's SetActive(true) runs inside this call and wins. The outer call must not go on
    // to disable "later" on an object that is active again.
    go->SetActive(false);
    EXPECT_TRUE(go->activeSelf());
    engine.Tick(0.01f);
    EXPECT_EQ(later->updates, 1) << "the component after the handler is still enabled";
    go->SetActive(false);
    // This time nothing switches the object back on, so the count stays at 1.
    engine.Tick(0.01f);
    EXPECT_EQ(later->updates, 1);
}

// An object cannot do without its transform, so both ways of destroying it throw.
TEST(DestroyTest, ATransformIsNeverDestroyedOnItsOwn) {
    Engine engine;
    GameObject* go = engine.CreateScene("s").CreateGameObject("go");
    EXPECT_THROW(engine.Destroy(go->transform()), EngineError);
    EXPECT_THROW(engine.DestroyImmediate(go->transform()), EngineError);
    ASSERT_NE(go->GetComponent<Transform>(), nullptr);
    EXPECT_EQ(go->GetComponent<Transform>(), go->transform());
    // The frame runs the deferred destruction, which shows that the refused Destroy did not queue
    // the transform before it threw.
    engine.Tick(0.01f);
    EXPECT_EQ(go->transform()->position(), Vector3(0, 0, 0));
}

// A root whose destroy or disable handler unloads its own scene: the unload takes the root that
// is being destroyed with it (it waited for that root for ever), and every handler runs once.
TEST(DestroyTest, AHandlerMayUnloadTheSceneOfTheRootBeingDestroyed) {
    // Unloads its scene from one of its two handlers, chosen by inDisable. Both handlers log
    // first, so a handler that is run again by the nested unload would show up as an extra entry.
    struct Unloader : Component {
        std::vector<std::string>* log = nullptr;
        bool inDisable = false;
        void OnDisable() override {
            log->push_back("disable");
            if (inDisable) engine().UnloadScene(*scene());
        }
        void OnDestroy() override {
            log->push_back("destroy");
            if (!inDisable) engine().UnloadScene(*scene());
        }
    };
    // Placed both on the root being destroyed and on another root of the scene, so the log shows
    // that the unload reached each of them once.
    struct Witness : Component {
        std::vector<std::string>* log = nullptr;
        void OnDisable() override { log->push_back("witness disable"); }
        void OnDestroy() override { log->push_back("witness destroy"); }
    };
    for (bool inDisable : {false, true}) {
        std::vector<std::string> log;
        Engine engine;
        Scene& scene = engine.CreateScene("level");
        scene.CreateGameObject("other")->AddComponent<Witness>()->log = &log;
        auto* root = scene.CreateGameObject("root");
        auto* unloader = root->AddComponent<Unloader>();
        unloader->log = &log;
        unloader->inDisable = inDisable;
        root->AddComponent<Witness>()->log = &log;
        // Destroy only queues the root; its handlers, and with them the unload, run during the
        // Tick that follows.
        engine.Destroy(root);
        engine.Tick(0.01f);
        EXPECT_TRUE(engine.Scenes().empty());
        // Sorted because the order between the roots is not what is tested. The six entries are
        // one disable and one destroy from the unloader, plus two of each from the two witnesses.
        std::sort(log.begin(), log.end());
        EXPECT_EQ(log, (std::vector<std::string>{"destroy", "disable", "witness destroy", "witness destroy",
                                                 "witness disable", "witness disable"}))
            << (inDisable ? "from the disable handler" : "from the destroy handler");
    }
}

// The copy becomes a child of the very object being copied. If the children were read after it was
// attached, the copy would contain itself, so the original's children must be settled first: the
// copy has 1, and the original ends with 2, its child and the copy.
TEST(InstantiateTest, ACopyUnderItsOwnOriginalCopiesTheOriginalChildrenOnly) {
    Engine engine;
    Scene& scene = engine.CreateScene("s");
    auto* original = scene.CreateGameObject("original");
    scene.CreateGameObject("child", original->transform());
    GameObject* copy = engine.Instantiate(*original, original->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Parent(), original);
    EXPECT_EQ(copy->transform()->childCount(), 1);
    EXPECT_EQ(original->transform()->childCount(), 2);
}

TEST(InstantiateTest, ACopyThatCannotBeMadeLeavesNothingBehind) {
    // Never registered, so Instantiate cannot recreate it. It sits on the child, which means that
    // the failure concerns a deeper part of the copy and not its root.
    struct NotInTheRegistry : Component {};
    Engine engine;
    Scene& scene = engine.CreateScene("s");
    auto* original = scene.CreateGameObject("original");
    scene.CreateGameObject("child", original->transform())->AddComponent<NotInTheRegistry>();
    // The count is not tied to one engine, so it is compared with its value just before the call
    // and not with a fixed number.
    const std::size_t live = ObjectRegistry::LiveCount();
    EXPECT_THROW(engine.Instantiate(*original), EngineError);
    EXPECT_EQ(scene.Roots().size(), 1u);
    EXPECT_EQ(ObjectRegistry::LiveCount(), live);
}

// The copy of a template whose binding comes from the template's own context, made where nothing
// is bound: the injection fails, and the half-made copy is not left in the scene.
TEST(InstantiateTest, ACopyThatCannotBeInjectedLeavesNothingBehind) {
    struct IPart {
        virtual ~IPart() = default;
    };
    // Component, interface and installer in one: it binds itself as IPart, so the binding exists
    // only within the context it is installed in.
    struct Part : Component, IPart, IInstaller {
        void InstallBindings(DiContainer& c) override { c.Bind<IPart>(this); }
    };
    struct Needy : Component {
        Ref<IPart> part;
        int awakes = 0;
        void Inject(Injector& in) override { in.Require(part); }
        void Awake() override { ++awakes; }
    };
    // Registered so that the copy gets as far as injection; an unregistered type would make
    // Instantiate throw earlier, for a different reason.
    ComponentRegistry::Register<Needy>("TestNeedy");
    Engine engine;
    Scene& scene = engine.CreateScene("s");
    // Holds back injection and waking until Finish. Without the batch, each component would go
    // live as it is added, the context before Part was there to install its binding.
    Engine::Construction batch(engine);
    auto* context = scene.CreateGameObject("context");
    context->AddComponent<ObjectContext>();
    context->AddComponent<Part>();
    auto* original = scene.CreateGameObject("original", context->transform());
    original->AddComponent<Needy>();
    batch.Finish();
    const std::size_t live = ObjectRegistry::LiveCount();
    // With no parent given, the copy goes to the top of the scene, outside the context, where
    // IPart is not bound.
    EXPECT_THROW(engine.Instantiate(*original), EngineError);
    EXPECT_EQ(scene.Roots().size(), 1u);
    EXPECT_EQ(ObjectRegistry::LiveCount(), live);
}

// The batches are finished in the wrong order: outer closes while inner is still open. Outer must
// wake both sleepers, and inner must then find nothing left to do, so each count is 1 and not 0 or
// 2.
TEST(ConstructionTest, AnEnclosingBatchFinishedFirstTakesTheInnerOnesComponentsAlong) {
    struct Sleeper : Component {
        int awakes = 0, enables = 0;
        void Awake() override { ++awakes; }
        void OnEnable() override { ++enables; }
    };
    Engine engine;
    Scene& scene = engine.CreateScene("s");
    Engine::Construction outer(engine);
    auto* first = scene.CreateGameObject("first")->AddComponent<Sleeper>();
    Engine::Construction inner(engine);
    auto* second = scene.CreateGameObject("second")->AddComponent<Sleeper>();
    outer.Finish();
    inner.Finish();
    for (Sleeper* s : {first, second}) {
        EXPECT_EQ(s->awakes, 1);
        EXPECT_EQ(s->enables, 1);
    }
    // The depth must return to zero even in this order, or components added later would wait for a
    // batch that never ends.
    EXPECT_EQ(engine.ConstructionDepth(), 0);
    auto* later = scene.CreateGameObject("later")->AddComponent<Sleeper>();
    EXPECT_EQ(later->awakes, 1) << "outside every batch, an added component is live at once";
}

TEST(InjectionFailureTest, AComponentAddedWithoutItsBindingIsNeverWoken) {
    struct IAbsent {
        virtual ~IAbsent() = default;
    };
    struct Needy : Component {
        Ref<IAbsent> absent;
        int awakes = 0, enables = 0;
        void Inject(Injector& in) override { in.Require(absent); }
        void Awake() override { ++awakes; }
        void OnEnable() override { ++enables; }
    };
    Engine engine;
    GameObject* go = engine.CreateScene("s").CreateGameObject("go");
    // The call throws, yet the component stays on the object, where the next line finds it.
    EXPECT_THROW(go->AddComponent<Needy>(), EngineError);
    auto* needy = go->GetComponent<Needy>();
    ASSERT_NE(needy, nullptr);
    // Switching the object and the component off and on, and then running a frame, are the usual
    // occasions for waking or enabling. None of them may start a component whose injection failed,
    // since its reference was never filled.
    go->SetActive(false);
    go->SetActive(true);
    needy->SetEnabled(false);
    needy->SetEnabled(true);
    engine.Tick(0.01f);
    EXPECT_EQ(needy->awakes, 0);
    EXPECT_EQ(needy->enables, 0);
}

}  // namespace
