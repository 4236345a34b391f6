/*
 * Drives passers through a small scene and checks how they spawn, leave, die and carry items.
 * PasserScene builds its pools, managers and zones inside one batch, then steps a frame, so that a
 * test starts with zones that are ready. Tests call the trigger and visibility callbacks directly
 * and step frames of fixed length, which makes the moment of a contact exact. The manager's set of
 * passers in play and the pool's count of those handed out are separate, and several tests compare
 * the two. Where a test depends on random draws, it seeds Rand before it builds the scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/graphics/assets.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "foundation/core/rand.h"
#include "foundation/kit/passers.h"
#include "foundation/kit/small_kinds.h"
#include "foundation/kit/win_coin.h"
#include "foundation/kit/win_coin_manager.h"
#include "tests/foundation/kit/kit_fixture.h"

namespace sg::test {
namespace {

// Passers with a body (tagged "Passer" on the layer "ZonaPasser", watched by Passer_look), dead
// bodies, the coin flight; a runner zone "From" heading for the end zone "To" 10 units away, a
// walking zone, and the player's view zone.
// With `models`, the passer template has two models with the hand bones and a template for
// each item; the models and items can be told apart by name and material.
struct PasserScene : KitScene {
    explicit PasserScene(bool models = false) {
        Build([&] {
            sg::GameObject* root = Object("Passers", playState->gameObject());
            sg::GameObject* counter = UiObject("Counter", canvas->gameObject());
            sg::GameObject* coin = Template("CoinTemplate", root);
            coin->AddComponent<sg::RectTransform>();
            coin->AddComponent<WinCoin>();
            root->AddComponent<WinCoinFactory>()->sablon.Reset(coin);
            auto* coins = root->AddComponent<WinCoinManager>();
            coins->canvas.Reset(canvas);
            coins->target_4.Reset(counter->transform());
            sg::GameObject* dead = Template("DeadTemplate", root);
            dead->AddComponent<sg::Rigidbody>()->useGravity = false;
            dead->AddComponent<Dead>();
            root->AddComponent<DeadFactory>()->sablon.Reset(dead);
            deads = root->AddComponent<DeadManager>();

            sg::GameObject* p = Template("PasserTemplate", root);
            auto* passer = p->AddComponent<Passer>();
            if (models) {
                for (const char* name : {"ModelA", "ModelB"}) {
                    sg::GameObject* m = Template(name, root);
                    // Index 5 is the last letter of "ModelA" or "ModelB", so the first model is
                    // red and the second green.
                    m->AddComponent<sg::MeshRenderer>()->SetSharedMaterial(sg::AssetLibrary::FindMaterial(
                        name[5] == 'A' ? "color:#FF0000" : "color:#00FF00"));
                    // The two hands share one spine. The L pass creates all eight bones, and the R
                    // pass finds the hip and both spine bones already there and adds its own five
                    // from the shoulder on, giving 13 bones per model.
                    for (const char* hand : {"L", "R"}) {
                        sg::GameObject* bone = m;
                        for (const std::string& b :
                             {std::string("BN_Hip"), std::string("BN_Spine01"), std::string("BN_Spine02"),
                              "BN_" + std::string(hand) + "_Shoulder", "BN_" + std::string(hand) + "_UpperArm",
                              "BN_" + std::string(hand) + "_ForeArm", "BN_" + std::string(hand) + "_Hand",
                              "ND_" + std::string(hand) + "_HandEnd"}) {
                            sg::Transform* t = bone->transform()->Find(b);
                            bone = t ? t->gameObject() : Object(b, bone);
                        }
                    }
                    passer->ModelS.emplace_back(m);
                }
                // Items are blue, unlike either model, so a test can tell an item that took its
                // model's material from one that kept its own.
                auto item = [&](const char* name) {
                    sg::GameObject* it = Template(name, root);
                    it->AddComponent<sg::MeshRenderer>()->SetSharedMaterial(
                        sg::AssetLibrary::FindMaterial("color:#0000FF"));
                    return sg::Ref<sg::GameObject>(it);
                };
                passer->sablonSword = item("Sword");
                passer->sablonSpear = item("Spear");
                passer->sablonAxe = item("Axe");
                passer->sablonShit = item("Bag");
            }
            sg::GameObject* body = Object("Body", p);
            body->tag = "Passer";
            body->layer = 12;
            body->AddComponent<sg::SphereCollider>()->isTrigger = true;
            body->AddComponent<Passer_look>();
            root->AddComponent<PasserFactory>()->sablon.Reset(p);
            // Smaller than the eight passers the item test takes at once, so that test also covers
            // passers made after the first four.
            root->GetComponent<PasserFactory>()->poolSize = 4;
            manager = root->AddComponent<PasserManager>();

            player = Object("Player");
            player->tag = "PlayerZonaView";
            player->AddComponent<sg::SphereCollider>()->isTrigger = true;
            // The end zone comes first because the runner zone needs its pointer as a friend. It
            // gets no friends of its own, and the first test expects that to make it an end zone.
            to = Zone("To", {10, 0, 0});
            from = Zone("From", {0, 0, 0});
            from->FriendZonaPasser.emplace_back(to);
            from->transformPlayer.Reset(player->transform());
            sg::GameObject* w = Object("Walk", root);
            w->tag = "ZonaPasserWalk";
            w->layer = 12;
            w->transform()->SetPosition({0, 0, 30});
            // Width 4 along x and depth 6 along z differ on purpose: the half sizes 2 and 3 let
            // the turned zone test notice swapped axes.
            w->transform()->SetLocalScale({4, 1, 6});
            w->AddComponent<sg::BoxCollider>()->isTrigger = true;
            walk = w->AddComponent<ZonaPasserWalk>();
        });
        // The first test reads isZonaEnd and Best_ZonaPasser straight after construction, so this
        // frame has to run here.
        Frame();
    }
    // Call it inside a construction batch, so that the caller can still fill in friends and the
    // player before the batch finishes.
    ZonaPasser* Zone(const char* name, Vector3 at) {
        sg::GameObject* z = Object(name, playState->gameObject());
        z->transform()->SetPosition(at);
        z->AddComponent<sg::BoxCollider>()->isTrigger = true;
        return z->AddComponent<ZonaPasser>();
    }
    sg::Collider& View() { return *player->GetComponent<sg::Collider>(); }
    // Copies the pointers out of the manager's set, so a caller can go on using the list when
    // passers leave the set. The downcast holds because the pool's template carries a Passer.
    std::vector<Passer*> InPlay() {
        std::vector<Passer*> out;
        for (AbstractPasser* p : manager->ListPasser) out.push_back(static_cast<Passer*>(p));
        return out;
    }
    // Passers handed out by the pool, whether in the set or not.
    int HandedOut() { return manager->passerFactory->NumActive(); }

    // These pointers own nothing: the objects belong to the engine's scene, and a pointer dangles
    // once a test destroys its object, as one test does with the end zone.
    PasserManager* manager = nullptr;
    DeadManager* deads = nullptr;
    ZonaPasser* from = nullptr;
    ZonaPasser* to = nullptr;
    ZonaPasserWalk* walk = nullptr;
    sg::GameObject* player = nullptr;
};

TEST(PasserTest, ZoneSpawnsAtFirstContactThenNotWithinTwentySecondsAndRunnersLeaveAtTheEndZone) {
    Rand::Seed(7);
    PasserScene k;
    EXPECT_TRUE(k.to->isZonaEnd);
    EXPECT_EQ(k.from->Best_ZonaPasser, k.to);
    int spawned = 0;
    double last = k.from->LastCreatPasser;
    // The count is 0 ... 9, so contacts repeat 20 s apart until one has spawned runners.
    for (int tries = 0; tries < 10 && spawned == 0; ++tries) {
        // The contact is made by hand with the view's collider. No frame runs between the contact
        // that spawns and the checks after the loop, so no runner has had time to leave.
        k.from->OnTriggerEnter(k.View());
        EXPECT_GT(k.from->LastCreatPasser, last) << "a contact after 20 s spawns and records the time";
        last = k.from->LastCreatPasser;
        spawned = static_cast<int>(k.manager->ListPasser.size());
        k.from->OnTriggerEnter(k.View());
        EXPECT_EQ(k.from->LastCreatPasser, last) << "a second contact at once spawns nothing";
        EXPECT_EQ(static_cast<int>(k.manager->ListPasser.size()), spawned);
        // 20 s is 1000 frames of 0.02 s. It is stepped when the contact drew a count of zero, so
        // the next contact falls outside the waiting time.
        if (spawned == 0) k.Run(20.0f);
    }
    // Stops here if ten contacts gave nobody, since the checks below would then pass on an empty
    // set.
    ASSERT_GT(spawned, 0);
    EXPECT_EQ(k.HandedOut(), spawned);
    for (Passer* p : k.InPlay()) {
        EXPECT_TRUE(p->isDoingRun);
        EXPECT_EQ(p->I_TO_ZonaPasser, k.to);
    }
    // The slowest runner needs 10 / 5 = 2 s, which leaves a second to spare.
    k.Run(3.0f);  // 10 units at 5 ... 9 units per second
    EXPECT_TRUE(k.manager->ListPasser.empty()) << "runners leave at the end zone";
    EXPECT_EQ(k.HandedOut(), 0);
}

// A runner zone whose friend entries are all empty, from the start or because its friend has
// gone since, has nowhere to send runners: the player's view spawns none there.
TEST(PasserTest, AZoneWhoseFriendsAreAllEmptySpawnsNoRunners) {
    for (bool friendGoesLater : {false, true}) {
        SCOPED_TRACE(friendGoesLater ? "its friend destroyed after creation" : "an empty entry");
        Rand::Seed(3);
        PasserScene k;
        ZonaPasser* lonely = nullptr;
        {
            // The fixture's own batch is already finished, so the extra zone needs another one,
            // with its friend and player set before it ends.
            sg::Engine::Construction batch(k.engine);
            lonely = k.Zone("Lonely", {0, 0, -20});
            lonely->FriendZonaPasser.emplace_back(friendGoesLater ? k.to : nullptr);
            lonely->transformPlayer.Reset(k.player->transform());
            batch.Finish();
        }
        k.Frame();
        if (friendGoesLater) {
            // The zone has been through a frame with a live friend by now, so this covers a friend
            // lost after the zone was set up. The frame that follows lets the destruction take
            // effect.
            k.engine.Destroy(k.to->gameObject());
            k.Frame();
        } else {
            EXPECT_TRUE(lonely->isZonaEnd);
        }
        // One contact could draw a count of zero by chance, so four are made, each 20.5 s after
        // the last and so past the 20 s wait.
        for (int contact = 0; contact < 4; ++contact) {
            lonely->OnTriggerEnter(k.View());
            k.Run(20.5f);
        }
        EXPECT_EQ(k.HandedOut(), 0);
    }
}

TEST(PasserTest, UnseenPasserGoesTenSecondsAfterItLastLeftEveryView) {
    PasserScene k;
    auto* p = static_cast<Passer*>(k.manager->Creat());
    p->Walk(k.walk);
    auto* look = p->gameObject()->GetComponentInChildren<Passer_look>();
    look->OnBecameVisible();
    // Runs just past the ten seconds, so the timer ends while the passer is in view.
    k.Run(10.1f);
    EXPECT_TRUE(k.manager->ListPasser.Contains(p)) << "visible when its timer ends: it stays";
    k.Run(5.0f);
    // Over 15 s have passed since the passer was made, so the wait has to start afresh here: 9.9 s
    // later it is still in play, and at 10.1 s it is gone.
    look->OnBecameInvisible();
    k.Run(9.9f);
    EXPECT_TRUE(k.manager->ListPasser.Contains(p));
    k.Run(0.2f);
    EXPECT_FALSE(k.manager->ListPasser.Contains(p));
    EXPECT_EQ(k.HandedOut(), 0);
}

TEST(PasserTest, ExplosionKillsThePassersInReachPaysACoinEachAndStopsTheWalkingZone) {
    PasserScene k;
    std::vector<Passer*> victims;
    // The blast is at (0, 0, 25), so these stand 1, 2, 3 and 40 units from it: three victims and
    // one survivor.
    for (float x : {1.0f, -2.0f, 3.0f, 40.0f}) {
        auto* p = static_cast<Passer*>(k.manager->Creat());
        p->transform()->SetPosition({x, 0, 25});
        victims.push_back(p);
    }
    k.walk->OnTriggerEnter(k.View());
    // The zone's draw decides how many walkers appear, so they are counted by taking off the four
    // made above.
    const int walkers = static_cast<int>(k.manager->ListPasser.size()) - 4;
    // The four made by hand never had Walk called and stay where they are. The zone's walkers go
    // 35 units from the blast, so that the number of dead is exactly three.
    for (AbstractPasser* p : k.manager->ListPasser)
        if (static_cast<Passer*>(p)->isDoingWalk) p->transform()->SetPosition({0, 0, 60});  // out of reach
    // Starting from 5 instead of 0 shows that the coins are added to the total: 5 + 3 = 8.
    k.data->SetDataMain(DataMainPeremen::countCoin, std::int32_t{5}, false);
    // Must exist before the blast, or a line logged too early would be missed.
    sg::LogCapture log;
    k.manager->BigBoom({0, 0, 25});
    EXPECT_EQ(k.manager->ListPasser.size(), static_cast<std::size_t>(1 + walkers))
        << "the one 40 units away lives";
    EXPECT_EQ(k.deads->ListDead.size(), 3u);
    EXPECT_TRUE(k.walk->isZonaDead);
    EXPECT_EQ(k.data->Int(DataMainPeremen::countCoin), 5);
    EXPECT_FALSE(log.Contains("Coins counted")) << "counted when they arrive, not when they burst";
    k.Run(1.8f);
    EXPECT_EQ(k.data->Int(DataMainPeremen::countCoin), 8);
    // Three coins arrive but there is one save, so the total is written once for the whole burst.
    EXPECT_EQ(k.data->saves, 1);
    EXPECT_TRUE(log.Contains(sg::LogLevel::Info, "Coins counted: 3 (8 in all)"));
    k.manager->BigBoom({0, 0, 25});
    EXPECT_EQ(k.deads->ListDead.size(), 3u) << "nothing left in reach";
    k.Run(30.0f);
    // Taken after the 30 s, because passers may leave while time runs. No frame separates it from
    // the check, so a difference could come from the contact alone.
    const std::size_t before = k.manager->ListPasser.size();
    k.walk->OnTriggerEnter(k.View());
    EXPECT_EQ(k.manager->ListPasser.size(), before) << "a dead walking zone never spawns again";
    // The blast has already taken three of these out of play, so Del has to accept a passer that
    // is no longer in the set.
    for (Passer* v : victims) EXPECT_NO_THROW(k.manager->Del(v)) << "no passer goes back twice";
}

// A turned walking zone: walkers start and head for points of its own rectangle, its depth along
// its forward axis (6) and its width across (4), wherever it stands and however it is turned.
TEST(PasserTest, WalkersKeepToTheRectangleOfATurnedZone) {
    Rand::Seed(5);
    PasserScene k;
    sg::Transform* zone = k.walk->transform();
    zone->SetPosition({5, 0, 30});
    // With a turn of 30 degrees the zone's axes no longer match the world's, so points picked
    // along world x and z would stray outside the rectangle.
    zone->SetRotation(sg::Quaternion::Euler(0, 30, 0));
    float deepest = 0;
    for (int i = 0; i < 30; ++i) {
        auto* p = static_cast<Passer*>(k.manager->Creat());
        p->Walk(k.walk);
        for (const Vector3 point : {p->transform()->position(), p->pointFinish}) {
            // Measures the point along the zone's own axes: at most 6 / 2 = 3 along forward, 4 / 2
            // = 2 across and nothing along up, with a small tolerance for rounding.
            const Vector3 d = point - zone->position();
            const float along = Vector3::Dot(d, zone->forward()), across = Vector3::Dot(d, zone->right());
            EXPECT_LE(std::fabs(along), 3.0f + 1e-4f);
            EXPECT_LE(std::fabs(across), 2.0f + 1e-4f);
            EXPECT_NEAR(Vector3::Dot(d, zone->up()), 0.0f, 1e-4f);
            deepest = std::max(deepest, std::fabs(along));
        }
        // Handing the passer back keeps one in play at a time, so the 30 rounds fit in the pool of
        // four.
        k.manager->Del(p);
    }
    // If the depth were taken from the x scale, no point could lie deeper than 4 / 2 = 2, so
    // passing 2.2 rules that out.
    EXPECT_GT(deepest, 2.2f) << "the depth spreads over the zone's z scale, not its x scale";
}

// The model a passer carries: its child that is a copy of one of the models.
sg::GameObject* ModelOf(Passer* p) {
    // Stays null when no model hangs on the passer, which the caller must check. The search goes
    // on after a match so that a second model is noticed.
    sg::GameObject* found = nullptr;
    for (sg::Transform* t : p->transform()->Children())
        if (t->gameObject()->name == "ModelA" || t->gameObject()->name == "ModelB") {
            EXPECT_EQ(found, nullptr) << "one model per passer";
            found = t->gameObject();
        }
    return found;
}

// A passer's items hang on the hands of its own model, take their materials as they should, show
// only while it walks, and survive its trips through the pool without being copied again.
TEST(PasserTest, ItemsHangOnTheModelsHandsAndShowOnlyWhileWalkingThroughRoundTripsOfThePool) {
    Rand::Seed(21);
    PasserScene k(true);
    constexpr int kCount = 8;  // the pool of 4 grows
    std::vector<Passer*> passers;
    for (int i = 0; i < kCount; ++i) passers.push_back(static_cast<Passer*>(k.manager->Creat()));
    // These gather the distinct values met in the loop, and their sizes show afterwards whether
    // the seed reached the different cases.
    std::set<int> bonuses, bags, models;
    for (Passer* p : passers) {
        sg::GameObject* model = ModelOf(p);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->transform()->localPosition(), Vector3(0, 0, 0));
        EXPECT_TRUE(model->activeSelf());
        models.insert(model->name == "ModelA");
        bonuses.insert(static_cast<int>(p->bonus));
        bags.insert(p->isBonusShit);
        if (p->isBonusShit) {
            ASSERT_TRUE(p->BonusShit);
            EXPECT_EQ(p->BonusShit->name, "Bag");
            EXPECT_EQ(p->BonusShit->transform()->parent(), model->transform()->Find(
                "BN_Hip/BN_Spine01/BN_Spine02/BN_L_Shoulder/BN_L_UpperArm/BN_L_ForeArm/BN_L_Hand/ND_L_HandEnd"));
            EXPECT_EQ(p->BonusShit->GetComponent<sg::MeshRenderer>()->sharedMaterial(),
                      model->GetComponent<sg::MeshRenderer>()->sharedMaterial())
                << "the bag takes the model's material";
        } else {
            EXPECT_FALSE(p->BonusShit);
        }
        // Indexed by the value of bonus, which must lie in 0 to 3: 0 means an empty right hand,
        // and 2, for example, expects a copy of "Spear".
        const char* right[] = {nullptr, "Sword", "Spear", "Axe"};
        if (const char* name = right[static_cast<int>(p->bonus)]) {
            ASSERT_TRUE(p->Bonus1);
            EXPECT_EQ(p->Bonus1->name, name);
            EXPECT_EQ(p->Bonus1->transform()->parent(), model->transform()->Find(
                "BN_Hip/BN_Spine01/BN_Spine02/BN_R_Shoulder/BN_R_UpperArm/BN_R_ForeArm/BN_R_Hand/ND_R_HandEnd"));
            EXPECT_NE(p->Bonus1->GetComponent<sg::MeshRenderer>()->sharedMaterial(),
                      model->GetComponent<sg::MeshRenderer>()->sharedMaterial())
                << "a weapon keeps its own";
        } else {
            EXPECT_FALSE(p->Bonus1);
        }
    }
    ASSERT_EQ(models.size(), 2u) << "the seed shows both models";
    ASSERT_EQ(bags.size(), 2u) << "the seed shows passers with and without a bag";
    ASSERT_GE(bonuses.size(), 3u) << "the seed shows several right-hand items";

    // Right hand first, then left. The reference is tested before activeSelf, so an empty hand
    // counts as not shown.
    auto shown = [](Passer* p) {
        return std::pair<bool, bool>{p->Bonus1 && p->Bonus1->activeSelf(), p->BonusShit && p->BonusShit->activeSelf()};
    };
    auto has = [](Passer* p) { return std::pair<bool, bool>{bool(p->Bonus1), bool(p->BonusShit)}; };
    // Keeps the addresses of the first copies. Later trips compare against them, so a new copy
    // with the same name would still be found.
    std::vector<std::pair<sg::GameObject*, sg::GameObject*>> items;
    for (Passer* p : passers) {
        items.emplace_back(p->Bonus1.get(), p->BonusShit.get());
        EXPECT_EQ(shown(p), (std::pair<bool, bool>{false, false})) << "hidden at creation";
        p->Walk(k.walk);
        EXPECT_EQ(shown(p), has(p)) << "a walker shows what it carries";
    }
    // The first trip ends in a run and the second in a walk, so items must stay hidden for a
    // runner that walked before and come back for a walker that ran before.
    for (int trip = 0; trip < 2; ++trip) {
        SCOPED_TRACE(trip);
        for (Passer* p : passers) k.manager->Del(p);
        for (Passer* p : passers) EXPECT_EQ(shown(p), (std::pair<bool, bool>{false, false})) << "hidden in the pool";
        // The pool may hand passers out in another order, so they are compared as sets.
        std::set<Passer*> again;
        for (int i = 0; i < kCount; ++i) again.insert(static_cast<Passer*>(k.manager->Creat()));
        EXPECT_EQ(again, std::set<Passer*>(passers.begin(), passers.end())) << "the same passers handed out";
        // Goes through the original list instead of the new order, because items[i] belongs to
        // passers[i].
        for (std::size_t i = 0; i < passers.size(); ++i) {
            Passer* p = passers[i];
            EXPECT_EQ(std::make_pair(p->Bonus1.get(), p->BonusShit.get()), items[i]) << "no new copies";
            if (trip == 0) {
                p->Run(k.from, k.to);
                EXPECT_EQ(shown(p), (std::pair<bool, bool>{false, false})) << "a runner shows nothing";
            } else {
                p->Walk(k.walk);
                EXPECT_EQ(shown(p), has(p));
            }
        }
    }
}

}  // namespace
}  // namespace sg::test
