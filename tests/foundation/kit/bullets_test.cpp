/*
 * Checks how projectiles fly, hit and go back to their pool, using the real factories and managers
 * in a small scene built for each case. A scene makes a template, a factory with a pool and a
 * manager, then runs one frame before any shot. A test shoots through the manager, takes the
 * newest entry of the active set, and either reports a hit by hand or lets simulated time pass.
 * Results are read from the recorded haptics, from the projectile's flags and rigid body, and from
 * its pool pointer, which is null once the projectile has been handed back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/graphics/assets.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "foundation/kit/bullets.h"
#include "foundation/kit/small_kinds.h"
#include "tests/foundation/kit/kit_fixture.h"

namespace sg::test {
namespace {

// A target that notes every hit it is told of.
class NotingTarget : public sg::Component, public ITargetBullet {
public:
    // Tests set this after the component is built and before the hit is reported, because the hit
    // is judged by what GetWhereTargetBullet returns at that moment.
    WhereTargetBullet kind = WhereTargetBullet::wall;
    int goals = 0;
    WhereTargetBullet GetWhereTargetBullet() override { return kind; }
    void BulletGoal(sg::Vector3, AbstractBullet*) override { ++goals; }
};

// Fire bursts with haptics, and a projectile service whose pool holds copies of a `T` with a
// rigid body, a sphere collider and a renderer (the arrow with its fire point and mesh child).
template <class T>
struct BulletScene : KitScene {
    BulletScene() {
        // This runs again for every scene a test builds, so registering the same type under the
        // same name many times in one run has to be accepted.
        sg::ComponentRegistry::Register<NotingTarget>("KitTestNotingTarget");
        Build([&] {
            sg::GameObject* services = Object("KitServices");
            // A fire burst is observed through the SoftImpact it leaves in the recorded haptics,
            // so the vibration service has to stand in the scene beside the burst factory and
            // manager.
            services->AddComponent<VibroManager>();
            sg::GameObject* boom = Template("BoomTemplate");
            boom->AddComponent<FireBoom>();
            services->AddComponent<FireBoomFactory>()->sablon.Reset(boom);
            booms = services->AddComponent<FireBoomManager>();

            sg::GameObject* b = Template("BulletTemplate", playState->gameObject());
            b->AddComponent<sg::Rigidbody>();
            b->AddComponent<sg::SphereCollider>()->radius = 0.1f;
            // Plain red differs from the white that a fade ends in, so the fade test can tell a
            // finished fade from a restored colour.
            b->AddComponent<sg::MeshRenderer>()->SetSharedMaterial(
                sg::AssetLibrary::FindMaterial("color:#FF0000"));
            T* kind = b->AddComponent<T>();
            // This must be `if constexpr`: with a plain `if`, the arrow's members would have to
            // exist in every T the scene is built with.
            if constexpr (std::is_same_v<T, Bullet_strela>) {
                kind->pointFire.Reset(Object("Point", b)->transform());
                kind->pointFire->SetLocalPosition({0, 0, 0.5f});
                kind->_mesh.Reset(Object("Mesh", b)->transform());
                kind->_renderer.Reset(b->GetComponent<sg::MeshRenderer>());
            }
            sg::GameObject* root = Object("Bullets", playState->gameObject());
            factory = root->AddComponent<BulletFactory>();
            factory->sablon.Reset(b);
            // Two copies are enough because the tests on this scene keep one projectile in play at
            // a time; the test that shoots six deletes each one before the next shot.
            factory->poolSize = 2;
            manager = root->AddComponent<BulletManager>();
        });
        Frame();
    }
    // A bullet shot from far away at a point it does not reach in the test.
    T* Shoot() {
        // The path is 100 units long, so at the 10 units per second seen in the flight tests a
        // projectile needs about 10 s, far longer than any test using this helper runs. A null
        // launcher leaves it without a parent to follow.
        manager->Shot({0, 0, -50}, {0, 0, 50}, nullptr);
        // The newest shot is the last entry of the active set. The cast holds because the
        // factory's template carries exactly one projectile component, a T.
        return static_cast<T*>(manager->ListActivBullet.end()[-1]);
    }
    NotingTarget* Target(WhereTargetBullet kind) {
        NotingTarget* t = nullptr;
        // The component is created inside Build and given its kind afterwards, so it briefly has
        // the default kind `wall`. That does no harm as nothing hits it before this returns.
        Build([&] { t = Object("Target")->AddComponent<NotingTarget>(); });
        t->kind = kind;
        return t;
    }
    int Booms() const {
        return haptics.played.empty() ? 0 : static_cast<int>(haptics.played.size()) - selections;
    }
    // A projectile holds a pointer to its pool while it is handed out and loses it on disposal.
    // The object itself lives on, which is why tests may still read it afterwards.
    bool Pooled(AbstractBullet* b) const { return b->pool == nullptr; }
    int selections = 0;
    FireBoomManager* booms = nullptr;
    BulletFactory* factory = nullptr;
    BulletManager* manager = nullptr;
};

// Each comparison adds 0 or 1, so this counts bursts only. The Selection haptic that the vibration
// service plays half a second after its start is left out, which matters to tests that run longer
// than that.
int SoftImpacts(const sg::RecordingHaptics& h) {
    int n = 0;
    for (auto t : h.played) n += t == sg::HapticTypes::SoftImpact;
    return n;
}

// What a hit may do. Explodes and Deleted both take the projectile out of play, with and without a
// burst; Fades, Sticks and StuckExplodes leave it in the active set; Ignores changes nothing and
// does not tell the target.
enum class Outcome { Explodes, Fades, Deleted, Sticks, StuckExplodes, Ignores };

// Builds a fresh scene, shoots one T, reports one hit on an object of the given kind and compares
// the traces with `expected`. Without a target the struck object is a bare one, so `kind` then
// serves just the failure message.
template <class T>
void ExpectOutcome(WhereTargetBullet kind, Outcome expected, bool withTarget = true) {
    BulletScene<T> k;
    T* b = k.Shoot();
    NotingTarget* target = withTarget ? k.Target(kind) : nullptr;
    sg::GameObject* struck = withTarget ? target->gameObject() : k.Object("Plain");
    const std::string what = sg::TypeDisplayName(typeid(T)) + " against kind " +
                             std::to_string(static_cast<int>(kind)) +
                             (withTarget ? "" : " (no target component)");
    k.manager->BulletHitTarget(b, struck);
    // Exactly one burst is asked for, so a hit that sets off two also counts as not exploded and
    // fails.
    const bool exploded = SoftImpacts(k.haptics) == 1;
    // Both sides of the disposal are needed: a projectile back in its pool but still in the active
    // set, or the reverse, does not pass as deleted.
    const bool deleted = k.Pooled(b) && !k.manager->ListActivBullet.Contains(b);
    const int goals = target ? target->goals : 0;
    // Ignores has no case here and falls through; the second switch checks it.
    switch (expected) {
        case Outcome::Explodes:
            EXPECT_TRUE(exploded && deleted) << what;
            break;
        case Outcome::Deleted:
            EXPECT_TRUE(!exploded && deleted) << what;
            break;
        case Outcome::Fades:
        // Fading and sticking leave the same traces: no burst, still in play, the colour process
        // running and the steering off. For the arrow, the mesh offset checked below tells
        // sticking apart.
        case Outcome::Sticks:
            EXPECT_TRUE(!exploded && !deleted && b->isProcesSetColor) << what;
            EXPECT_FALSE(b->isNeedVelosity) << what;
            break;
        // The arrow bursts yet stays in play, and a kinematic body keeps it fixed where it struck
        // instead of falling.
        case Outcome::StuckExplodes:
            EXPECT_TRUE(exploded && !deleted && b->_rigidbody->isKinematic) << what;
            break;
    }
    if constexpr (std::is_same_v<T, Bullet_strela>) {
        // Only the two outcomes in which the arrow stays in the struck object move its mesh along
        // its own forward axis.
        if (expected == Outcome::Sticks || expected == Outcome::StuckExplodes) {
            EXPECT_EQ(b->_mesh->localPosition(), Vector3(0, 0, 0.2f)) << what << ": the head sinks in";
        }
    }
    switch (expected) {
        case Outcome::Ignores:
            EXPECT_TRUE(!exploded && !deleted && b->isNeedVelosity && b->isActiv) << what;
            break;
    }
    if (withTarget) {
        // The target hears of a hit exactly once, even when the projectile is merely deleted. An
        // ignored hit must leave its count at 0.
        EXPECT_EQ(goals, expected == Outcome::Ignores ? 0 : 1) << what << ": the target is told";
    }
}

TEST(BulletManagerTest, EachKindAnswersEachTargetKind) {
    using W = WhereTargetBullet;
    // One row per target kind. The colour column serves three projectile types, which are expected
    // to answer alike.
    struct Row {
        W kind;
        Outcome grenade, colour, arrow;
    };
    const Row rows[] = {
        {W::wall, Outcome::Explodes, Outcome::Fades, Outcome::Sticks},
        {W::enemyStaticElive, Outcome::Explodes, Outcome::Explodes, Outcome::StuckExplodes},
        {W::enemyDinamicDie, Outcome::Explodes, Outcome::Explodes, Outcome::StuckExplodes},
        {W::objectStaticElive, Outcome::Explodes, Outcome::Explodes, Outcome::StuckExplodes},
        {W::objectStaticDie, Outcome::Explodes, Outcome::Explodes, Outcome::Explodes},
        {W::needDel, Outcome::Deleted, Outcome::Deleted, Outcome::Deleted},
        {W::ignor, Outcome::Explodes, Outcome::Fades, Outcome::Ignores},
    };
    // Seven rows of five projectile types, plus the three calls after the loop, make 38 scenes.
    // None shares state with another, so a failure message names the one pairing that broke.
    for (const Row& r : rows) {
        ExpectOutcome<Bullet_granatomet>(r.kind, r.grenade);
        ExpectOutcome<Bullet_oneMat>(r.kind, r.colour);
        ExpectOutcome<Bullet_moreMat>(r.kind, r.colour);
        ExpectOutcome<Bullet_moreMat_iskra>(r.kind, r.colour);
        ExpectOutcome<Bullet_strela>(r.kind, r.arrow);
    }
    // A struck object without a target component counts as `not`.
    ExpectOutcome<Bullet_granatomet>(W::not_, Outcome::Explodes, false);
    // With no target component the outcomes are those of the wall row: the grenade explodes, the
    // coloured projectile fades and the arrow sticks.
    ExpectOutcome<Bullet_oneMat>(W::not_, Outcome::Fades, false);
    ExpectOutcome<Bullet_strela>(W::not_, Outcome::Sticks, false);
}

// Hits a wall first to start the fade, then an enemy either 1.0 s into it or at 1.56 s, just past
// its end at 1.5 s. The early hit explodes and pools the projectile; the late one does nothing at
// all, not even telling the enemy.
TEST(BulletManagerTest, FadingProjectileExplodesOnAnEnemyUntilItsFadeEnds) {
    for (bool hitDuringFade : {true, false}) {
        BulletScene<Bullet_moreMat> k;
        Bullet_moreMat* b = k.Shoot();
        k.manager->BulletHitTarget(b, k.Target(WhereTargetBullet::wall)->gameObject());
        auto& mat = b->gameObject()->GetComponent<sg::MeshRenderer>()->materials()[0];
        k.Run(hitDuringFade ? 1.0f : 1.56f);
        // The end of the fade clears `isActiv` but does not pool the projectile, so an inactive
        // projectile can still hold its pool pointer.
        EXPECT_EQ(b->isActiv, hitDuringFade);
        if (!hitDuringFade) {
            EXPECT_EQ(mat->color(), sg::Color(1, 1, 1, 1)) << "white after 1.5 s";
        }
        NotingTarget* enemy = k.Target(WhereTargetBullet::enemyStaticElive);
        k.manager->BulletHitTarget(b, enemy->gameObject());
        EXPECT_EQ(SoftImpacts(k.haptics), hitDuringFade ? 1 : 0);
        EXPECT_EQ(enemy->goals, hitDuringFade ? 1 : 0);
        EXPECT_EQ(k.Pooled(b), hitDuringFade);
        if (hitDuringFade) {
            // Pooled copies are handed out again, so a copy that kept its faded colour would start
            // its next flight partly white.
            EXPECT_EQ(mat->color(), sg::Color(1, 0, 0, 1)) << "its colour is restored when pooled";
        }
        k.manager->BulletHitTarget(b, enemy->gameObject());  // not in the set any more, or inactive
        EXPECT_EQ(SoftImpacts(k.haptics), hitDuringFade ? 1 : 0);
    }
}

// The grenade's reach is a sphere of 0.5 about it: a flying target whose collider comes within it
// is pushed away with an impulse of its SilaFly (a speed of SilaFly for a mass of 1), one just
// beyond it is left alone.
TEST(BulletManagerTest, GrenadeReachesHalfAUnitAndPushesWithTheTargetsImpulse) {
    BulletScene<Bullet_granatomet> k;
    k.manager->Shot({2, 1, 3}, {2, 1, 50}, nullptr);
    auto* g = static_cast<Bullet_granatomet*>(k.manager->ListActivBullet.end()[-1]);
    struct Flyer {
        Vector3 at;
        bool pushed;
        // Filled in by Build below; the aggregates in the array leave it null until then.
        TargetBullet_fly* fly = nullptr;
    };
    // colliders of radius 0.1: 0.55 away their nearest point is 0.45 off, 0.65 away it is 0.55 off
    Flyer flyers[] = {{{2.55f, 1, 3}, true}, {{2, 1.55f, 3}, true}, {{2, 1, 3.65f}, false}};
    k.Build([&] {
        for (Flyer& f : flyers) {
            sg::GameObject* o = k.Object("Flyer");
            o->transform()->SetPosition(f.at);
            // Kinematic flyers stay put until something pushes them, so a cleared flag afterwards
            // is the sign of a push.
            o->AddComponent<sg::Rigidbody>()->isKinematic = true;
            o->AddComponent<sg::SphereCollider>()->radius = 0.1f;
            f.fly = o->AddComponent<TargetBullet_fly>();
            f.fly->whereTargetBullet = WhereTargetBullet::enemyDinamicElive;
            f.fly->SilaFly = 6.0f;
        }
    });
    const Vector3 at = g->transform()->position();
    // The reach is measured from the grenade, and the flyers are placed around its start, so it
    // must not have moved since the shot.
    ASSERT_LT(Vector3::Distance(at, {2, 1, 3}), 1e-4f);
    for (Flyer& f : flyers) f.at = f.fly->transform()->position();
    sg::Collision hit;
    // Only the first flyer is named in the collision. The second is pushed because the sphere
    // about the grenade finds it, the third lies outside that sphere.
    hit.collider = flyers[0].fly->gameObject()->GetComponent<sg::Collider>();
    g->OnCollisionEnter(hit);
    for (const Flyer& f : flyers) {
        SCOPED_TRACE(testing::Message() << f.at.x << " " << f.at.y << " " << f.at.z);
        EXPECT_EQ(!f.fly->_rigidbody->isKinematic, f.pushed);
        if (!f.pushed) continue;
        const Vector3 v = f.fly->_rigidbody->velocity();
        EXPECT_NEAR(v.magnitude(), 6.0f, 1e-3f);
        // A dot product above 0.999 allows about 2.6 degrees between the push and the line from
        // the grenade to the flyer.
        EXPECT_GT(Vector3::Dot(v.normalized(), (f.at - at).normalized()), 0.999f);
    }
}

// Two flyers stand mirrored at x of -0.3 and 0.3, about 0.32 from the grenade and well within its
// reach. One shared push direction could not satisfy both, and two targets must still give a
// single burst and a single disposal.
TEST(BulletManagerTest, GrenadeAmongSeveralPushesEveryFlyingTargetAway) {
    BulletScene<Bullet_granatomet> k;
    k.manager->Shot({0, 0, 0}, {0, 0, 50}, nullptr);
    auto* g = static_cast<Bullet_granatomet*>(k.manager->ListActivBullet.end()[-1]);
    TargetBullet_fly* flyers[2] = {};
    k.Build([&] {
        float x = -0.3f;
        for (auto*& f : flyers) {
            sg::GameObject* o = k.Object("Flyer");
            o->transform()->SetPosition({x, 0.1f, 0});
            x = -x;
            o->AddComponent<sg::Rigidbody>()->isKinematic = true;
            o->AddComponent<sg::SphereCollider>()->radius = 0.1f;
            f = o->AddComponent<TargetBullet_fly>();
            f->whereTargetBullet = WhereTargetBullet::enemyDinamicElive;
        }
    });
    sg::Collision hit;
    hit.collider = flyers[0]->gameObject()->GetComponent<sg::Collider>();
    g->OnCollisionEnter(hit);
    EXPECT_EQ(SoftImpacts(k.haptics), 1);
    EXPECT_TRUE(k.Pooled(g));
    for (TargetBullet_fly* f : flyers) {
        EXPECT_FALSE(f->_rigidbody->isKinematic);
        const sg::Vector3 away = (f->transform()->position() - sg::Vector3(0, 0, 0)).normalized();
        EXPECT_GT(sg::Vector3::Dot(f->_rigidbody->velocity().normalized(), away), 0.99f);
    }
}

TEST(BulletManagerTest, WithoutRiseOrSinkAProjectileFliesStraightToThePointThenFalls) {
    BulletScene<Bullet_oneMat> k;
    sg::GameObject* launcher = nullptr;
    k.Build([&] { launcher = k.Object("Launcher"); });
    k.manager->Shot({0, 1, 0}, {0, 1, 5}, launcher->transform());
    auto* b = static_cast<Bullet_oneMat*>(k.manager->ListActivBullet.end()[-1]);
    EXPECT_EQ(b->transform()->parent(), launcher->transform());
    // With no rise the velocity points straight at the aim: 10 units per second along z, so the 5
    // units take about half a second. The checks at 0.3 s and 0.5 s lie on either side of the
    // arrival.
    EXPECT_EQ(b->_rigidbody->velocity(), Vector3(0, 0, 10));
    k.Run(0.3f);
    EXPECT_TRUE(b->isNeedVelosity);
    EXPECT_NEAR(b->transform()->position().y, 1.0f, 1e-3f);
    k.Run(0.2f);
    EXPECT_FALSE(b->isNeedVelosity);
    // On arrival the projectile is detached from the launcher and gravity takes over from the
    // steering.
    EXPECT_EQ(b->transform()->parent(), nullptr);
    EXPECT_TRUE(b->_rigidbody->useGravity);
    k.Run(0.3f);
    EXPECT_LT(b->transform()->position().y, 0.9f) << "falling";
}

// With a rise and a sink the flight arcs: it leaves towards the raised point, climbs above the
// line to the aimed point, and the point it steers for sinks by the sink once per physics step.
// The launcher it is parented to stands off the origin, turned and scaled, so that keeping the
// world position (and not the local one) shows.
TEST(BulletManagerTest, ARiseAndASinkMakeTheFlightArc) {
    BulletScene<Bullet_granatomet> k;
    k.manager->offset_up = 2.0f;
    k.manager->speed_down = 0.04f;
    sg::GameObject* launcher = nullptr;
    k.Build([&] {
        launcher = k.Object("Launcher");
        launcher->transform()->SetPosition({3, -2, 1});
        launcher->transform()->SetRotation(sg::Quaternion::Euler(0, 30, 0));
        launcher->transform()->SetLocalScale({2, 2, 2});
    });
    const Vector3 from{0, 1, 0}, aimed{0, 1, 5};
    k.manager->Shot(from, aimed, launcher->transform());
    auto* b = static_cast<Bullet_granatomet*>(k.manager->ListActivBullet.end()[-1]);
    EXPECT_EQ(b->transform()->parent(), launcher->transform());
    EXPECT_LT((b->transform()->position() - from).magnitude(), 1e-4f) << "its world position kept";
    const Vector3 raised = aimed + Vector3(0, 2.0f - 0.04f, 0);  // risen, then sunk once at once
    EXPECT_LT((b->_posFinish - raised).magnitude(), 1e-5f);
    // The steering point starts at (0, 2.96, 5), so the direction is (0, 1.96, 5) with a length of
    // about 5.37, and the velocity comes to about (0, 3.65, 9.31).
    EXPECT_LT((b->_rigidbody->velocity() - (raised - from).normalized() * 10.0f).magnitude(), 1e-3f);
    EXPECT_GT(sg::Vector3::Dot(b->transform()->forward(), (raised - from).normalized()), 0.999f)
        << "a grenade faces its flight";

    float peak = from.y, lastY = from.y;
    int frames = 0;  // a frame of the fixture is one physics step
    // The limit of 100 frames ends the loop if the projectile never arrives; the assertion after
    // it then reports that.
    for (; frames < 100 && b->isNeedVelosity; ++frames) {
        lastY = b->transform()->position().y;
        k.Frame();
        peak = std::max(peak, b->transform()->position().y);
    }
    ASSERT_FALSE(b->isNeedVelosity) << "it reaches the point it steers for";
    // The extra 1 is the sink already applied by the shot itself. The tolerance is just over one
    // sink of 0.04, so the count may be off by one step at the arrival but no more.
    EXPECT_NEAR(b->_posFinish.y, aimed.y + 2.0f - 0.04f * static_cast<float>(frames + 1), 0.041f)
        << "one sink per step";
    EXPECT_LT(b->_posFinish.y, aimed.y + 2.0f - 0.2f) << "sunk well below the raised point";
    EXPECT_GT(peak, aimed.y + 1.0f) << "above the straight line";
    const Vector3 end = b->transform()->position();
    // The steering point is in world space, so a projectile that kept its local coordinates when
    // it left the turned and scaled launcher would end outside these limits.
    EXPECT_LT(std::abs(end.x - b->_posFinish.x), 0.5f + 0.25f);
    EXPECT_LT(std::abs(end.y - b->_posFinish.y), 0.5f + 0.25f);
    EXPECT_LT(std::abs(end.z - b->_posFinish.z), 0.5f + 0.25f);
    EXPECT_EQ(b->transform()->parent(), nullptr);
    EXPECT_NEAR(end.y, lastY, 0.4f) << "moved to the root where it was";
    EXPECT_TRUE(b->_rigidbody->useGravity);
}

// Sparks spin at spawn, each axis drawn from [-20, 20]; disposed, they stand still again.
TEST(BulletManagerTest, SparksSpinAtSpawn) {
    BulletScene<Bullet_moreMat_iskra> k;
    float most = 0;
    for (int i = 0; i < 6; ++i) {
        Bullet_moreMat_iskra* b = k.Shoot();
        const Vector3 w = b->_rigidbody->angularVelocity();
        for (float c : {w.x, w.y, w.z}) {
            EXPECT_LE(std::fabs(c), 20.0f);
            most = std::max(most, std::fabs(c));
        }
        k.manager->DelBullet(b);
        // Reading the body after the deletion works because the copy is pooled, not destroyed. The
        // spin has to be cleared there, or the next shot would inherit it.
        EXPECT_EQ(b->_rigidbody->angularVelocity(), Vector3(0, 0, 0));
    }
    // Six shots give 18 draws. If they are uniform, the chance that all stay within 5 of zero is a
    // quarter to the 18th power, so a failure means the sparks do not spin.
    EXPECT_GT(most, 5.0f);
}

// Straight projectiles on the play state, with a pool of two.
struct Bullet2Scene : KitScene {
    Bullet2Scene() {
        Build([&] {
            sg::GameObject* b = Template("Bullet2Template", playState->gameObject());
            b->AddComponent<Bullet2_std>();
            sg::GameObject* root = Object("Bullets2", playState->gameObject());
            factory = root->AddComponent<Bullet2Factory>();
            factory->sablon.Reset(b);
            factory->poolSize = 2;
            manager = root->AddComponent<Bullet2Manager>();
        });
        Frame();
    }
    Bullet2Factory* factory = nullptr;
    Bullet2Manager* manager = nullptr;
};

// At 30 units per second the 6 units take 0.2 s, and the projectile goes back to the pool by
// itself. A hit or deletion reported after that must change nothing, as the checks on the pool's
// active count confirm.
TEST(Bullet2ManagerTest, ArrivedProjectileLeavesTheSetSoThatALaterHitOrDeleteDoesNothing) {
    Bullet2Scene k;
    k.manager->Shot({0, 0, 0}, {0, 0, 6});
    AbstractBullet2* b = *k.manager->ListActivBullet2.begin();
    k.Run(0.1f);
    EXPECT_NE(b->pool, nullptr) << "3 of 6 units in 0.1 s at 30 units per second";
    k.Run(0.1f);
    EXPECT_EQ(b->pool, nullptr) << "arrived";
    EXPECT_FALSE(k.manager->ListActivBullet2.Contains(b));
    EXPECT_NO_THROW(k.manager->Bullet2HitTarget(b));
    EXPECT_NO_THROW(k.manager->DelBullet2(b));
    EXPECT_EQ(k.factory->Pool().NumActive(), 0);
    // The second path is 60 units, two seconds of flight, so the copy is surely still flying when
    // the hit is reported.
    k.manager->Shot({0, 0, 0}, {0, 0, 60});
    k.manager->Bullet2HitTarget(b);  // the same copy, handed out again: a hit takes it back once
    EXPECT_EQ(k.factory->Pool().NumActive(), 0);
}

}  // namespace
}  // namespace sg::test
