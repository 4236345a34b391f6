/*
 * Exercises the drawing components without checking drawn output: meshes and materials, particles,
 * clips, animator parameters, colour tweens, and the loading of such components from scene data.
 * Time moves only through engine.Tick and engine.Run, so counts and positions can be worked out
 * from the step length. Meshes and materials are shared assets until a component is asked for its
 * own copy, and several tests compare pointers to tell the two apart.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/content/scene_file.h"
#include "engine/content/template_store.h"
#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/graphics/animator.h"
#include "engine/graphics/assets.h"
#include "engine/graphics/clip_player.h"
#include "engine/graphics/graphics_tweens.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/primitives.h"
#include "engine/graphics/register_components.h"

using namespace sg;

namespace {

class GraphicsComponents : public ::testing::Test {
protected:
    // Registration is what lets Instantiate copy these components and scene data name them by
    // type. It runs again for each test, so repeating it has to be harmless.
    GraphicsComponents() : scene(engine.CreateScene("test")) { RegisterGraphicsComponents(); }
    Engine engine;
    Scene& scene;
};

}  // namespace

TEST_F(GraphicsComponents, AnObjectEditsItsOwnMeshCopyAndCopiesShareTheAsset) {
    GameObject* a = scene.CreateGameObject("A");
    auto* filter = a->AddComponent<MeshFilter>();
    filter->SetSharedMesh(Primitives::Cube());
    // Asking for mesh() rather than sharedMesh() gives the filter a private copy, which from then
    // on is also what sharedMesh() returns.
    const auto& own = filter->mesh();
    ASSERT_NE(own, Primitives::Cube());
    EXPECT_EQ(own->vertexCount(), Primitives::Cube()->vertexCount());
    // Emptying the copy must not reach the asset, which still has its 24 vertices, four for each
    // of the six faces.
    own->SetVertices({});
    EXPECT_EQ(Primitives::Cube()->vertexCount(), 24);
    EXPECT_EQ(filter->sharedMesh(), own);

    GameObject* b = scene.CreateGameObject("B");
    auto* other = b->AddComponent<MeshFilter>();
    other->SetSharedMesh(Primitives::Sphere());
    GameObject* copy = engine.Instantiate(*b);
    EXPECT_EQ(copy->GetComponent<MeshFilter>()->sharedMesh(), Primitives::Sphere());
    // Copying an object does not copy its mesh again: the copy of A points to the same edited mesh
    // as A.
    GameObject* copyOfA = engine.Instantiate(*a);
    EXPECT_EQ(copyOfA->GetComponent<MeshFilter>()->sharedMesh(), own);
}

TEST_F(GraphicsComponents, RenderersHandOutTheirOwnMaterialCopies) {
    GameObject* a = scene.CreateGameObject("A");
    auto* r = a->AddComponent<MeshRenderer>();
    auto red = AssetLibrary::FindMaterial("color:#FF0000");
    r->SetSharedMaterials({red, AssetLibrary::FindMaterial("color:#0000FF")});
    // The first call replaces the asset in slot 0 with a copy, so recolouring it leaves the
    // library's red as it was for everyone else.
    auto mine = r->material();
    ASSERT_NE(mine, red);
    mine->SetColor("_Color", Color::green());
    EXPECT_EQ(red->color(), Color::red());
    EXPECT_EQ(r->sharedMaterials()[0], mine);
    EXPECT_EQ(r->materials().size(), 2u);
    EXPECT_EQ(r->materials()[1]->color(), Color::blue());
    // Asking again gives the same copies.
    EXPECT_EQ(r->material(), mine);

    mine->SetFloat("_Glossiness", 0.5f);
    EXPECT_FLOAT_EQ(mine->GetFloat("_Glossiness"), 0.5f);
    // A colour that was never set reads as black. The check below comes after this read, so it
    // also shows that reading does not create the property.
    EXPECT_EQ(mine->GetColor("_Tint"), Color::black());
    EXPECT_FALSE(mine->HasProperty("_Tint"));
}

TEST_F(GraphicsComponents, ParticlesEmitAgeAndRunOutDeterministically) {
    // Both systems get identical settings and the same seed, which is what allows their particles
    // to be compared one by one.
    auto make = [&](const char* name) {
        auto* ps = scene.CreateGameObject(name)->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->looping = false;
        ps->duration = 1.0f;
        ps->rateOverTime = 30;
        ps->burstCount = 5;
        ps->startLifetime = 0.45f;
        ps->startSpeed = 2;
        ps->randomSeed = 7;
        ps->Stop(true, true);  // it played when it was added
        return ps;
    };
    ParticleSystem* ps = make("A");
    ParticleSystem* twin = make("B");
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    twin->Play();
    EXPECT_TRUE(ps->isPlaying());
    // 5 from the burst and 30 * 0.1 = 3 from the rate make 8.
    engine.Tick(0.1f);
    // The burst plus three from the rate.
    EXPECT_EQ(ps->particleCount(), 8);
    // Four more frames add 3 each, 8 + 12 = 20. The oldest particles are about 0.4 s old, still
    // under the lifetime of 0.45 s.
    engine.Run(4, 0.1f);
    EXPECT_EQ(ps->particleCount(), 20);
    // This frame adds 3 and loses the 8 of the first frame: 20 + 3 - 8 = 15.
    engine.Tick(0.1f);
    // The first frame's particles are older than their lifetime now.
    EXPECT_EQ(ps->particleCount(), 15);
    // An assertion, not an expectation, because the loop below indexes both lists by one count.
    ASSERT_EQ(ps->particleCount(), twin->particleCount());
    for (int i = 0; i < ps->particleCount(); ++i)
        EXPECT_EQ(ps->particles()[static_cast<std::size_t>(i)].position,
                  twin->particles()[static_cast<std::size_t>(i)].position);
    // Speed 2 for at most 0.45 s: nothing flies further than 1 unit.
    for (const auto& p : ps->particles()) EXPECT_LE(p.position.magnitude(), 1.0f + 1e-4f);
    // 0.6 s have passed, so this run ends at 1.2 s, beyond the duration of 1 s. Another 0.6 s then
    // outlasts every particle still in flight.
    engine.Run(6, 0.1f);  // past the duration: emission ended
    EXPECT_FALSE(ps->isEmitting());
    engine.Run(6, 0.1f);  // and every particle has died
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(GraphicsComponents, StoppingLetsParticlesRunOutAndPlayReachesChildren) {
    GameObject* root = scene.CreateGameObject("Fireworks");
    auto* ps = root->AddComponent<ParticleSystem>();
    ps->Stop();
    ps->maxParticles = 4;
    ps->rateOverTime = 100;
    // This object has no particle system of its own, so Play has to look past it to reach the
    // spark below.
    GameObject* mid = scene.CreateGameObject("Mid", root->transform());
    auto* child = scene.CreateGameObject("Spark", mid->transform())->AddComponent<ParticleSystem>();
    child->Stop();
    ps->Play();
    EXPECT_TRUE(child->isPlaying());
    // The rate asks for 100 * 0.1 = 10 particles, more than the limit of 4.
    engine.Tick(0.1f);
    EXPECT_EQ(ps->particleCount(), 4);  // capped
    // A plain Stop ends emission here and in the children but keeps the particles already out,
    // which is why the system still counts as alive. Clear is what removes them.
    ps->Stop();
    EXPECT_FALSE(child->isPlaying());
    EXPECT_EQ(ps->particleCount(), 4);
    EXPECT_TRUE(ps->IsAlive());
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_EQ(child->particleCount(), 0);
}

namespace {
struct EndCounter {
    int ends = 0;
    void OnEnd() { ++ends; }
};
}  // namespace

TEST_F(GraphicsComponents, AClipReportsItsEndOnceAtItsSpeed) {
    auto* player = scene.CreateGameObject("Hand")->AddComponent<ClipPlayer>();
    // The two lists go together by index: clipLengths[i] is the length of clips[i] in seconds.
    player->clips = {"TapHand"};
    player->clipLengths = {1.0f};
    EXPECT_TRUE(player->isInitialized());
    EndCounter counter;
    // The speed and the handler are set on the state that Play returns, before the first tick, so
    // they hold for the whole run of the clip.
    ClipState& state = player->Play("TapHand");
    state.speed = 2;
    state.onEnd.Add<&EndCounter::OnEnd>(&counter);
    // At speed 2 the clip of 1 s lasts 0.5 s, or 30 frames. After 29 of them it is at 29/30, and
    // the two frames that follow carry it past the end.
    engine.Run(29, 1 / 60.f);
    EXPECT_TRUE(state.isPlaying());
    EXPECT_NEAR(state.normalizedTime(), 29 / 30.0f, 1e-3f);
    engine.Run(2, 1 / 60.f);
    EXPECT_EQ(counter.ends, 1);
    EXPECT_FALSE(player->isPlaying());
    // More frames after the end must not raise the event again.
    engine.Run(30, 1 / 60.f);
    EXPECT_EQ(counter.ends, 1);

    // A new play drops the old handlers; stopping ends without the handler.
    player->Play("TapHand");
    // 90 frames are 1.5 s, longer than the clip at normal speed, so it has ended, yet the count
    // stays at 1 because the handler belonged to the earlier play.
    engine.Run(90, 1 / 60.f);
    EXPECT_EQ(counter.ends, 1);
    player->Play("TapHand").onEnd.Add<&EndCounter::OnEnd>(&counter);
    player->Stop();
    engine.Run(90, 1 / 60.f);
    EXPECT_EQ(counter.ends, 1);
    EXPECT_THROW(player->Play("Wave"), EngineError);
}

TEST_F(GraphicsComponents, AnimatorStoresParametersByName) {
    auto* animator = scene.CreateGameObject("Spider")->AddComponent<Animator>();
    // Parameters need no declaration: one that was never set reads as false or zero.
    EXPECT_FALSE(animator->GetBool("isMoving"));
    EXPECT_EQ(animator->GetFloat("Speed"), 0.0f);
    animator->SetBool("isMoving", true);
    animator->SetFloat("Speed", 2.5f);
    animator->SetInteger("Walk", 3);
    animator->SetTrigger("isJump");
    animator->SetTrigger("isJump");
    EXPECT_TRUE(animator->GetBool("isMoving"));
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 2.5f);
    EXPECT_EQ(animator->GetInteger("Walk"), 3);
    // The count records how often the trigger was set, while the pending state is a single flag:
    // one ConsumeTrigger clears it although it was set twice.
    EXPECT_EQ(animator->TriggerCount("isJump"), 2);
    EXPECT_TRUE(animator->ConsumeTrigger("isJump"));
    EXPECT_FALSE(animator->GetTrigger("isJump"));
    animator->SetTrigger("toBegin");
    animator->ResetTrigger("toBegin");
    EXPECT_FALSE(animator->GetTrigger("toBegin"));
}

TEST_F(GraphicsComponents, MaterialColourTweensStopWithTheirOwner) {
    auto* r = scene.CreateGameObject("Bullet")->AddComponent<MeshRenderer>();
    r->SetSharedMaterials(
        {AssetLibrary::FindMaterial("color:#000000"), AssetLibrary::FindMaterial("color:#000000")});
    // Both slots begin with the same black asset, but materials() gives each slot its own copy, so
    // the two tweens do not disturb each other.
    auto tinted = r->materials()[0], faded = r->materials()[1];
    Tweens::MaterialColor(r, tinted.get(), Color::white(), 1.0f).SetEase(Ease::Linear);
    Tweens::MaterialFade(r, faded.get(), 0.0f, 2.0f).SetEase(Ease::Linear);
    engine.Run(30, 1 / 60.f);
    // Half a second is half of the first tween, 0 to 0.5, and a quarter of the second, 1 to 0.75.
    // The fade touches alpha alone, so red stays 0.
    EXPECT_NEAR(tinted->color().r, 0.5f, 0.02f);
    EXPECT_NEAR(faded->color().a, 0.75f, 0.02f);
    EXPECT_EQ(faded->color().r, 0.0f);
    engine.Destroy(r->gameObject());
    engine.Run(60, 1 / 60.f);  // the owner is gone: the tweens stopped without touching the material
    // Had the fade gone on for this further second, alpha would be near 0.25.
    EXPECT_NEAR(faded->color().a, 0.75f, 0.02f);
}

TEST_F(GraphicsComponents, ValuesTheComponentsCannotRunWithAreRefusedInFiles) {
    // Values that a frame would spend forever on (a cycle too short to end, billions of particles
    // reserved at creation) are refused with the field's place; the scene is not made.
    struct Case {
        // The JSON given as the component's fields, and the name that must end the pointer of the
        // reported problem.
        const char* fields;
        const char* field;
    } cases[] = {
        {R"({"maxParticles": 2000000000})", "maxParticles"}, {R"({"duration": 1e-9})", "duration"},
        {R"({"rateOverTime": 1e30})", "rateOverTime"},       {R"({"burstCount": 2000000000})", "burstCount"},
        {R"({"simulationSpeed": 1e30})", "simulationSpeed"}, {R"({"duration": -1})", "duration"},
    };
    // and a clip table whose clips have no lengths (Play of such a clip would throw)
    {
        // Two clips but only one length, so the table is incomplete and the problem is placed at
        // clipLengths.
        auto doc =
            nlohmann::json::parse(R"({"objects": [{"name": "Hand", "components": [{"type": "ClipPlayer",
            "fields": {"clips": ["tap", "swipe"], "clipLengths": [0.5]}}]}]})");
        TemplateStore clips(engine, "no-content", ProjectSettings{});
        try {
            LoadSceneJson(clips, doc, "scenes/Hand.json", "Hand");
            ADD_FAILURE() << "the clip table was loaded";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.problems().at(0).pointer, "/objects/0/components/0/fields/clipLengths") << e.what();
        }
    }
    TemplateStore store(engine, "no-content", ProjectSettings{});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        auto doc = nlohmann::json::parse(
            R"({"objects": [{"name": "Sparks", "components": [{"type": "ParticleSystem"}]}]})");
        // The same minimal scene is used for each case and only the fields change, so the refused
        // value is the only thing that can be reported.
        doc["objects"][0]["components"][0]["fields"] = nlohmann::json::parse(c.fields);
        try {
            LoadSceneJson(store, doc, "scenes/Sparks.json", "Sparks");
            ADD_FAILURE() << "was loaded";
        } catch (const ContentError& e) {
            // Exactly one problem is expected, and the test stops here otherwise, since the next
            // line reads the first entry.
            ASSERT_EQ(e.problems().size(), 1u) << e.what();
            EXPECT_EQ(e.problems()[0].pointer, std::string("/objects/0/components/0/fields/") + c.field)
                << e.what();
        }
    }
    // continuous emission (no cycles) and the defaults are fine
    auto doc = nlohmann::json::parse(
        R"({"objects": [{"name": "Sparks", "components": [{"type": "ParticleSystem", "fields": {"duration": 0}}]}]})");
    // A duration of 0 is accepted as emission without cycles, unlike the tiny and the negative
    // values above. The same store and scene name are used again, so the refused loads must have
    // left nothing in the way.
    Scene& loaded = LoadSceneJson(store, doc, "scenes/Sparks.json", "Sparks");
    engine.Run(3);
    EXPECT_TRUE(loaded.Find("Sparks")->GetComponent<ParticleSystem>()->isPlaying());
}
