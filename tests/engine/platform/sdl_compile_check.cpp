// Compiled, never run: the windowed platform is a pointer source the main loop can drive.
#include <type_traits>

#include "engine/platform/sdl_platform.h"

static_assert(std::is_base_of_v<sg::Platform, sg::SdlPlatform>);
static_assert(std::is_constructible_v<sg::SdlPlatform, const sg::SdlWindowOptions&>);
static_assert(!std::is_copy_constructible_v<sg::SdlWindow>);
