/*
 * Checks that one engine tick takes the screen size and the scripted press from a HeadlessPlatform
 * installed as Input's source, and that a platform of zero width is refused.
 */
#include <gtest/gtest.h>

#include "engine/platform/headless_platform.h"

using namespace sg;

TEST(HeadlessPlatform, WritesItsScreenSizeAndForwardsThePointer) {
    Engine engine;
    // Starting from 1 x 1 shows that the tick overwrites the size with the platform's 720 x 1280.
    engine.screenWidth = 1;
    engine.screenHeight = 1;
    ScriptedPointer script;
    script.Press({100, 200});
    HeadlessPlatform platform(720, 1280, &script);
    EXPECT_FALSE(platform.QuitRequested());
    EXPECT_FALSE(platform.HasWindow());
    Input::Of(engine).SetSource(&platform);
    engine.Tick(1 / 60.f);
    EXPECT_EQ(engine.screenWidth, 720);
    EXPECT_EQ(engine.screenHeight, 1280);
    EXPECT_TRUE(Input::Of(engine).pressedThisFrame());
    EXPECT_EQ(Input::Of(engine).position(), Vector2(100, 200));
}

TEST(HeadlessPlatform, DefaultsToAPortraitPhoneAndRejectsAnEmptyScreen) {
    Engine engine;
    HeadlessPlatform platform;
    platform.ApplyScreen(engine);
    EXPECT_EQ(engine.screenWidth, 1080);
    EXPECT_EQ(engine.screenHeight, 1920);
    EXPECT_THROW(HeadlessPlatform(0, 100), EngineError);
}
