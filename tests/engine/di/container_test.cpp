#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/di/container.h"

using namespace sg;

namespace {

struct Settings {
    int value = 3;
};

struct IClockFace {
    virtual ~IClockFace() = default;
};

class Face : public Component, public IClockFace, public IInstaller {
public:
    std::string id;
    // Reads id at the moment of the call, so a test that wants a named face must set id before the
    // installer runs.
    void InstallBindings(DiContainer& c) override { c.Bind<IClockFace>(this, id); }
};

class Reader : public Component {
public:
    Ref<IClockFace> left, right, missing;
    Ref<Settings> settings;
    void Inject(Injector& in) override {
        in.Require(left, "left");
        in.Optional(right, "right");
        in.Optional(missing, "nowhere");
        // Only the first test binds Settings, so everywhere else this request has to pass without
        // finding one.
        in.Optional(settings);
    }
};

TEST(ContainerTest, BindingsByTypeAndIdWithOptionalFallbacks) {
    Engine engine;
    Scene& scene = engine.CreateScene("s");
    Settings settings;
    engine.ProjectContainer().Bind<Settings>(&settings);
    // The batch holds back the installer of the new Face until Finish, which leaves time to set
    // its id. Added live, the face would be bound before "left" was assigned.
    Engine::Construction batch(engine);
    auto* l = scene.CreateGameObject("l")->AddComponent<Face>();
    l->id = "left";
    batch.Finish();
    // Added after Finish and outside an open batch, so the reader is injected during AddComponent
    // and can be checked on the next line.
    auto* r = scene.CreateGameObject("reader")->AddComponent<Reader>();
    EXPECT_EQ(r->left.get(), static_cast<IClockFace*>(l));
    // Nothing is bound under "right": the one face is known as "left", and an optional request
    // does not settle for a binding with another id.
    EXPECT_FALSE(r->right);
    EXPECT_FALSE(r->missing);
    EXPECT_EQ(r->settings, &settings) << "a scene falls back to the project container";
}

// A component that holds a part (a pool) and binds it: the part is no Object of its own.
class Holder : public Component, public IInstaller {
public:
    Settings part;
    void InstallBindings(DiContainer& c) override { c.BindOwned<Settings>(&part, *this, "part"); }
};

class PartReader : public Component {
public:
    Ref<Settings> part, program;
    void Inject(Injector& in) override {
        in.Require(part, "part");
        in.Require(program);
    }
};

// Handles to bound parts end with the component holding them; an instance the program binds
// before any scene lives as long as the program and never reads as empty.
TEST(ContainerTest, HandlesToOwnedPartsEndWithTheirOwner) {
    Engine engine;
    Settings settings;
    settings.value = 7;
    engine.ProjectContainer().Bind<Settings>(&settings);
    Scene& scene = engine.CreateScene("s");
    Engine::Construction batch(engine);
    auto* holder = scene.CreateGameObject("holder")->AddComponent<Holder>();
    auto* reader = scene.CreateGameObject("reader")->AddComponent<PartReader>();
    batch.Finish();
    ASSERT_EQ(reader->part.get(), &holder->part);
    const Ref<const Settings> widened = reader->part;
    EXPECT_EQ(widened.get(), &holder->part) << "a converted handle keeps tracking the owner";
    engine.Destroy(holder->gameObject());
    engine.Tick(0.01f);
    EXPECT_FALSE(reader->part) << "the part died with its owner";
    EXPECT_FALSE(widened);
    EXPECT_FALSE(scene.Container().TryResolveRef<Settings>("part"));
    ASSERT_TRUE(reader->program);
    EXPECT_EQ(reader->program->value, 7);
}

TEST(ContainerTest, ObjectContextsGiveSubtreesTheirOwnBindings) {
    Engine engine;
    Scene& scene = engine.CreateScene("s");
    Engine::Construction batch(engine);
    Face* faces[2];
    Reader* readers[2];
    // Both faces use the id "left". In one container the second would be a double binding, so the
    // loop passes only because each ObjectContext keeps its own bindings. Each reader is a child
    // of its root and therefore asks that root's context.
    for (int i = 0; i < 2; ++i) {
        auto* root = scene.CreateGameObject("ctx" + std::to_string(i));
        root->AddComponent<ObjectContext>();
        faces[i] = root->AddComponent<Face>();
        faces[i]->id = "left";
        readers[i] = scene.CreateGameObject("reader", root->transform())->AddComponent<Reader>();
    }
    batch.Finish();
    EXPECT_EQ(readers[0]->left.get(), static_cast<IClockFace*>(faces[0]));
    EXPECT_EQ(readers[1]->left.get(), static_cast<IClockFace*>(faces[1]));
    // Lookups go outward from a context, not inward: a scene-wide reader could not reach either
    // face.
    EXPECT_FALSE(scene.Container().TryResolve<IClockFace>("left")) << "the scene context does not see them";
}

TEST(ContainerTest, DoubleBindingIsAnErrorAndDeadBindingsResolveEmpty) {
    Engine engine;
    Scene& scene = engine.CreateScene("s");
    auto* a = scene.CreateGameObject("a")->AddComponent<Face>();  // an installer added live binds at once
    a->InstallBindings(scene.Container());                        // the same instance again is harmless
    // This second face has the same type and the same default id as the first, but is another
    // instance, so its binding is refused.
    EXPECT_THROW(scene.CreateGameObject("b")->AddComponent<Face>(), EngineError);
    engine.Destroy(a->gameObject());
    engine.Tick(0.01f);
    // The entry of the destroyed face yields null instead of a stale pointer. It also shows that
    // the refused face of "b" did not take the place.
    EXPECT_EQ(scene.Container().TryResolve<IClockFace>(), nullptr);
    // Resolve of what is not bound throws the runtime's own error type (not a sliced copy of it).
    EXPECT_THROW(scene.Container().Resolve<IClockFace>("nowhere"), EngineError);
    // A dead binding does not block its key, so a new face may take over the same type and id.
    auto* c = scene.CreateGameObject("c")->AddComponent<Face>();
    EXPECT_EQ(scene.Container().TryResolve<IClockFace>(), static_cast<IClockFace*>(c));
}

TEST(ContainerTest, InstantiatedCopiesAreInjectedFromTheirNewPlace) {
    // Instantiate can copy only components whose type is registered.
    ComponentRegistry::Register<Reader>("TestReader");
    Engine engine;
    Scene& scene = engine.CreateScene("s");
    Engine::Construction faces(engine);
    auto* face = scene.CreateGameObject("face")->AddComponent<Face>();
    face->id = "left";
    faces.Finish();
    auto* holder = scene.CreateGameObject("templates");
    // The holder is off, so the template below it is inactive in the hierarchy while its own
    // switch stays on.
    holder->SetActive(false);
    Engine::Construction batch(engine);
    scene.CreateGameObject("reader", holder->transform())->AddComponent<Reader>();
    batch.Finish();
    GameObject* copy = scene.Container().Instantiate(*holder->transform()->GetChild(0)->gameObject());
    auto* r = copy->GetComponent<Reader>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->left.get(), static_cast<IClockFace*>(face));
    EXPECT_TRUE(copy->activeInHierarchy())
        << "a copy made as a root is active although its template's holder is not";
}

