/*
 * Checks how four small pooled kinds are handed out and given back, and that three configuration
 * types can be found by name. SmallScene puts a factory and a manager for each kind on one root
 * object and keeps the managers for the test. The first test takes the kinds in turn in one scene:
 * bursts and blots go back after simulated time has passed, bodies and blanks on a Del call.
 */
#include <gtest/gtest.h>

#include "engine/graphics/particle_system.h"
#include "foundation/kit/small_kinds.h"
#include "tests/foundation/kit/kit_fixture.h"

namespace sg::test {
namespace {

// The small kinds with pools of one each.
struct SmallScene : KitScene {
    SmallScene() {
        Build([&] {
            sg::GameObject* root = Object("Small", playState->gameObject());
            root->AddComponent<VibroManager>();
            // Generic over the factory type, since the four factories are separate classes that
            // share only the two members set here.
            auto pool = [&](auto* factory, sg::GameObject* t) {
                factory->sablon.Reset(t);
                factory->poolSize = 1;
            };
            sg::GameObject* boom = Template("Boom", root);
            boom->AddComponent<sg::ParticleSystem>();
            boom->AddComponent<FireBoom>();
            pool(root->AddComponent<FireBoomFactory>(), boom);
            booms = root->AddComponent<FireBoomManager>();
            sg::GameObject* blot = Template("Blot", root);
            blot->AddComponent<Kljksa>();
            pool(root->AddComponent<KljksaFactory>(), blot);
            blots = root->AddComponent<KljksaManager>();
            sg::GameObject* dead = Template("Dead", root);
            dead->AddComponent<sg::Rigidbody>()->useGravity = false;
            dead->AddComponent<Dead>();
            pool(root->AddComponent<DeadFactory>(), dead);
            deads = root->AddComponent<DeadManager>();
            sg::GameObject* e = Template("EEE", root);
            e->AddComponent<EEE>();
            pool(root->AddComponent<EEEFactory>(), e);
            eees = root->AddComponent<EEEManager>();
        });
        Frame();
    }
    // Set inside the Build callback; they point at components of the root and are not owned here.
    FireBoomManager* booms = nullptr;
    KljksaManager* blots = nullptr;
    DeadManager* deads = nullptr;
    EEEManager* eees = nullptr;
};

TEST(SmallKindsTest, BurstsAndBlotsGoBackByThemselvesBodiesAndBlanksWhenDeleted) {
    SmallScene k;
    k.booms->FireBoom({1, 2, 3});
    auto& boomPool = *k.booms->fireBoomFactory;
    ASSERT_EQ(boomPool.NumActive(), 1);
    sg::ParticleSystem* fire = nullptr;
    // The template was also created with the root as its parent, so having a FireBoom is not
    // enough to pick a child; a non-null pool marks the copy that is handed out.
    for (sg::Transform* t : k.booms->transform()->Children())
        if (auto* b = t->gameObject()->GetComponent<FireBoom>(); b && b->pool)
            fire = b->_particleSystem.get();
    ASSERT_NE(fire, nullptr);
    EXPECT_TRUE(fire->isPlaying()) << "its particles play while it is handed out";
    EXPECT_EQ(k.haptics.played.back(), sg::HapticTypes::SoftImpact);
    // The two runs bracket the 2 s limit: 1.9 s is just short of it, 1.9 + 0.14 = 2.04 s just
    // past.
    k.Run(1.9f);
    EXPECT_EQ(boomPool.NumActive(), 1);
    k.Run(0.14f);
    EXPECT_EQ(boomPool.NumActive(), 0) << "a burst goes back after 2 s";
    EXPECT_FALSE(fire->isPlaying());

    AbstractKljksa* blot = k.blots->Creat({0, 0, 1}, {2, 1, 2}, {1, 0, 0});
    EXPECT_EQ(blot->transform()->localScale(), Vector3(2, 1, 2));
    k.blots->Del(blot);
    EXPECT_NE(blot->pool, nullptr) << "the blot service's Del does nothing";
    // Counted from this blot's own Creat, not from the scene's start: 4.9 s is short of the limit,
    // 5.04 s past it.
    k.Run(4.9f);
    EXPECT_NE(blot->pool, nullptr) << "not yet";
    k.Run(0.14f);
    EXPECT_EQ(blot->pool, nullptr) << "a blot goes back after 5 s";

    AbstractDead* dead = k.deads->Creat({0, 1, 0}, {0, 0, 3});
    // The second argument has length 3, yet the speed is 20 along the same axis, so its length is
    // not used as the speed.
    EXPECT_EQ(static_cast<Dead*>(dead)->_rigidbody->velocity(), Vector3(0, 0, 20));
    EXPECT_TRUE(k.deads->ListDead.Contains(dead));
    k.deads->Del(dead);
    // A repeated Del must neither throw nor upset the pool's count, which is read only after both
    // calls.
    EXPECT_NO_THROW(k.deads->Del(dead));
    EXPECT_EQ(k.deads->deadFactory->NumActive(), 0);

    AbstractEEE* e = k.eees->Creat();
    k.eees->Del(e);
    EXPECT_NO_THROW(k.eees->Del(e));
    EXPECT_TRUE(k.eees->ListEEE.empty());
}

}  // namespace
}  // namespace sg::test

namespace sg::test {
namespace {

// The two empty configuration assets of the small kinds can be authored like the others.
TEST(SmallKindsTest, TheBlotAndBlankConfigurationAssetsAreKnownTypes) {
    // Must come before the lookups, which search the registry by name.
    Foundation::RegisterFoundationKitComponents();
    for (const char* name : {"KljksaConfig", "EEEConfig", "CubeConfig"})
        EXPECT_NE(sg::ComponentRegistry::Find(name), nullptr) << name;
}

}  // namespace
}  // namespace sg::test
