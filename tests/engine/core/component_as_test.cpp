// Finding a component by type keeps, per component type, whether it is also the type asked for:
// the answers must be dynamic_cast's, pointer and all, however often and in whatever order the
// types are asked.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"

namespace sg::test {
namespace {

class IFirst {
public:
    virtual ~IFirst() = default;
    int first = 1;
};
class ISecond {
public:
    virtual ~ISecond() = default;
    int second = 2;
};
class Base : public Component {};
// Two interfaces beside the component: the second sits at an offset inside the object.
class Both : public Base, public IFirst, public ISecond {};
class Plain : public Component {};

// Types the engine never hears of by name: added as a Component, so that their entries are the
// one shared by every unseen type.
class UnseenA : public Component {};
class UnseenB : public Component {};

template <class T>
void ExpectAsDynamicCast(const GameObject& g, const char* what) {
    SCOPED_TRACE(what);
    T* expected = nullptr;
    for (const auto& c : g.Components())
        if (!expected) expected = dynamic_cast<T*>(c.get());
    // Asked twice: the first answer is worked out, the second looked up.
    EXPECT_EQ(g.GetComponent<T>(), expected);
    EXPECT_EQ(g.GetComponent<T>(), expected);
}

TEST(ComponentAs, GivesWhatDynamicCastGivesForClassesAndInterfaces) {
    Engine engine;
    Scene& scene = engine.CreateScene("main");
    GameObject* both = scene.CreateGameObject("both");
    both->AddComponent<Both>();
    GameObject* plain = scene.CreateGameObject("plain");
    plain->AddComponent<Plain>();

    for (int round = 0; round < 2; ++round) {
        for (const GameObject* g : {both, plain}) {
            ExpectAsDynamicCast<Both>(*g, "the class itself");
            ExpectAsDynamicCast<Base>(*g, "its base");
            ExpectAsDynamicCast<IFirst>(*g, "the first interface");
            ExpectAsDynamicCast<ISecond>(*g, "the second interface, at an offset");
            ExpectAsDynamicCast<const ISecond>(*g, "the same, const");
            ExpectAsDynamicCast<Plain>(*g, "another class");
            ExpectAsDynamicCast<Transform>(*g, "the transform");
        }
    }
    auto* second = both->GetComponent<ISecond>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->second, 2);
}

TEST(ComponentAs, TypesTheEngineNeverSawAreEachAskedForThemselves) {
    Engine engine;
    Scene& scene = engine.CreateScene("main");
    GameObject* a = scene.CreateGameObject("a");
    a->AddComponent(std::unique_ptr<Component>(std::make_unique<UnseenA>()));
    GameObject* b = scene.CreateGameObject("b");
    b->AddComponent(std::unique_ptr<Component>(std::make_unique<UnseenB>()));

    ASSERT_NE(a->GetComponent<UnseenA>(), nullptr);
    EXPECT_EQ(b->GetComponent<UnseenA>(), nullptr);
    EXPECT_EQ(a->GetComponent<UnseenB>(), nullptr);
    EXPECT_NE(b->GetComponent<UnseenB>(), nullptr);
}

}  // namespace
}  // namespace sg::test