// An object context falls back to where its object is now: kept across scenes, it no longer
// reaches (or dangles into) the container of the scene it left.
TEST(ContainerTest, AnObjectContextMovedToThePersistentSceneFallsBackToTheProjectContainer) {
    Engine engine;
    Scene& scene = engine.CreateScene("s");
    // These faces belong to no object, so their installers are not run and the test binds them by
    // hand. Both use the same id, which makes the pointer tell which container answered.
    Face sceneFace, projectFace;
    scene.Container().Bind<IClockFace>(&sceneFace, "left");
    engine.ProjectContainer().Bind<IClockFace>(&projectFace, "left");
    Engine::Construction batch(engine);
    auto* kept = scene.CreateGameObject("kept");
    auto* ctx = kept->AddComponent<ObjectContext>();
    auto* before = scene.CreateGameObject("reader", kept->transform())->AddComponent<Reader>();
    batch.Finish();
    // The object context has no "left" of its own, so the request went on to the scene it was in.
    EXPECT_EQ(before->left.get(), static_cast<IClockFace*>(&sceneFace));
    // This has to come before the unload: it takes the object and its children out of the scene
    // that is about to go.
    engine.DontDestroyOnLoad(*kept);
    engine.UnloadScene(scene);
    EXPECT_EQ(ctx->Container().TryResolve<IClockFace>("left"), static_cast<IClockFace*>(&projectFace));
    // A reader added now takes the same path as the direct lookup above: object context first,
    // then the project container.
    auto* after =
        engine.PersistentScene().CreateGameObject("reader", kept->transform())->AddComponent<Reader>();
    EXPECT_EQ(after->left.get(), static_cast<IClockFace*>(&projectFace));
}

// A pool or factory inside an object context copies its templates through that context's
// container: the copies are injected from it wherever they land (here as roots of the context's
// own scene, although another scene is active), unless they sit in a context of their own.
TEST(ContainerTest, CopiesMadeThroughAnObjectContextAreInjectedFromIt) {
    ComponentRegistry::Register<Reader>("TestReader");
    Engine engine;
    Scene& scene = engine.CreateScene("s");
    Scene& other = engine.CreateScene("other");
    Engine::Construction batch(engine);
    auto* ctxObject = scene.CreateGameObject("ctx");
    auto* ctx = ctxObject->AddComponent<ObjectContext>();
    auto* face = ctxObject->AddComponent<Face>();
    face->id = "left";
    auto* holder = scene.CreateGameObject("templates", ctxObject->transform());
    holder->SetActive(false);
    scene.CreateGameObject("reader", holder->transform())->AddComponent<Reader>();
    batch.Finish();
    // With another scene active, a root copy that landed in the active scene would be noticed
    // below.
    engine.SetActiveScene(other);
    const GameObject& original = *holder->transform()->GetChild(0)->gameObject();

    GameObject* root = ctx->Container().Instantiate(original);
    EXPECT_EQ(root->scene(), &scene);
    EXPECT_EQ(root->GetComponent<Reader>()->left.get(), static_cast<IClockFace*>(face));

    // The parent has no context of its own, so the copy is injected from the container that made
    // it, even in a different scene.
    auto* elsewhere = other.CreateGameObject("elsewhere");
    GameObject* placed = ctx->Container().Instantiate(original, elsewhere->transform());
    EXPECT_EQ(placed->GetComponent<Reader>()->left.get(), static_cast<IClockFace*>(face));

    Engine::Construction own(engine);
    auto* ownCtx = other.CreateGameObject("own");
    ownCtx->AddComponent<ObjectContext>();
    ownCtx->AddComponent<Face>()->id = "left";
    own.Finish();
    // Here the new parent carries a context with its own "left", and that one wins over the
    // container that makes the copy.
    GameObject* inOwn = ctx->Container().Instantiate(original, ownCtx->transform());
    EXPECT_EQ(inOwn->GetComponent<Reader>()->left.get(), ownCtx->GetComponent<IClockFace>());
}

}  // namespace
