/*
 * Checks the start haptic and the coin flights with their callbacks, stored coin count and saves.
 * The scene builds a counter, a coin template, a factory with a small pool and the manager, whose
 * four phase lengths come from a tuning struct. Tests start a flight, step simulated time to just
 * before and just after a phase should end, and look at the coins still holding a pool pointer.
 * Positions are compared in canvas units, which equal pixels only at scale 1.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/kit/vibro_manager.h"
#include "foundation/kit/win_coin.h"
#include "foundation/kit/win_coin_manager.h"
#include "tests/foundation/kit/kit_fixture.h"

namespace sg::test {
namespace {

// The steps reach 0.46 s and 0.56 s, on either side of the half second. The later 2 s run would
// expose a start haptic that repeats.
TEST(VibroManagerTest, PlaysSelectionHalfASecondAfterStartAndEachAskedType) {
    KitScene k;
    VibroManager* vibro = nullptr;
    k.Build([&] { vibro = k.Object("Vibro")->AddComponent<VibroManager>(); });
    k.Run(0.46f);
    EXPECT_TRUE(k.haptics.played.empty());
    k.Run(0.1f);
    EXPECT_EQ(k.haptics.played, std::vector<sg::HapticTypes>{sg::HapticTypes::Selection});
    vibro->Vibro(sg::HapticTypes::SoftImpact);
    k.Run(2.0f);
    EXPECT_EQ(k.haptics.played,
              (std::vector<sg::HapticTypes>{sg::HapticTypes::Selection, sg::HapticTypes::SoftImpact}))
        << "the start haptic plays once";
}

// The coin flight with its pool, a counter at canvas (100, 1800) and a coin template.
// Authored values in place of the defaults; a canvas scale other than 1 uses a constant factor.
struct CoinTuning {
    // The phases run in this order, and the whole flight lasts their sum: by default 0 + 0.5 + 0.2
    // + 1.0 = 1.7 s. The callback is due at that moment.
    float timeWait1 = 0.0f, timeGo2 = 0.5f, timeWait3 = 0.2f, timeGo4 = 1.0f;
    float canvasScale = 1.0f;
};

struct CoinScene : KitScene {
    // Only the first wait is given here; the other members keep their defaults through aggregate
    // initialisation.
    explicit CoinScene(float timeWait1 = 0.0f) : CoinScene(CoinTuning{timeWait1}) {}
    explicit CoinScene(const CoinTuning& t) {
        // The scale is settled before the counter and the coins are built, so they are laid out on
        // the scaled canvas from the start.
        if (t.canvasScale != 1.0f) {
            canvas->scaleMode = sg::Canvas::ScaleMode::ConstantPixelSize;
            canvas->constantScaleFactor = t.canvasScale;
        }
        Build([&] {
            sg::GameObject* counter = UiObject("Counter", canvas->gameObject());
            counter->transform()->SetPosition({100, 1800, 0});
            counterRect = counter->GetComponent<sg::RectTransform>();
            sg::GameObject* coin = Template("CoinTemplate");
            // Both anchors at the lower-left corner make a coin's anchored position count from
            // there, so it can be compared directly with canvas coordinates such as (540, 960).
            coin->AddComponent<sg::RectTransform>()->SetAnchors({0, 0}, {0, 0});
            coin->AddComponent<WinCoin>();
            sg::GameObject* root = Object("Coins");
            factory = root->AddComponent<WinCoinFactory>();
            // Kept below the burst sizes of 4 and 5 used by the tests, so those bursts also show
            // that the pool grows.
            factory->poolSize = 3;
            factory->sablon.Reset(coin);
            manager = root->AddComponent<WinCoinManager>();
            manager->canvas.Reset(canvas);
            manager->target_4.Reset(counter->transform());
            manager->timeWait_1 = t.timeWait1;
            manager->timeGo_2 = t.timeGo2;
            manager->timeWait_3 = t.timeWait3;
            manager->timeGo_4 = t.timeGo4;
        });
        Frame();  // the service's first frame
    }
    // Collects the coins under the factory that still hold their pool pointer. Hidden coins count
    // too, so a coin waiting to appear is already flying, while one that has been given back is
    // not.
    std::vector<WinCoin*> Flying() {
        std::vector<WinCoin*> out;
        for (sg::Transform* t : factory->transform()->Children())
            if (auto* c = t->gameObject()->GetComponent<WinCoin>(); c && c->pool) out.push_back(c);
        return out;
    }
    WinCoinFactory* factory = nullptr;
    WinCoinManager* manager = nullptr;
    sg::RectTransform* counterRect = nullptr;
};

TEST(WinCoinManagerTest, BurstScattersFliesToTheCounterAndCallsBackOnceAfterTheWholeFlight) {
    CoinScene k;
    EXPECT_FLOAT_EQ(k.manager->HieghtRect_2(), 192.0f) << "10 % of 1920 pixels at scale 1";
    EXPECT_EQ(k.manager->PosCanTarget_4(), Vector2(100, 1800));
    int calls = 0;
    // Read before the burst so the final check works whatever amount the scene starts with.
    const int coinsBefore = k.data->Int(DataMainPeremen::countCoin);
    k.manager->ShowWinCoin({0, 0, 0}, 5, [&calls] { ++calls; });
    std::vector<WinCoin*> coins = k.Flying();
    ASSERT_EQ(coins.size(), 5u) << "the pool of 3 grows for a burst of 5";
    // The world origin projects to the middle of the 1080 by 1920 screen, which is (540, 960) on a
    // canvas of scale 1.
    for (WinCoin* c : coins) EXPECT_EQ(c->_rectTransform->anchoredPosition(), Vector2(540, 960));
    k.Frame();
    for (WinCoin* c : coins) EXPECT_TRUE(c->gameObject()->activeSelf()) << "all appear at once";
    // One frame of 0.02 s and this run make 0.60 s, inside the pause that lasts from 0.5 to 0.7 s.
    k.Run(0.58f);  // scattered, pausing
    for (WinCoin* c : coins)
        EXPECT_LE((c->_rectTransform->anchoredPosition() - Vector2(540, 960)).magnitude(), 192.0f + 1e-3f);
    k.Run(1.0f);  // 1.6 s after the call
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(k.Flying().size(), 5u);
    // This reaches 1.74 s, just past the 1.7 s of the whole flight; the step before it stopped at
    // 1.6 s.
    k.Run(0.14f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(k.Flying().empty()) << "every coin is back in its pool at the counter";
    // Giving a coin back leaves its position alone, so the pooled coins still show where they
    // landed.
    for (WinCoin* c : coins) EXPECT_EQ(c->_rectTransform->anchoredPosition(), Vector2(100, 1800));
    k.Run(2.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(k.data->Int(DataMainPeremen::countCoin), coinsBefore) << "the burst itself credits nothing";
}

// A count of zero or below makes no coins, yet the caller's callback must still come at 1.7 s,
// between the checks at 1.66 s and 1.74 s. Code that waits for the callback would otherwise hang.
TEST(WinCoinManagerTest, NoCoinsStillCallsBackAfterTheWholeFlight) {
    for (int count : {0, -2}) {
        CoinScene k;
        int calls = 0;
        k.manager->ShowWinCoin({0, 0, 0}, count, [&calls] { ++calls; });
        EXPECT_TRUE(k.Flying().empty());
        k.Run(1.66f);
        EXPECT_EQ(calls, 0) << count;
        k.Run(0.08f);
        EXPECT_EQ(calls, 1) << count;
    }
}

// Crediting won coins stores them and tells the observers how many came and how many there are.
TEST(WinCoinManagerTest, CreditingCoinsTellsItsObserversTheCountAndTheTotal) {
    CoinScene k;
    k.data->SetDataMain(DataMainPeremen::countCoin, std::int32_t{5}, false);
    struct Counted : IOnCoinsCounted, IObserverBase {
        std::vector<std::pair<int, int>> heard;
        void Do(int countCoin, int total) override { heard.emplace_back(countCoin, total); }
    } counted;
    ObserverHandlePtr handle;
    k.manager->OnCoinsCounted().Add(handle, &counted);
    k.manager->CreditWinCoins(3);
    k.manager->CreditWinCoins(2);
    EXPECT_EQ(k.data->Int(DataMainPeremen::countCoin), 10);
    // Starting from 5, the credits give the pairs (3, 8) and (2, 10): the total is told after the
    // new coins are added.
    EXPECT_EQ(counted.heard, (std::vector<std::pair<int, int>>{{3, 8}, {2, 10}}));
    // Disposed while both the observer and the manager still exist, so the manager is not left
    // with a pointer to a dead local.
    handle->Dispose();
}

TEST(WinCoinManagerTest, FirstWaitKeepsCoinsHiddenAtTheStart) {
    CoinScene k(0.3f);
    // No callback is given, and the test ends at 0.32 s, long before the flight would call one.
    k.manager->ShowWinCoin({0, 0, 0}, 2, nullptr);
    ASSERT_EQ(k.Flying().size(), 2u);
    k.Run(0.26f);
    for (WinCoin* c : k.Flying()) {
        EXPECT_FALSE(c->gameObject()->activeSelf());
        EXPECT_EQ(c->_rectTransform->anchoredPosition(), Vector2(540, 960));
    }
    k.Run(0.06f);
    for (WinCoin* c : k.Flying()) EXPECT_TRUE(c->gameObject()->activeSelf());
}

// Each phase of a coin's flight, checked just before and just after it ends, with phase lengths
// that all differ, a canvas of scale 2 (so that pixels and canvas units differ) and a burst from
// a point off the world origin.
TEST(WinCoinManagerTest, EachPhaseOfTheBurstEndsOnTimeOnAScaledCanvas) {
    // The phases end at 0.2, 0.6, 0.9 and 1.5 s after the call. As all four lengths differ, two
    // phases swapped by mistake would miss at least one check.
    CoinScene k(CoinTuning{0.2f, 0.4f, 0.3f, 0.6f, 2.0f});
    ASSERT_FLOAT_EQ(k.manager->HieghtRect_2(), 96.0f) << "10 % of 1920 pixels, halved";
    // the counter and the coins are anchored at the canvas's lower-left corner
    const Vector2 counter = k.counterRect->anchoredPosition();
    ASSERT_LT((k.manager->PosCanTarget_4() - counter).magnitude(), 1e-3f);
    ASSERT_LT((k.counterRect->position().xy() - counter * 2.0f).magnitude(), 1e-2f) << "pixels, twice";

    const Vector3 from{1.5f, -2.0f, 0.0f};
    // The expected start is worked out apart from the manager: world point to screen pixels, then
    // halved by the canvas scale.
    const Vector2 start = k.camera->WorldToScreenPoint(from).xy() / 2.0f;
    // If the start were near the middle, a burst that ignored `from` could pass; (270, 480) is the
    // middle in canvas units.
    ASSERT_GT((start - Vector2(270, 480)).magnitude(), 10.0f) << "off the middle of the screen";
    int calls = 0;
    k.manager->ShowWinCoin(from, 4, [&calls] { ++calls; });
    std::vector<WinCoin*> coins = k.Flying();
    ASSERT_EQ(coins.size(), 4u);
    auto at = [](WinCoin* c) { return c->_rectTransform->anchoredPosition(); };
    for (WinCoin* c : coins) EXPECT_LT((at(c) - start).magnitude(), 1e-3f);

    k.Run(0.18f);  // the first wait: hidden at the start
    for (WinCoin* c : coins) {
        EXPECT_FALSE(c->gameObject()->activeSelf());
        EXPECT_LT((at(c) - start).magnitude(), 1e-3f);
    }
    k.Run(0.04f);  // 0.22 s: shown, scattering
    for (WinCoin* c : coins) EXPECT_TRUE(c->gameObject()->activeSelf());

    k.Run(0.40f);  // 0.62 s: scattered, pausing
    std::vector<Vector2> scattered;
    for (WinCoin* c : coins) {
        scattered.push_back(at(c));
        EXPECT_LE((at(c) - start).magnitude(), 96.0f + 1e-3f);
    }
    k.Run(0.26f);  // 0.88 s: the pause holds them where they are
    for (std::size_t i = 0; i < coins.size(); ++i)
        EXPECT_LT((at(coins[i]) - scattered[i]).magnitude(), 1e-3f) << i;
    k.Run(0.06f);  // 0.94 s: on the way to the counter
    for (std::size_t i = 0; i < coins.size(); ++i) {
        const float left = (at(coins[i]) - counter).magnitude();
        // The coin must be at least one canvas unit nearer than where it paused, so rounding alone
        // cannot pass for movement.
        EXPECT_LT(left, (scattered[i] - counter).magnitude() - 1.0f) << i;
    }
    k.Run(0.54f);  // 1.48 s: nearly there, still flying
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(k.Flying().size(), 4u);
    for (WinCoin* c : coins) EXPECT_GT((at(c) - counter).magnitude(), 1e-2f);
    k.Run(0.04f);  // 1.52 s: the whole flight is over
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(k.Flying().empty());
    for (WinCoin* c : coins) EXPECT_LT((at(c) - counter).magnitude(), 1e-3f);
}

// A spent coin leaves from the counter and flies to the point given over the time given: on its
// way just before, there and back in its pool just after.
TEST(WinCoinManagerTest, ASpentCoinFliesFromTheCounterToThePoint) {
    CoinScene k;
    k.data->SetDataMain(DataMainPeremen::countCoin, std::int32_t{5}, false);
    k.manager->Target4_to_posCan({300, 400, 0}, 1, 0.6f);
    k.Frame();
    std::vector<WinCoin*> coins = k.Flying();
    ASSERT_EQ(coins.size(), 1u);
    WinCoin* c = coins[0];
    const Vector2 counter = k.manager->PosCanTarget_4();
    const Vector2 start = c->_rectTransform->anchoredPosition();
    // One frame has passed, so the coin may already have moved a little. The way from (100, 1800)
    // to (300, 400) is about 1414 units, which allows it about 141.
    EXPECT_LT((start - counter).magnitude(), (Vector2(300, 400) - counter).magnitude() * 0.1f)
        << "it leaves from the counter";
    // With the first frame this reaches 0.54 s of the 0.6 s flight; the next run reaches 0.64 s.
    k.Run(0.52f);
    EXPECT_NE(c->pool, nullptr);
    EXPECT_GT((c->_rectTransform->anchoredPosition() - Vector2(300, 400)).magnitude(), 0.1f);
    k.Run(0.1f);
    EXPECT_EQ(c->pool, nullptr);
    EXPECT_LT((c->_rectTransform->anchoredPosition() - Vector2(300, 400)).magnitude(), 1e-3f);
}

// Takes 3 coins from 10, one at once and one more after each tenth of a second, giving 9, 8 and 7.
// Three coins therefore leave the count before a single save, which keeps the number of writes
// down.
TEST(WinCoinManagerTest, SpendingFlightTakesOneCoinPerTenthOfASecondAndSavesOnceAfterTheLast) {
    CoinScene k;
    k.data->SetDataMain(DataMainPeremen::countCoin, std::int32_t{10}, false);
    k.manager->Target4_to_posCan({300, 400, 0}, 3, 0.5f);
    k.Frame();
    EXPECT_EQ(k.data->Int(DataMainPeremen::countCoin), 9);
    EXPECT_EQ(k.Flying().size(), 1u);
    k.Run(0.1f);
    EXPECT_EQ(k.data->Int(DataMainPeremen::countCoin), 8);
    k.Run(0.1f);
    EXPECT_EQ(k.data->Int(DataMainPeremen::countCoin), 7);
    EXPECT_EQ(k.data->saves, 0);
    k.Run(0.12f);
    // The save does not wait for the landing: at about 0.34 s the last coin, which left at about
    // 0.2 s with 0.5 s to fly, is still on its way.
    EXPECT_EQ(k.data->saves, 1);
    k.Run(1.0f);
    EXPECT_EQ(k.data->Int(DataMainPeremen::countCoin), 7);
    EXPECT_EQ(k.data->saves, 1);
    EXPECT_TRUE(k.Flying().empty());
}

}  // namespace
}  // namespace sg::test
