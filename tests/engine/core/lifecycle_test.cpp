/*
 * Checks the order in which the engine runs component handlers, and what deactivation, destruction
 * and copying do to components, routines and references. In the fixture tests Service and Client
 * write a line per handler through Note into the fixture's log, which is compared with the
 * expected sequence. Client depends on a binding that Service installs, so the same pair shows
 * that injection works and what its failure reports. Components added inside an
 * Engine::Construction batch wait for its end, while those added outside one go through their
 * creation steps at once. The remaining tests cover transform parenting, rotation maths and the
 * copying of enum fields.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/di/container.h"

using namespace sg;

namespace {

std::vector<std::string>* gCalls = nullptr;
void Note(const std::string& s) {
    if (gCalls) gCalls->push_back(s);
}

struct IService {
    virtual ~IService() = default;
    virtual int Value() const = 0;
};

class Service : public Component, public IInstaller, public IService {
public:
    int value = 7;
    // Binds the component itself as the IService of the container it is given. This has to run
    // before a Client is injected, since Client requires that binding.
    void InstallBindings(DiContainer& c) override {
        Note("install " + gameObject()->name);
        c.Bind<IService>(this);
    }
    int Value() const override { return value; }
    void Awake() override { Note("awake " + gameObject()->name); }
    void OnEnable() override { Note("enable " + gameObject()->name); }
};

class Client : public Component {
public:
    Ref<IService> service;
    // Shows how far Awake got: -1 means it has not run, -2 that it ran without a service, and 7
    // that it read Service's default value.
    int seen = -1;
    void Inject(Injector& in) override {
        Note("inject " + gameObject()->name);
        // Fills the reference or throws an EngineError when nothing is bound, so a test that adds
        // a Client successfully needs a Service in the scene first or in the same batch.
        in.Require(service);
    }
    void Awake() override {
        Note("awake " + gameObject()->name);
        seen = service ? service->Value() : -2;
    }
    void OnEnable() override { Note("enable " + gameObject()->name); }
    void Start() override { Note("start " + gameObject()->name); }
    void Update() override { Note("update " + gameObject()->name); }
    void OnDisable() override { Note("disable " + gameObject()->name); }
    void OnDestroy() override { Note("destroy " + gameObject()->name); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { gCalls = &calls; }
    // Runs before the fixture's members are destroyed, so handlers called while the engine goes
    // away log nothing.
    void TearDown() override { gCalls = nullptr; }
    std::vector<std::string> calls;
    Engine engine;
};

TEST_F(LifecycleTest, BatchRunsEachStepForEveryObjectBeforeTheNext) {
    Scene& scene = engine.CreateScene("s");
    Engine::Construction batch(engine);
    // The client is created before the service it needs. Inside the batch that is allowed, because
    // the service's install step runs before the client's inject step.
    auto* a = scene.CreateGameObject("a")->AddComponent<Client>();
    scene.CreateGameObject("svc")->AddComponent<Service>();
    EXPECT_TRUE(calls.empty()) << "nothing runs before the batch finishes";
    // Ends the batch explicitly, so its results can be checked while the object is still in scope.
    batch.Finish();
    // Each step finishes for both objects before the next begins, and within a step they go in
    // creation order: "awake a", "awake svc", then "enable a", "enable svc".
    std::vector<std::string> expected = {"install svc", "inject a", "awake a",
                                         "awake svc",   "enable a", "enable svc"};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(a->seen, 7) << "injection comes before every creation handler";
    calls.clear();
    engine.Tick(0.016f);
    engine.Tick(0.016f);
    // Start runs once, ahead of the first update; the second frame adds only an update.
    EXPECT_EQ(calls, (std::vector<std::string>{"start a", "update a", "update a"}));
}

TEST_F(LifecycleTest, MissingRequiredBindingNamesComponentPathAndType) {
    Scene& scene = engine.CreateScene("s");
    auto* root = scene.CreateGameObject("root");
    auto* child = scene.CreateGameObject("child", root->transform());
    try {
        // No batch is open, so injection happens inside this call and the error leaves it
        // directly. No Service exists in the scene, so the requirement cannot be met.
        child->AddComponent<Client>();
        FAIL() << "expected an error";
    } catch (const EngineError& e) {
        std::string m = e.what();
        EXPECT_NE(m.find("Client"), std::string::npos) << m;
        EXPECT_NE(m.find("root/child"), std::string::npos) << m;
        EXPECT_NE(m.find("IService"), std::string::npos) << m;
    }
}

TEST_F(LifecycleTest, DeactivationDisablesAndEndsRoutinesAndInvokes) {
    struct Worker : Component {
        int ticks = 0, invoked = 0;
        // Ties the text "Ping" to the method; InvokeRepeating and IsInvoking below find it by that
        // name.
        static void RegisterNamed(NamedCalls& calls) { calls.Method<&Worker::Ping>("Ping"); }
        void Ping() { ++invoked; }
        Routine Loop() {
            // Never ends by itself, so a routine count of zero later can only come from the
            // deactivation.
            for (;;) {
                ++ticks;
                co_await NextFrame{};
            }
        }
    };
    Scene& scene = engine.CreateScene("s");
    auto* go = scene.CreateGameObject("w");
    auto* w = go->AddComponent<Worker>();
    w->StartCoroutine(w->Loop());
    w->InvokeRepeating("Ping", 0.0f, 0.1f);
    // Three frames of 0.05 s let the loop resume and the invoke, which has no initial delay, fire
    // at least once. The counts are then kept for comparison.
    engine.Run(3, 0.05f);
    int ticks = w->ticks, invoked = w->invoked;
    EXPECT_GT(ticks, 1);
    EXPECT_GT(invoked, 0);
    go->SetActive(false);
    engine.Run(10, 0.05f);
    go->SetActive(true);
    // Running on after reactivation tells ended from paused: a paused routine or invoke would go
    // on counting here.
    engine.Run(10, 0.05f);
    EXPECT_EQ(w->ticks, ticks) << "the routine ended with the deactivation";
    EXPECT_EQ(w->invoked, invoked) << "the invoke ended with the deactivation";
    EXPECT_EQ(engine.RoutineCount(), 0u);
    EXPECT_FALSE(w->IsInvoking("Ping"));
}

TEST_F(LifecycleTest, RoutineWaitsScaledAndUnscaledTime) {
    struct Waiter : Component {
        double scaledDoneAt = -1, realDoneAt = -1;
        Routine Scaled() {
            co_await WaitForSeconds(1.0f);
            // Both routines record unscaled time, so their results can be compared on one clock.
            scaledDoneAt = engine().time().unscaledTime;
        }
        Routine Real() {
            co_await WaitForSecondsRealtime(1.0f);
            realDoneAt = engine().time().unscaledTime;
        }
    };
    Scene& scene = engine.CreateScene("s");
    auto* w = scene.CreateGameObject("w")->AddComponent<Waiter>();
    // At half speed one scaled second takes two real ones, so Scaled ends near 2.0 and Real near
    // 1.0. The 300 frames of 0.01 s cover 3 s, enough for both, and the tolerance allows about one
    // frame of lateness.
    engine.SetTimeScale(0.5f);
    w->StartCoroutine(w->Scaled());
    w->StartCoroutine(w->Real());
    engine.Run(300, 0.01f);
    EXPECT_NEAR(w->realDoneAt, 1.0, 0.011);
    EXPECT_NEAR(w->scaledDoneAt, 2.0, 0.011);
}

TEST_F(LifecycleTest, DestroyIsDeferredAndRefsReadEmptyAfterwards) {
    Scene& scene = engine.CreateScene("s");
    // Client requires an IService, so this must exist before the client is added below.
    scene.CreateGameObject("svc")->AddComponent<Service>();
    auto* go = scene.CreateGameObject("a");
    Ref<Client> c(go->AddComponent<Client>());
    Ref<GameObject> g(go);
    engine.Destroy(go);
    EXPECT_TRUE(c) << "destroy waits for the end of the frame";
    // Drops the creation steps, leaving only what the last frame does.
    calls.clear();
    engine.Tick(0.016f);
    EXPECT_FALSE(c);
    EXPECT_FALSE(g);
    // The object had not yet seen a frame, so its Start still runs in this one, followed by its
    // update. Only then do the disable and destroy handlers run.
    EXPECT_EQ(calls, (std::vector<std::string>{"start a", "update a", "disable a", "destroy a"}))
        << "the object lives out its last frame";
}

TEST_F(LifecycleTest, InstantiateCopiesFieldsAndRemapsInternalReferences) {
    struct Holder : Component {
        float speed = 1;
        Ref<Transform> target;
        std::vector<Ref<GameObject>> items;
        // Names the fields that the copy below is expected to carry over, including single
        // references and a list of them.
        void Fields(FieldVisitor& v) override {
            v.Field("speed", speed);
            v.Field("target", target);
            v.Field("items", items);
        }
    };
    // Copies create their components from the registry, so the type is registered before
    // Instantiate is called.
    ComponentRegistry::Register<Holder>("TestHolder");
    Scene& scene = engine.CreateScene("s");
    auto* tmpl = scene.CreateGameObject("tmpl");
    auto* inner = scene.CreateGameObject("inner", tmpl->transform());
    auto* outside = scene.CreateGameObject("outside");
    auto* h = tmpl->AddComponent<Holder>();
    h->speed = 4;
    h->target = inner->transform();
    // One reference into the template and one out of it, because the copy must treat them
    // differently: the first is redirected to the copied child, the second still names the
    // original object.
    h->items = {inner, outside};
    inner->transform()->SetLocalPosition({1, 2, 3});

    GameObject* copy = engine.Instantiate(*tmpl);
    auto* hc = copy->GetComponent<Holder>();
    ASSERT_NE(hc, nullptr);
    EXPECT_EQ(hc->speed, 4);
    ASSERT_TRUE(hc->target);
    EXPECT_EQ(hc->target->gameObject()->Parent(), copy)
        << "a reference inside the template points into the copy";
    EXPECT_EQ(hc->target->localPosition(), Vector3(1, 2, 3));
    ASSERT_EQ(hc->items.size(), 2u);
    EXPECT_EQ(hc->items[0].get(), hc->target->gameObject());
    EXPECT_EQ(hc->items[1].get(), outside) << "a reference outside the template is kept";
}

TEST(TransformTest, SetParentKeepsWorldOrLocalValues) {
    Engine engine;
    Scene& scene = engine.CreateScene("s");
    auto* p = scene.CreateGameObject("p")->transform();
    p->SetPosition({10, 0, 0});
    p->SetRotation(Quaternion::Euler(0, 0, 90));
    p->SetLocalScale({2, 2, 2});
    auto* a = scene.CreateGameObject("a")->transform();
    // In p's space the offset (0, 2, 0) turns back by 90 degrees to (2, 0, 0) and is halved by the
    // scale to (1, 0, 0). Keeping the world size under a parent scaled by 2 gives a local scale of
    // 0.5.
    a->SetPosition({10, 2, 0});
    a->SetParent(p, true);
    EXPECT_EQ(a->position(), Vector3(10, 2, 0));
    EXPECT_EQ(a->localPosition(), Vector3(1, 0, 0));
    EXPECT_EQ(a->localScale(), Vector3(0.5f, 0.5f, 0.5f));
    auto* b = scene.CreateGameObject("b")->transform();
    b->SetLocalPosition({1, 0, 0});
    // The reverse of the case above: the local (1, 0, 0) is kept, scaled to (2, 0, 0), turned to
    // (0, 2, 0) and moved by p's position to (10, 2, 0).
    b->SetParent(p, false);
    EXPECT_EQ(b->localPosition(), Vector3(1, 0, 0));
    EXPECT_EQ(b->position(), Vector3(10, 2, 0));
    // a is already a child of p, so this would close a loop in the hierarchy and must be refused.
    EXPECT_THROW(p->SetParent(a), EngineError);
}

TEST(MathTest, LookRotationAndRotateTowards) {
    Quaternion q = Quaternion::LookRotation({1, 0, 0});
    EXPECT_EQ(q * Vector3::forward(), Vector3(1, 0, 0));
    EXPECT_EQ(q * Vector3::up(), Vector3(0, 1, 0));
    // The target is 90 degrees away but the step is limited to 30, so the result lies 30 degrees
    // from the start.
    Quaternion r = Quaternion::RotateTowards(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 30);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), r), 30.0f, 1e-3f);
    Vector3 e = Quaternion::Euler(10, 20, 30).eulerAngles();
    EXPECT_NEAR(e.x, 10, 1e-3f);
    EXPECT_NEAR(e.y, 20, 1e-3f);
    EXPECT_NEAR(e.z, 30, 1e-3f);
}

}  // namespace

namespace {

TEST(CopyTest, EnumFieldsSurviveInstantiate) {
    // C is 7 although it is the third name, so a copy that kept the position instead of the value
    // would not compare equal.
    enum class Mode { A = 0, B = 1, C = 7 };
    struct WithEnum : Component {
        Mode mode = Mode::A;
        std::vector<Mode> modes;
        void Fields(FieldVisitor& v) override {
            v.Field("mode", mode);
            v.Field("modes", modes);
        }
    };
    ComponentRegistry::Register<WithEnum>("TestWithEnum");
    Engine engine;
    Scene& scene = engine.CreateScene("s");
    auto* src = scene.CreateGameObject("src");
    auto* c = src->AddComponent<WithEnum>();
    c->mode = Mode::C;
    c->modes = {Mode::B, Mode::C};
    auto* copy = engine.Instantiate(*src)->GetComponent<WithEnum>();
    EXPECT_EQ(copy->mode, Mode::C);
    EXPECT_EQ(copy->modes, (std::vector<Mode>{Mode::B, Mode::C}));
}

}  // namespace
