// The looks of the spider's actions on the shipped templates: a web laid shimmers (its strand
// flares wider and brighter, then settles to exactly its authored width and colour); a catch
// squashes the spider's body and springs it back, and throws sparks; a touch that takes nothing
// shows nothing.
#include <gtest/gtest.h>

#include "engine/graphics/material.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/particle_system.h"
#include "game/spider/catch_squash.h"
#include "game/spider/web_shimmer.h"
#include "spider_fixture.h"

namespace sg::test {
namespace {

TEST(ActionLooks, ALaidWebShimmersAndSettlesToItsAuthoredLook) {
    SpiderLevel l({3, true, nullptr});
    l.Step();
    // The strand as the template authors it.
    sg::Transform* authored = l.templates->Get("standart_web")->transform()->Find("Strand");
    ASSERT_NE(authored, nullptr);
    const sg::Vector3 width = authored->localScale();
    const sg::Color colour = authored->gameObject()->GetComponent<sg::MeshRenderer>()->sharedMaterial()->color();

    auto* element = l.webs->CreateWeb(ConfigElement::TypeElement::StandartWeb, {0, 0, 0});
    sg::Transform* strand = element->transform()->Find("Strand");
    ASSERT_NE(strand, nullptr);
    auto* shimmer = element->gameObject()->GetComponent<WebShimmer>();
    ASSERT_NE(shimmer, nullptr);
    auto material = strand->gameObject()->GetComponent<sg::MeshRenderer>()->material();
    l.Step();
    EXPECT_TRUE(shimmer->Shimmering());
    EXPECT_GT(strand->localScale().x, 2 * width.x) << "flared across";
    EXPECT_EQ(strand->localScale().z, width.z) << "the length is the web's";
    EXPECT_GT(material->color().a, colour.a) << "brighter";
    l.Step(60);
    EXPECT_FALSE(shimmer->Shimmering());
    EXPECT_EQ(strand->localScale(), width);
    EXPECT_FLOAT_EQ(material->color().a, colour.a);
    EXPECT_FLOAT_EQ(material->color().b, colour.b);

    // Laid again from the pool, it shimmers again.
    l.webs->DestroyWeb(element);
    auto* again = l.webs->CreateWeb(ConfigElement::TypeElement::StandartWeb, {0, 0, 0});
    l.Step();
    EXPECT_TRUE(again->gameObject()->GetComponent<WebShimmer>()->Shimmering());
}

TEST(ActionLooks, ACatchSquashesTheSpiderSpringsItBackAndSparkles) {
    SpiderLevel l({3, true, nullptr});
    l.flightPath->points = {{-20, 10, 0}, {20, 10, 0}};
    l.Step();
    l.gameManager->GameBegin();
    sg::Transform* look = l.man->transform()->Find("Look");
    ASSERT_NE(look, nullptr);
    auto* squash = look->gameObject()->GetComponent<CatchSquash>();
    ASSERT_NE(squash, nullptr);
    ASSERT_NE(squash->sparkle.get(), nullptr);
    const sg::Vector3 rest = look->localScale();

    l.spawner->Spawn(ConfigElement::TypeElement::Enemy);
    l.spider->plVictimHolder->HoldVictim(
        l.spawner->SpawnedFlyingObjects().back()->gameObject()->GetComponent<FlyingObject>());
    l.Step();
    EXPECT_FALSE(squash->Squashing()) << "an enemy is not taken";
    EXPECT_EQ(squash->sparkle->particleCount(), 0);

    l.spawner->Spawn(ConfigElement::TypeElement::Fly);
    l.spider->plVictimHolder->HoldVictim(
        l.spawner->SpawnedFlyingObjects().back()->gameObject()->GetComponent<FlyingObject>());
    l.Step();
    EXPECT_TRUE(squash->Squashing());
    EXPECT_GT(look->localScale().x, rest.x * 1.15f) << "wide across";
    EXPECT_LT(look->localScale().y, rest.y * 0.85f) << "flat";
    EXPECT_EQ(squash->sparkle->particleCount(), 16);
    l.Step(30);
    EXPECT_FALSE(squash->Squashing());
    EXPECT_EQ(look->localScale(), rest);
}

}  // namespace
}  // namespace sg::test
