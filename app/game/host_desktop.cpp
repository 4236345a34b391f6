/*
 * Answers the host's questions for a desktop: the environment tells whether a window can open,
 * files go through the engine's shared POSIX file system, and the page-only functions return
 * neutral values or throw.
 */
#include <cstdlib>
#include <stdexcept>

#include "app/game/host.h"

namespace silkgrove {

bool RunsInBrowser() {
    return false;
}

bool HasDisplay() {
    // Tests whether either variable exists, not what it holds: one set to an empty text still
    // counts as a display.
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

sg::FileSystem& GameFileSystem() {
    return sg::PosixFileSystem::Instance();
}

std::unique_ptr<sg::IHaptics> MakeHaptics() {
    return std::make_unique<sg::DesktopHaptics>();
}

sg::Engine::ScreenInsets ScreenInsets() {
    return {};
}

bool DrawnInSoftware() {
    return false;
}

void StartBrowserLoop(std::function<bool()>) {
    throw std::logic_error("StartBrowserLoop: there is no browser on the desktop");
}

}  // namespace silkgrove
