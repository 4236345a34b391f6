// The element catalogue: copies made at start, hand-out and take-back in stack order, a dry pool
// growing, a second take-back ignored, and the authoring errors.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/graphics/register_components.h"
#include "foundation/elements/element_kinds.h"
#include "foundation/elements/element_manager.h"
#include "foundation/elements/register_components.h"

namespace {

using namespace Foundation;
using Type = ConfigElement::TypeElement;

// An element that counts its hand-outs and take-backs.
class CountingElement : public AbstractElement {
public:
    int shown = 0, hidden = 0;
    void OnShow() override { ++shown; }
    void OnHide() override { ++hidden; }
};

// An engine with one scene and, after Make, a started ElementManager. The engine is declared
// before the scene reference because members are initialised in that order and the scene comes
// from the engine.
struct Catalogue {
    sg::Engine engine;
    sg::Scene& scene;
    ElementManager* manager = nullptr;

    // The pool is filled with copies of the templates, so their component types are registered
    // before Make builds anything.
    Catalogue() : scene(engine.CreateScene("level")) {
        sg::ComponentRegistry::Register<CountingElement>("CountingElement");
        RegisterFoundationElementsComponents();
        sg::RegisterGraphicsComponents();
    }
    // A catalogue whose templates are made by `build` under its object.
    template <class Build>
    void Make(Build build) {
        // The templates are built inside the same batch as the manager, so they are in place with
        // their type and count set when Finish starts the objects.
        sg::Engine::Construction batch(engine);
        sg::GameObject* root = scene.CreateGameObject("Elements");
        // The root stands away from the origin so that world and local positions differ. A copy
        // that took (1, 2, 3) as its local position would end up at (1, 12, 3) and fail the
        // position check.
        root->transform()->SetPosition({0, 10, 0});
        manager = root->AddComponent<ElementManager>();
        build(root->transform());
        batch.Finish();
    }
    // The position and the quarter turn are deliberately not the defaults, so a test can tell
    // which of the two a copy takes over.
    CountingElement* Template(sg::Transform* parent, const char* name, Type type, int count) {
        sg::GameObject* go = scene.CreateGameObject(name, parent);
        go->transform()->SetPosition({1, 2, 3});
        go->transform()->SetEulerAngles({0, 90, 0});
        auto* e = go->AddComponent<CountingElement>();
        e->typeElement = type;
        e->count = count;
        return e;
    }
    // Uses at(), so asking for a type that has no pool throws instead of quietly adding an empty
    // one.
    std::size_t FreeCount(Type type) { return manager->Dictionary_Element.at(type).size(); }
};

TEST(ElementManager, MakesCountCopiesUnderItselfSwitchedOffAndInjected) {
    Catalogue c;
    CountingElement* tmpl = nullptr;
    c.Make([&](sg::Transform* root) { tmpl = c.Template(root, "Web", Type::StandartWeb, 3); });

    EXPECT_FALSE(tmpl->gameObject()->activeSelf()) << "the template is never handed out";
    EXPECT_EQ(c.manager->Dictionary_Base.at(Type::StandartWeb).get(), tmpl);
    ASSERT_EQ(c.FreeCount(Type::StandartWeb), 3u);
    for (const auto& ref : c.manager->Dictionary_Element.at(Type::StandartWeb)) {
        AbstractElement* e = ref.get();
        ASSERT_NE(e, tmpl);
        EXPECT_FALSE(e->gameObject()->activeSelf());
        EXPECT_EQ(e->transform()->parent(), c.manager->transform());
        EXPECT_EQ(e->elementManager.get(), static_cast<IElementManager*>(c.manager));
        // A copy keeps the template's world position but not its rotation: the template is turned
        // 90 degrees about y, the copy has none.
        EXPECT_LT(sg::Vector3::Distance(e->transform()->position(), {1, 2, 3}), 1e-4f);
        EXPECT_LT(sg::Quaternion::Angle(e->transform()->rotation(), sg::Quaternion::identity()), 1e-3f);
        EXPECT_TRUE(e->IsFree());
    }
}

// Two copies serve three requests, so the third must be made on the spot. It then has to behave
// like the others: shown once, parented to the manager and returned to the same pool.
TEST(ElementManager, HandsOutTheLastReturnedAndGrowsWhenDry) {
    Catalogue c;
    c.Make([&](sg::Transform* root) { c.Template(root, "Fly", Type::Fly, 2); });

    auto* a = static_cast<CountingElement*>(c.manager->Get_element(Type::Fly, {5, 0, 0}));
    auto* b = static_cast<CountingElement*>(c.manager->Get_element(Type::Fly, {6, 0, 0}));
    auto* extra = static_cast<CountingElement*>(c.manager->Get_element(Type::Fly, {7, 0, 0}));
    EXPECT_EQ(std::set<AbstractElement*>({a, b, extra}).size(), 3u) << "a dry pool makes one more copy";
    for (CountingElement* e : {a, b, extra}) {
        EXPECT_TRUE(e->gameObject()->activeSelf());
        EXPECT_EQ(e->shown, 1);
        EXPECT_EQ(e->transform()->parent(), c.manager->transform());
    }
    EXPECT_LT(sg::Vector3::Distance(extra->transform()->position(), {7, 0, 0}), 1e-4f);

    // A holder may have moved it elsewhere; the take-back brings it home.
    sg::GameObject* holder = c.scene.CreateGameObject("holder");
    b->transform()->SetParent(holder->transform());
    // The order of return matters for the next hand-out: extra goes back last, so it lies on top
    // of the stack. All three are kept, which leaves the pool one larger than the template's count
    // of 2.
    for (CountingElement* e : {a, b, extra}) e->DoHide();
    EXPECT_EQ(c.FreeCount(Type::Fly), 3u);
    EXPECT_EQ(b->transform()->parent(), c.manager->transform());
    EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_EQ(b->hidden, 1);

    // Last returned, first reused, at the new position, shown again.
    AbstractElement* again = c.manager->Get_element(Type::Fly, {0, -4, 0});
    EXPECT_EQ(again, extra);
    EXPECT_EQ(extra->shown, 2);
    EXPECT_LT(sg::Vector3::Distance(extra->transform()->position(), {0, -4, 0}), 1e-4f);
}

TEST(ElementManager, ASecondReturnIsIgnoredWithAWarning) {
    Catalogue c;
    c.Make([&](sg::Transform* root) { c.Template(root, "Web", Type::StandartWeb, 1); });
    auto* web = static_cast<CountingElement*>(c.manager->Get_element(Type::StandartWeb, {}));
    web->DoHide();
    // The capture begins after the first, valid return, so the warning found can only come from
    // the second one.
    sg::LogCapture log;
    web->DoHide();
    EXPECT_TRUE(log.Contains(sg::LogLevel::Warning, "already free"));
    EXPECT_EQ(web->hidden, 1);
    EXPECT_EQ(c.FreeCount(Type::StandartWeb), 1u);
    // Two hand-outs now give two different elements, not the same one twice.
    AbstractElement* first = c.manager->Get_element(Type::StandartWeb, {});
    // Only one copy is free, so this call has to make a new one. Had the second return put web
    // into the pool twice, both calls would hand out web.
    AbstractElement* second = c.manager->Get_element(Type::StandartWeb, {});
    EXPECT_NE(first, second);
}

// Two authoring errors with different outcomes: a template that is switched off is skipped and
// fails only when its type is requested, while two templates of one type already fail during Make.
TEST(ElementManager, TemplateErrors) {
    {
        Catalogue c;
        c.Make([&](sg::Transform* root) {
            // Switched off before Finish, so the manager meets it inactive when it starts.
            c.Template(root, "Enemy", Type::Enemy, 1)->gameObject()->SetActive(false);
        });
        EXPECT_EQ(c.manager->Dictionary_Base.count(Type::Enemy), 0u)
            << "a template switched off is not found";
        EXPECT_THROW(c.manager->Get_element(Type::Enemy, {}), std::out_of_range);
    }
    {
        Catalogue c;
        // The whole of Make is wrapped because it includes Finish, where the objects start, and
        // not just the creation of the templates.
        EXPECT_THROW(c.Make([&](sg::Transform* root) {
            c.Template(root, "Web A", Type::StandartWeb, 1);
            c.Template(root, "Web B", Type::StandartWeb, 1);
        }),
                     std::runtime_error);
    }
}

// With a count of 1, both rounds get the same copy, so the second round proves that the effect
// plays again after it has been stopped by a return.
TEST(ElementPartic8, PlaysOnEveryHandOutAndStopsOnEveryReturn) {
    Catalogue c;
    c.Make([&](sg::Transform* root) {
        sg::GameObject* go = c.scene.CreateGameObject("Burst", root);
        auto* e = go->AddComponent<ElementPartic8>();
        e->typeElement = Type::Fly;
        e->count = 1;
        // The particle system sits on a child, and the test never assigns myParticleSystem, so the
        // element has to find it below itself.
        c.scene.CreateGameObject("fx", go->transform())->AddComponent<sg::ParticleSystem>();
    });
    for (int round = 0; round < 2; ++round) {
        auto* e = static_cast<ElementPartic8*>(c.manager->Get_element(Type::Fly, {}));
        ASSERT_TRUE(e->myParticleSystem);
        EXPECT_TRUE(e->myParticleSystem->isPlaying());
        e->DoHide();
        EXPECT_FALSE(e->myParticleSystem->isPlaying());
    }
}

}  // namespace
