#pragma once
// What the game shows, and where: a window with the renderer when there is a display, frames
// rendered offscreen (EGL on Mesa) when screenshots are asked for without one, or nothing (the
// tests' headless path). The main loop asks it for the platform, attaches it to the engine and
// lets it close every frame:
//
//     silkgrove::GameScreen screen(settings);
//     sg::Platform& platform = screen.PlatformOr(headless);
//     ... make the engine ...
//     screen.Attach(engine);
//     while (screen.Frame(engine, delta)) {}
//
// With a window: a real-time loop with vsync that ends when the window closes; F11 switches to
// the whole screen and back, F12 writes a PNG screenshot into the data folder (its path in the
// log), F3 shows the frame time, draw calls and triangles, Escape pushes a pause state over the
// level's scene states (Escape again or a click goes on), and losing the focus pauses the same way.
// --screenshots DIR --every S writes a frame every S seconds of game time into DIR, named by
// the game time ("t0002.000.png"), with a window or without.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/platform.h"

namespace sg {
class GlRenderer;
class OffscreenGl;
class SdlPlatform;
}  // namespace sg

namespace silkgrove {

class WindowPause;

struct ScreenSettings {
    // Open a window (there is a display and --headless was not given).
    bool window = false;
    // Pixels (window units for a window).
    int width = 720;
    int height = 1280;
    bool sizeGiven = false;
    // Folder of the --screenshots frames ("" none) and their distance in seconds of game time.
    std::string screenshotsDir;
    double every = 1.0;
    // Where F12 writes.
    std::filesystem::path dataDir;
    std::filesystem::path contentDir;
    // Collect each frame's time for FrameTimeReport().
    bool reportFrameTimes = false;
};

// "720x1280" as a size; false (and the size untouched) when the text is not one.
bool ParseSize(const std::string& text, int& width, int& height);

struct Options;
// The settings the command line asks for: a window unless --headless (the caller has turned a
// missing display into --headless), --size, --screenshots and --every, F12 into `dataDir`.
ScreenSettings ScreenSettingsFor(const Options& options, const std::filesystem::path& dataDir);

class GameScreen {
public:
    // Opens the window or the offscreen context; throws EngineError when the window was asked for
    // and cannot be opened, or the offscreen context is needed and there is no EGL device.
    explicit GameScreen(const ScreenSettings& settings);
    ~GameScreen();
    GameScreen(const GameScreen&) = delete;
    GameScreen& operator=(const GameScreen&) = delete;

    bool hasWindow() const { return window != nullptr; }
    // The screen size of a run without a window: --size, else a phone's 1080 x 1920.
    int headlessWidth() const { return settings.sizeGiven ? settings.width : 1080; }
    int headlessHeight() const { return settings.sizeGiven ? settings.height : 1920; }
    // Frames are drawn (a window, or offscreen for screenshots).
    bool draws() const { return renderer != nullptr || willDraw; }
    // The window's platform, or `headless` without a window.
    sg::Platform& PlatformOr(sg::Platform& headless);
    // Adds the renderer to the engine (nothing when nothing is drawn).
    void Attach(sg::Engine& engine);
    // Ticks the engine one frame of `delta` seconds (with a window and delta <= 0: the real time
    // since the last frame, at most 0.1 s), then writes the screenshots due, handles the window's
    // keys and shows the frame. False once the window has been closed.
    bool Frame(sg::Engine& engine, float delta);
    // Seconds since the last Frame, for the loop's real-time step.
    float RealDelta();

    sg::GlRenderer* glRenderer() const { return renderer; }
    // A line with the average, the slowest and the 95th percentile frame times.
    std::string FrameTimeReport() const;
    // The screenshots written so far (paths).
    const std::vector<std::string>& written() const { return files; }

private:
    void WriteDueScreenshots(sg::Engine& engine);
    void HandleKeys(sg::Engine& engine);
    void FollowResize(sg::Engine& engine);
    void UpdateOverlay(sg::Engine& engine);
    // True while the window is out of sight (the frame is skipped); says when it is and when the
    // game goes on.
    bool WaitsWhileHidden(sg::Engine& engine);
    // Takes the host's safe-area insets as the engine's screen insets (said when they change).
    void FollowInsets(sg::Engine& engine);

    ScreenSettings settings;
    std::unique_ptr<sg::SdlPlatform> window;
    std::unique_ptr<sg::OffscreenGl> offscreen;
    std::unique_ptr<WindowPause> pause;
    sg::GlRenderer* renderer = nullptr;
    bool willDraw = false;
    bool overlay = false;
    bool shownFirst = false;
    bool waitingHidden = false;
    double nextShot = 0;
    int shotCount = 0;
    std::vector<std::string> files;
    std::vector<double> frameMs;
    std::vector<sg::Component*> resizeScratch;
    std::chrono::steady_clock::time_point last;
    double smoothedMs = 0;
};

}  // namespace silkgrove
