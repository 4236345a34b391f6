// SDL's keys as the input model's keys: a pure mapping, so it runs without a display.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/platform/sdl_keys.h"

using namespace sg;

TEST(SdlKeys, EachKeyMapsToTheKeyOfItsNameByItsPlaceOnTheKeyboard) {
    const struct {
        int scancode;
        const char* name;
    } cases[] = {
        {SDL_SCANCODE_A, "A"},
        {SDL_SCANCODE_Z, "Z"},
        {SDL_SCANCODE_N, "N"},
        // SDL counts the digit row 1 ... 9, 0; the model counts 0 ... 9.
        {SDL_SCANCODE_1, "1"},
        {SDL_SCANCODE_9, "9"},
        {SDL_SCANCODE_0, "0"},
        {SDL_SCANCODE_F1, "F1"},
        {SDL_SCANCODE_F3, "F3"},
        {SDL_SCANCODE_F11, "F11"},
        {SDL_SCANCODE_F12, "F12"},
        {SDL_SCANCODE_ESCAPE, "Escape"},
        {SDL_SCANCODE_AC_BACK, "Escape"},
        {SDL_SCANCODE_RETURN, "Enter"},
        {SDL_SCANCODE_KP_ENTER, "Enter"},
        {SDL_SCANCODE_SPACE, "Space"},
        {SDL_SCANCODE_LEFT, "Left"},
        {SDL_SCANCODE_RSHIFT, "RightShift"},
        {SDL_SCANCODE_GRAVE, "Grave"},
    };
    for (const auto& c : cases) EXPECT_EQ(KeyName(KeyFromSdlScancode(c.scancode)), c.name) << c.scancode;
    EXPECT_EQ(KeyFromSdlScancode(SDL_SCANCODE_F13), Key::None);
    EXPECT_EQ(KeyFromSdlScancode(SDL_SCANCODE_UNKNOWN), Key::None);
}
