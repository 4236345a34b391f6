/*
 * Checks that the engine's time scale follows the handles that are active in the manager. Each
 * Begin or End recomputes the product of all active scales and writes it to the engine. The later
 * tests cover a debug component that takes part only while it is enabled, and a label that shows
 * the current value.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "foundation/core/time_scale_manager.h"

namespace {

using namespace Foundation;

TEST(TimeScaleTest, TheScaleIsTheProductOfTheActiveHandles) {
    sg::Engine engine;
    auto& scene = engine.CreateScene("s");
    // An odd starting value makes it visible that the manager resets the scale when it is added.
    engine.SetTimeScale(3);
    auto* m = scene.CreateGameObject("m")->AddComponent<TimeScaleManager>();
    EXPECT_EQ(engine.timeScale(), 1.0f) << "the manager starts from 1";
    TimeScaleHandle a, b, stop, idle;
    m->BeginTimeScale(&a, 0.5f);
    m->BeginTimeScale(&b, 0.2f);
    // 0.5 times 0.2 gives 0.1. Ending the first handle leaves 0.2, so End does not have to undo
    // anything by division, which a scale of 0 would make impossible.
    EXPECT_FLOAT_EQ(engine.timeScale(), 0.1f);
    m->EndTimeScale(&a);
    EXPECT_FLOAT_EQ(engine.timeScale(), 0.2f);
    EXPECT_FALSE(a.IsValid());
    EXPECT_EQ(a.Scale(), 0.0f);
    m->BeginTimeScale(&stop, 0.0f);
    EXPECT_EQ(engine.timeScale(), 0.0f);
    m->EndTimeScale(&idle);
    EXPECT_EQ(engine.timeScale(), 0.0f) << "ending an idle handle recomputes from the others";
    m->EndTimeScale(&stop);
    m->EndTimeScale(&b);
    // With no handle left the product is exactly 1.
    EXPECT_EQ(engine.timeScale(), 1.0f);
}

TEST(TimeScaleTest, DebugComponentActsOnlyWhileEnabledLater) {
    sg::Engine engine;
    auto& scene = engine.CreateScene("s");
    scene.CreateGameObject("m")->AddComponent<TimeScaleManager>();
    auto* d = scene.CreateGameObject("d")->AddComponent<TimeScaleDebug>();
    EXPECT_FALSE(d->enabled());
    EXPECT_EQ(engine.timeScale(), 1.0f);
    d->SetEnabled(true);
    EXPECT_FLOAT_EQ(engine.timeScale(), 0.5f);
    d->SetEnabled(false);
    EXPECT_EQ(engine.timeScale(), 1.0f);
}

TEST(TimeScaleTest, IndicatorTextUsesTheShortestNumber) {
    EXPECT_EQ(FormatTimeScale(1.0f), "TimeScale: 1");
    EXPECT_EQ(FormatTimeScale(0.1f), "TimeScale: 0.1");
    EXPECT_EQ(FormatTimeScale(0.25f), "TimeScale: 0.25");
}

}  // namespace

#include "foundation/core/time_scale_debug_indicator.h"

namespace {

// The label must refresh on a tick that has no game time in it, or it would never show 0.
TEST(TimeScaleTest, IndicatorShowsTheScaleEvenWhileTimeStands) {
    sg::Engine engine;
    auto& scene = engine.CreateScene("s");
    auto* m = scene.CreateGameObject("m")->AddComponent<Foundation::TimeScaleManager>();
    auto* go = scene.CreateGameObject("label");
    auto* label = go->AddComponent<sg::RichLabel>();
    go->AddComponent<Foundation::TimeScaleDebugIndicator>();
    Foundation::TimeScaleHandle stop;
    m->BeginTimeScale(&stop, 0.0f);
    engine.Tick(0.02f);
    EXPECT_EQ(label->text, "TimeScale: 0");
    m->EndTimeScale(&stop);
    engine.Tick(0.02f);
    EXPECT_EQ(label->text, "TimeScale: 1");
}

}  // namespace
