/*
 * Checks the rules for cubes, figures and enemies: merging and levels, the search for neighbours,
 * what a hit on a figure pays, and the events raised as counts change. One scene holds all the
 * services, and tests report contacts by calling the manager directly instead of waiting for
 * physics. Journals record the events as text, so a single comparison covers both content and
 * order. Much of the checking concerns things that have left play: a repeated contact, death or
 * deletion must have no second effect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/graphics/assets.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/box_collider.h"
#include "foundation/kit/cubes.h"
#include "foundation/kit/small_kinds.h"
#include "foundation/kit/win_coin.h"
#include "foundation/kit/win_coin_manager.h"
#include "tests/foundation/kit/kit_fixture.h"

namespace sg::test {
namespace {

// Each fire burst plays one SoftImpact, so this is the number of bursts so far.
int SoftImpacts(const KitScene& k) {
    int n = 0;
    for (auto t : k.haptics.played) n += t == sg::HapticTypes::SoftImpact;
    return n;
}

// Notes the figure events in order.
class FigurJournal : public AbstractBehaviour,
                     public IOnChangeCountFigur,
                     public IOnAllFigursDie,
                     public IOnCubeStopFar {
public:
    std::vector<std::string> journal;
    void Do(int count) override { journal.push_back("count " + std::to_string(count)); }
    // The two interfaces without arguments share this one override, so the death of all figures
    // and a cube stopping far away both read "event". Each test raises just one of them, which
    // keeps the entry clear.
    void Do() override { journal.push_back("event"); }
};

// The cube kit: a configuration of five levels, cubes, figures, fire bursts, the coin flight.
struct CubeScene : KitScene {
    // `placedCubeLevel` >= 0 places a cube of that level in the scene at (3, 0, 0).
    explicit CubeScene(int placedCubeLevel = -1) {
        sg::ComponentRegistry::Register<FigurJournal>("KitTestFigurJournal");
        Build([&] {
            sg::GameObject* root = Object("Cubes", playState->gameObject());
            root->AddComponent<VibroManager>();
            sg::GameObject* boom = Template("BoomTemplate", root);
            boom->AddComponent<FireBoom>();
            root->AddComponent<FireBoomFactory>()->sablon.Reset(boom);
            root->AddComponent<FireBoomManager>();
            sg::GameObject* counter = UiObject("Counter", canvas->gameObject());
            sg::GameObject* coin = Template("CoinTemplate", root);
            coin->AddComponent<sg::RectTransform>();
            coin->AddComponent<WinCoin>();
            root->AddComponent<WinCoinFactory>()->sablon.Reset(coin);
            auto* coins = root->AddComponent<WinCoinManager>();
            coins->canvas.Reset(canvas);
            coins->target_4.Reset(counter->transform());
            auto* config = Object("CubeConfig")->AddComponent<CubeConfig>();
            // Five materials make five levels, 0 to 4. The place in the list is the level, which
            // is also where merging wraps around.
            config->LevelMaterialS = {"color:#FF0000", "color:#00FF00", "color:#0000FF", "color:#FFFF00",
                                      "color:#00FFFF"};
            sg::GameObject* cube = Template("CubeTemplate", root);
            cube->tag = "Cube";
            cube->layer = 6;
            // Without gravity the cubes stay where a test puts them while frames run.
            cube->AddComponent<sg::Rigidbody>()->useGravity = false;
            cube->AddComponent<sg::BoxCollider>();
            cube->AddComponent<sg::MeshRenderer>();
            cube->AddComponent<Cube>();
            root->AddComponent<CubeFactory>()->sablon.Reset(cube);
            // Four copies let the material test empty the pool, so the next cube it asks for must
            // be the one it has just given back.
            root->GetComponent<CubeFactory>()->poolSize = 4;
            figurs = root->AddComponent<FigurManager>();
            cubes = root->AddComponent<CubeManager>();
            cubes->_cubeConfig.Reset(config);
            journal = root->AddComponent<FigurJournal>();
            if (placedCubeLevel >= 0) {
                sg::GameObject* p = Object("PlacedCube", root);
                p->tag = "Cube";
                p->transform()->SetPosition({3, 0, 0});
                p->AddComponent<sg::Rigidbody>()->useGravity = false;
                p->AddComponent<sg::BoxCollider>();
                // A cube placed in the scene rather than made by the factory. It joins the
                // manager's set when the scene starts, but it has no pool to go back to.
                placed = p->AddComponent<Cube>();
                placed->levelCube = placedCubeLevel;
            }
        });
        Frame();
        // The journal starts listening after the first frame, so nothing raised while the scene
        // starts ends up in it.
        Observe();
    }
    void Observe() {
        journal->Observe<IOnChangeCountFigur>(figurs->OnChangeCountFigur());
        journal->Observe<IOnAllFigursDie>(figurs->OnAllFigursDie());
        journal->Observe<IOnCubeStopFar>(cubes->OnCubeStopFar());
    }
    AbstractCube* CubeAt(int level, Vector3 pos) {
        // The cube comes from the pool wherever it last was, so its position must be set before
        // any distance matters.
        AbstractCube* c = cubes->Creat(level);
        c->transform()->SetPosition(pos);
        return c;
    }
    Figur* FigurAt(int level, Vector3 pos) {
        Figur* f = nullptr;
        // A figure is registered by the time Build returns, with no frame needed: tests read the
        // count and the events straight after this call.
        Build([&] {
            sg::GameObject* o = Object("Figur", playState->gameObject());
            o->tag = "Figur";
            o->layer = 6;
            o->transform()->SetPosition(pos);
            f = o->AddComponent<Figur>();
            f->levelFigur = level;
        });
        return f;
    }
    Cube* placed = nullptr;
    FigurManager* figurs = nullptr;
    CubeManager* cubes = nullptr;
    FigurJournal* journal = nullptr;
};

// Each case reports the contact from both sides, as physics would, so the second report meets two
// cubes that have already left play. Two cubes of level 4 give level 0; two of level 0 do not
// merge, and neither do pairs of different levels or with one cube out of play.
TEST(CubeManagerTest, CubesOfOneLevelMergeIntoTheNextWrappingAfterTheLast) {
    struct Case {
        int levelA, levelB;
        bool playA, playB;
        int merged;  // -1: no merge
    };
    const Case cases[] = {
        {0, 0, true, true, -1}, {3, 3, true, true, 4},   {4, 4, true, true, 0},
        {2, 3, true, true, -1}, {3, 3, false, true, -1}, {3, 3, true, false, -1},
    };
    for (const Case& c : cases) {
        CubeScene k;
        SCOPED_TRACE(testing::Message() << c.levelA << "+" << c.levelB << " playing " << c.playA << c.playB);
        // off the origin and apart on two axes, so that the midpoint and the facing show
        AbstractCube* a = k.CubeAt(c.levelA, {-1, 0.5f, 3});
        AbstractCube* b = k.CubeAt(c.levelB, {3, 0.5f, 1});
        // A cube just created counts as playing or not by this flag alone, so the test sets it on
        // both sides explicitly.
        a->isCubePlay = c.playA;
        b->isCubePlay = c.playB;
        k.cubes->CubeToGameElement(a, b->gameObject());
        k.cubes->CubeToGameElement(b, a->gameObject());  // both sides report the contact
        if (c.merged < 0) {
            EXPECT_EQ(k.cubes->ListCube.size(), 2u);
            EXPECT_TRUE(k.cubes->ListCube.Contains(a) && k.cubes->ListCube.Contains(b));
            continue;
        }
        // Both old cubes are gone and one new cube is in. A second merge from the second report
        // would show here, or as a second burst below.
        ASSERT_EQ(k.cubes->ListCube.size(), 1u) << "exactly the merged cube is in play";
        AbstractCube* m = *k.cubes->ListCube.begin();
        EXPECT_EQ(m->levelCube, c.merged);
        EXPECT_LT(Vector3::Distance(m->transform()->position(), {1, 0.5f, 2}), 1e-5f) << "at the midpoint";
        // The midpoint of (-1, 0.5, 3) and (3, 0.5, 1) is (1, 0.5, 2), and from there the second
        // cube's place lies along (2, 0, -1).
        EXPECT_GT(Vector3::Dot(m->transform()->forward(), Vector3(2, 0, -1).normalized()), 0.9999f)
            << "facing the second cube's old place";
        EXPECT_EQ(SoftImpacts(k), 1) << "one fire burst";
        EXPECT_GT(static_cast<Cube*>(m)->_rigidbody->velocity().y, 0.0f) << "it jumps";
    }
}

// Among several cubes the friend is the nearest one of the same level that plays: a nearer one
// of another level or out of play does not count, nor one 10 or more away.
TEST(CubeManagerTest, TheFriendIsTheNearestPlayingCubeOfTheSameLevel) {
    CubeScene k;
    AbstractCube* a = k.CubeAt(2, {1, 0, 1});
    k.CubeAt(2, {1, 0, 5});                       // 4 away
    AbstractCube* nearest = k.CubeAt(2, {3, 0, 2});  // about 2.2 away
    k.CubeAt(3, {1.5f, 0, 1});                    // nearer, another level
    k.CubeAt(2, {1, 0, 1.5f})->isCubePlay = false;  // nearer, not playing
    k.CubeAt(2, {1, 0, -7.5f});                   // 8.5 away
    // The search returns a position, not a cube. The two decoys are just 0.5 away, so skipping
    // either the level test or the playing test would give a different answer.
    EXPECT_EQ(k.cubes->FindByFriendCube(a), nearest->transform()->position());
    // With the nearest one gone the cube 4 away is next, ahead of the one 8.5 away. A deleted cube
    // that stayed in the set would still be found here.
    k.cubes->Del(nearest);
    EXPECT_EQ(k.cubes->FindByFriendCube(a), Vector3(1, 0, 5));
}

TEST(CubeManagerTest, CubeLeavingPlayLeavesTheSetAndIsNeverMergedFoundOrDisposedAgain) {
    CubeScene k;
    AbstractCube* a = k.CubeAt(2, {0, 0, 0});
    AbstractCube* b = k.CubeAt(2, {3, 0, 0});
    AbstractCube* d = k.CubeAt(2, {0, 0, 20});
    EXPECT_EQ(k.cubes->FindByFriendCube(a), Vector3(3, 0, 0));
    // Raising a level replaces the cube: b leaves the set and a new level-3 cube enters it, so the
    // size stays at 3.
    k.cubes->NextLevelCube(b);
    ASSERT_EQ(k.cubes->ListCube.size(), 3u);
    for (AbstractCube* c : k.cubes->ListCube)
        EXPECT_NE(c->pool, nullptr) << "only cubes in play are in the set";
    // With no friend in reach the answer is the asking cube's own position, here the origin.
    // Callers therefore cannot take the result as proof that a friend exists.
    EXPECT_EQ(k.cubes->FindByFriendCube(a), Vector3(0, 0, 0))
        << "the level-3 cube is no friend, d is too far";
    k.cubes->Del(a);
    EXPECT_NO_THROW(k.cubes->Del(a)) << "a cube out of play is not given back to its pool a second time";
    EXPECT_NO_THROW(k.cubes->NextLevelCube(a));
    // Now d stands right beside the deleted a and shares its level, so only being out of play can
    // keep the two from merging.
    d->transform()->SetPosition({1, 0, 0});
    k.cubes->CubeToGameElement(a, d->gameObject());
    k.cubes->CubeToGameElement(d, a->gameObject());
    EXPECT_EQ(k.cubes->ListCube.size(), 2u) << "nor merged";
    EXPECT_TRUE(k.cubes->ListCube.Contains(d));
    EXPECT_EQ(d->levelCube, 2);
}

TEST(CubeManagerTest, PlacedCubeRaisedALevelIsDestroyedAndLeavesTheSet) {
    CubeScene k(2);
    ASSERT_TRUE(k.cubes->ListCube.Contains(k.placed));
    EXPECT_FALSE(k.placed->isCubeFromFabrika);
    // The reference turns false when the cube is destroyed, whereas the raw pointer in the scene
    // would dangle. Past the next frame only this reference may be asked.
    sg::Ref<Cube> placed(k.placed);
    AbstractCube* a = k.CubeAt(2, {0, 0, 0});
    k.cubes->NextLevelCube(k.placed);
    // The destruction takes effect by the end of this frame.
    k.Frame();
    EXPECT_FALSE(placed) << "a cube the scene placed is destroyed, not pooled";
    EXPECT_EQ(k.cubes->ListCube.size(), 2u) << "a and the level-3 cube; nothing destroyed stays in the set";
    for (AbstractCube* c : k.cubes->ListCube) EXPECT_TRUE(c == a || c->levelCube == 3);
}

// A hit on a figure of the same level removes both, sets off one burst and pays when the coins
// have flown: level 2 pays 2 * 2 = 4. On a figure of another level the cube and the figure stay,
// and nothing is paid even after the same wait.
TEST(CubeManagerTest, CubeHittingAFigureOfItsLevelPaysTwiceTheLevelWhenTheCoinsArrive) {
    for (int figurLevel : {2, 1}) {
        CubeScene k;
        // Made after the scene, so messages from building it are not captured.
        sg::LogCapture log;
        Figur* f = k.FigurAt(figurLevel, {0, 0, 5});
        AbstractCube* c = k.CubeAt(2, {0, 0, 4});
        k.cubes->CubeToGameElement(c, f->gameObject());
        if (figurLevel != 2) {
            EXPECT_TRUE(k.cubes->ListCube.Contains(c)) << "another level: the cube stays";
            EXPECT_EQ(k.figurs->GetCountFigur(), 1);
            k.Run(1.8f);
            EXPECT_FALSE(log.Contains("Coins counted"));
            continue;
        }
        EXPECT_FALSE(k.cubes->ListCube.Contains(c));
        EXPECT_EQ(k.figurs->GetCountFigur(), 0);
        EXPECT_EQ(SoftImpacts(k), 1);
        EXPECT_EQ(k.data->Int(DataMainPeremen::countCoin), 0) << "paid when the coins arrive";
        EXPECT_FALSE(log.Contains("Coins counted"));
        k.Run(1.8f);
        EXPECT_EQ(k.data->Int(DataMainPeremen::countCoin), 4);
        EXPECT_TRUE(log.Contains(sg::LogLevel::Info, "Coins counted: 4 (4 in all)"));
        // The whole payment is saved once, not once per coin.
        EXPECT_EQ(k.data->saves, 1);
    }
}

// The limit itself counts as far: a cube resting at 6.0 raises the event and one at 5.9 does not.
TEST(CubeManagerTest, CubeAtRestRaisesTheFarEventFromSixUnits) {
    for (float x : {5.9f, 6.0f}) {
        CubeScene k;
        AbstractCube* c = k.CubeAt(1, {x, 0, 0});
        // Turned to face along x, so the forward push moves the cube on that axis.
        c->transform()->SetRotation(sg::Quaternion::LookRotation({1, 0, 0}));
        c->GoForward();
        auto* cube = static_cast<Cube*>(c);
        k.Frame();
        EXPECT_TRUE(k.journal->journal.empty()) << "still moving";
        // The frame in motion has carried the cube onward, possibly past the limit from 5.9, so it
        // is both stopped and put back at x before the check.
        cube->_rigidbody->SetVelocity({0, 0, 0});
        c->transform()->SetPosition({x, 0, 0});
        k.Frame();
        EXPECT_EQ(k.journal->journal,
                  x < 6.0f ? std::vector<std::string>{} : std::vector<std::string>{"event"})
            << x;
        k.Run(0.5f);
        // A resting cube goes on meeting the condition in each later frame, so this shows that the
        // event is not repeated.
        EXPECT_LE(k.journal->journal.size(), 1u) << "reported once";
    }
}

// Each level has its own colour: a cube takes its level's material when made and again when it
// comes back from the pool at another level; a figure puts its level's material into the slot it
// names, leaving the others.
TEST(CubeManagerTest, CubesAndFiguresWearTheirLevelsMaterial) {
    CubeScene k;
    const std::vector<std::string> colours = {"color:#FF0000", "color:#00FF00", "color:#0000FF", "color:#FFFF00",
                                              "color:#00FFFF"};
    auto colourOf = [](sg::Renderer* r) { return r->material()->color(); };
    // Worked out from the test's own list, which repeats the configuration's order, so a wrong
    // level index shows as a wrong colour.
    auto expected = [&](int level) { return sg::AssetLibrary::RequireMaterial(colours[static_cast<std::size_t>(level)])->color(); };
    std::vector<AbstractCube*> cubes;
    // Four cubes at once use up the pool of four, and each gets a different colour.
    for (int level : {1, 2, 3, 4}) {
        AbstractCube* c = k.cubes->Creat(level);
        cubes.push_back(c);
        EXPECT_EQ(colourOf(c->gameObject()->GetComponent<sg::MeshRenderer>()), expected(level)) << level;
    }
    AbstractCube* first = cubes[0];
    k.cubes->Del(first);
    AbstractCube* again = k.cubes->Creat(3);
    ASSERT_EQ(again, first) << "the pool hands the same cube out";
    // The copy was green at level 1 and must now be yellow. A material set only when the copy is
    // first made would fail here.
    EXPECT_EQ(colourOf(again->gameObject()->GetComponent<sg::MeshRenderer>()), expected(3));

    Figur* f = nullptr;
    k.Build([&] {
        sg::GameObject* o = k.Object("Figur", k.playState->gameObject());
        auto* r = o->AddComponent<sg::MeshRenderer>();
        r->SetSharedMaterials({sg::AssetLibrary::RequireMaterial("color:#808080"),
                               sg::AssetLibrary::RequireMaterial("color:#808080")});
        f = o->AddComponent<Figur>();
        f->levelFigur = 2;
        // Slots count from 0, so this is the second of the two grey materials.
        f->nomerMaterial = 1;
        f->_renderer.Reset(r);
    });
    k.Frame();
    const auto& mats = f->_renderer->sharedMaterials();
    ASSERT_EQ(mats.size(), 2u);
    EXPECT_EQ(mats[0], sg::AssetLibrary::RequireMaterial("color:#808080")) << "the other slot is left";
    // Asking the library twice for the same colour gives the same material, so the slots are
    // compared as materials and not by colour.
    EXPECT_EQ(mats[1], sg::AssetLibrary::RequireMaterial(colours[2]));
}

// The limit is below 10 units: a figure at 9.9 is found and one at exactly 10 is not. A figure of
// level 2 stands closer still, to show that the level is checked as well.
TEST(FigurManagerTest, FindsOnlyNearFiguresOfTheLevelAndTheLastDeathCountsZeroThenAllDead) {
    CubeScene k;
    Figur* near = k.FigurAt(1, {0, 0, 9.9f});
    Figur* far = k.FigurAt(1, {10, 0, 0});
    k.FigurAt(2, {0, 0, 1});
    EXPECT_EQ(k.journal->journal, (std::vector<std::string>{"count 1", "count 2", "count 3"}));
    EXPECT_EQ(k.figurs->FindByFigur({0, 0, 0}, 1), near->GetPos());
    k.figurs->FigurDie(near);
    // When nothing is found the point asked about comes back, as with the cubes' friend search.
    EXPECT_EQ(k.figurs->FindByFigur({0, 0, 0}, 1), Vector3(0, 0, 0)) << "10 units is too far";
    // The second death of the same figure adds no "count" entry; the journal at the end goes from
    // 3 to 2 just once.
    k.figurs->FigurDie(near);  // once only
    k.figurs->FigurDie(far);
    // After two deaths the set holds just the level-2 figure, so its first entry is the last one
    // alive.
    IFigur* last = *k.figurs->figurS.begin();
    k.figurs->FigurDie(last);
    // The count of 0 is told before the event, so an observer of the event can rely on the count
    // already being up to date.
    EXPECT_EQ(k.journal->journal, (std::vector<std::string>{"count 1", "count 2", "count 3", "count 2",
                                                            "count 1", "count 0", "event"}));
}

// Notes the enemy events in order, with a name per observer so that each one's turn shows.
class EnemyJournal : public AbstractBehaviour, public IOnChangeCountEnemy, public IOnAllEnemysDie {
public:
    // Both observers write into one list owned by the test. Separate lists would lose the order
    // between them.
    std::vector<std::string>* journal = nullptr;
    std::string name;
    void Do(int count) override { journal->push_back(name + " count " + std::to_string(count)); }
    void Do() override { journal->push_back(name + " all dead"); }
};

// The smallest possible enemy. It does not register itself; the test adds it by hand, and the
// manager knows it by its address.
class PlainEnemy : public IEnemy {
public:
    void RegistationEnemy() override {}
};

TEST(EnemyManagerTest, CountsEnemiesInAndOutAndTellsEveryObserverWhenTheLastDies) {
    KitScene k;
    sg::ComponentRegistry::Register<EnemyJournal>("KitTestEnemyJournal");
    EnemyManager* enemies = nullptr;
    std::vector<std::string> journal;
    EnemyJournal* watchers[2] = {};
    k.Build([&] {
        enemies = k.Object("Enemies", k.playState->gameObject())->AddComponent<EnemyManager>();
        for (int i = 0; i < 2; ++i) {
            watchers[i] = k.Object("Watcher", k.playState->gameObject())->AddComponent<EnemyJournal>();
            watchers[i]->journal = &journal;
            watchers[i]->name = i == 0 ? "a" : "b";
        }
    });
    for (EnemyJournal* w : watchers) {
        w->Observe<IOnChangeCountEnemy>(enemies->OnChangeCountEnemy());
        w->Observe<IOnAllEnemysDie>(enemies->OnAllEnemysDie());
    }
    PlainEnemy one, two, three;
    enemies->EnemyAdd(&one);
    enemies->EnemyAdd(&two);
    enemies->EnemyAdd(&three);
    EXPECT_EQ(enemies->GetCountEnemy(), 3);
    // Both observers hear one change before the next enemy is added, in the order in which they
    // subscribed.
    EXPECT_EQ(journal, (std::vector<std::string>{"a count 1", "b count 1", "a count 2", "b count 2",
                                                 "a count 3", "b count 3"}));
    journal.clear();
    enemies->EnemyDie(&two);
    enemies->EnemyDie(&two);  // once only
    EXPECT_EQ(enemies->GetCountEnemy(), 2);
    EXPECT_EQ(journal, (std::vector<std::string>{"a count 2", "b count 2"}));
    enemies->EnemyDie(&three);
    enemies->EnemyDie(&one);
    EXPECT_EQ(enemies->GetCountEnemy(), 0);
    // On the last death both observers hear the count of 0 before either hears that all are dead.
    EXPECT_EQ(journal, (std::vector<std::string>{"a count 2", "b count 2", "a count 1", "b count 1",
                                                 "a count 0", "b count 0", "a all dead", "b all dead"}));
    EXPECT_TRUE(enemies->enemyS.empty());
    journal.clear();
    enemies->EnemyDie(&one);  // not in the set: no second "all dead"
    EXPECT_TRUE(journal.empty());
    // An enemy that has died may be added again, and counting starts anew from 1.
    enemies->EnemyAdd(&one);
    EXPECT_EQ(journal, (std::vector<std::string>{"a count 1", "b count 1"})) << "in play again";
}

}  // namespace
}  // namespace sg::test
