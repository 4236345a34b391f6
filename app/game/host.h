#pragma once
// What differs between the machine the game runs on: a desktop (Linux with or without a display)
// or a web page (the WebAssembly build in a browser). host_desktop.cpp and host_browser.cpp each
// define these; the build links the one of its target.
#include <functional>
#include <memory>

#include "engine/core/engine.h"
#include "engine/io/file_system.h"
#include "engine/services/haptics.h"

namespace silkgrove {

// True in the browser build.
bool RunsInBrowser();
// Whether a window can be opened (a display on the desktop; always in a page).
bool HasDisplay();
// The file system the save file and the preferences go through. In the page it is the browser's
// persistent storage, written back after every durable step (each folder sync).
sg::FileSystem& GameFileSystem();
// The device's haptics: a log line on the desktop, the vibration API where a browser has it.
std::unique_ptr<sg::IHaptics> MakeHaptics();
// The screen's edges that a notch or rounded corners cover, in pixels (none on the desktop; in a
// page, the browser's safe-area insets).
sg::Engine::ScreenInsets ScreenInsets();
// Page only: the page's WebGL is drawn by a software rasteriser (no GPU); false on the desktop.
// Asked once the window's context exists.
bool DrawnInSoftware();
// Page only: calls `step` once per animation frame until it returns false; returns at once.
void StartBrowserLoop(std::function<bool()> step);

}  // namespace silkgrove
