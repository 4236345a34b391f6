/*
 * Opens the game's window or an offscreen drawing context and runs the game one frame at a time.
 * The settings built from the command line decide in the constructor which of the two is made, if
 * either; Attach then gives the engine a matching renderer, and must come before the first Frame
 * for anything to be drawn. With a window, Frame ticks the engine first, then handles screenshots,
 * resizing, keys and the overlay, and swaps the buffers last. Scheduled screenshots follow game
 * time, while the window's step and the frame statistics follow the steady clock.
 */
#include "app/game/window_screen.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "app/common/content_dir.h"
#include "app/game/host.h"
#include "app/game/options.h"
#include "app/game/window_pause.h"
#include "engine/core/bounded_file.h"
#include "engine/core/log.h"
#include "engine/platform/sdl_platform.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/offscreen_gl.h"
#include "engine/ui/pointer.h"
#include "foundation/input/swipe_manager.h"
#include "foundation/input/swipe_manager2.h"
#include "foundation/input/touch_manager.h"

namespace silkgrove {

// Exactly three conversions must succeed: "720x1280" gives 3, "720x1280p" fills `extra` and gives
// 4, and "720 x 1280" stops at 2 because %c takes the space. The outputs are written only after
// the range check, so a refused text leaves the caller's defaults alone.
bool ParseSize(const std::string& text, int& width, int& height) {
    int w = 0, h = 0;
    char x = 0, extra = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X'))
        return false;
    if (w < 16 || h < 16 || w > 16384 || h > 16384) return false;
    width = w;
    height = h;
    return true;
}

ScreenSettings ScreenSettingsFor(const Options& options, const std::filesystem::path& dataDir) {
    ScreenSettings s;
    s.window = !options.headless;
    // Text that does not parse leaves sizeGiven false, and a run without a window then uses 1080 x
    // 1920.
    if (!options.size.empty()) s.sizeGiven = ParseSize(options.size, s.width, s.height);
    s.screenshotsDir = options.screenshotsDir;
    s.every = options.every;
    s.dataDir = dataDir;
    s.contentDir = FindContentDir();
    s.reportFrameTimes = options.reportFrameTimes;
    return s;
}

GameScreen::GameScreen(const ScreenSettings& s) : settings(s), pause(std::make_unique<WindowPause>()) {
    if (settings.window) {
        sg::SdlWindowOptions options;
        options.width = settings.width;
        options.height = settings.height;
        options.openGl = true;
        options.vsync = true;
        window = std::make_unique<sg::SdlPlatform>(options);
        // Set before any renderer exists, so draws() already answers true between construction and
        // Attach.
        willDraw = true;
    } else if (!settings.screenshotsDir.empty()) {
        std::string reason;
        offscreen = sg::OffscreenGl::Create(&reason);
        if (!offscreen)
            throw sg::EngineError("--screenshots: frames cannot be rendered offscreen: " + reason);
        sg::Log::Info("rendering offscreen: " + offscreen->Description());
        willDraw = true;
    }
    if (!settings.screenshotsDir.empty()) {
        // The error code keeps these two checks from throwing; create_directories below takes
        // none, so a folder that cannot be made ends construction with a filesystem error.
        std::error_code ec;
        if (std::filesystem::exists(settings.screenshotsDir, ec) &&
            !std::filesystem::is_directory(settings.screenshotsDir, ec))
            throw sg::EngineError("--screenshots: " + sg::PrintableForMessage(settings.screenshotsDir) +
                                  " is not a folder");
        std::filesystem::create_directories(settings.screenshotsDir);
    }
    last = std::chrono::steady_clock::now();
}

GameScreen::~GameScreen() {
    if (!settings.screenshotsDir.empty() && shotCount > 0)
        sg::Log::Info("wrote " + std::to_string(shotCount) + " frame(s) into " +
                      std::filesystem::absolute(settings.screenshotsDir).string());
}

// An offscreen run also gets `headless`: its context only serves drawing, not input.
sg::Platform& GameScreen::PlatformOr(sg::Platform& headless) {
    if (window) return *window;
    return headless;
}

void GameScreen::Attach(sg::Engine& engine) {
    if (!willDraw) return;
    sg::GlRenderer::Options options;
    options.contentDir = settings.contentDir;
    // The target has to match the context the constructor made. Session declares the screen before
    // the engine, so that context outlives the engine.
    options.target = window ? sg::GlRenderer::Target::Window : sg::GlRenderer::Target::Offscreen;
    // A page drawn by a software rasteriser (no GPU: SwiftShader) pays for every sample on the
    // CPU, four times over at a phone's pixel density; a GPU's multisampling is nearly free.
    if (RunsInBrowser() && DrawnInSoftware()) options.samples = 1;
    renderer = &engine.AddSystem<sg::GlRenderer>(options);
}

// Each call moves `last`, so a second call in the same frame would measure next to nothing. The
// clamp keeps the step above zero and turns a 2 s stall into a step of 0.1 s.
float GameScreen::RealDelta() {
    const auto now = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(now - last).count();
    last = now;
    return float(std::clamp(seconds, 1e-4, 0.1));
}

bool GameScreen::Frame(sg::Engine& engine, float delta) {
    // A hidden window skips everything below, tick included, yet a request to close it still ends
    // the loop.
    if (window && WaitsWhileHidden(engine)) return !window->QuitRequested();
    if (window && delta <= 0)
        delta = RealDelta();
    else if (delta <= 0)
        delta = 1.0f / 60.0f;
    const auto started = std::chrono::steady_clock::now();
    // Done ahead of the tick so that this frame already runs with the new insets.
    if (window) FollowInsets(engine);
    engine.Tick(delta);
    WriteDueScreenshots(engine);
    if (window) {
        if (window->resizedThisFrame()) FollowResize(engine);
        HandleKeys(engine);
        UpdateOverlay(engine);
        window->window().SwapBuffers();
        if (!shownFirst) {
            shownFirst = true;
            sg::Log::Info("the window shows its first frame (" + std::to_string(engine.screenWidth) + "x" +
                          std::to_string(engine.screenHeight) + " pixels)");
        }
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    // Zero means no frame measured yet, so the first time is taken whole. Later ones count a
    // tenth: 16 ms followed by a 36 ms frame gives 14.4 + 3.6 = 18 ms.
    smoothedMs = smoothedMs == 0 ? ms : smoothedMs * 0.9 + ms * 0.1;
    if (settings.reportFrameTimes) frameMs.push_back(ms);
    return !(window && window->QuitRequested());
}

void GameScreen::FollowInsets(sg::Engine& engine) {
    const sg::Engine::ScreenInsets insets = ScreenInsets();
    if (insets == engine.screenInsets) return;
    engine.screenInsets = insets;
    char line[120];
    std::snprintf(line, sizeof line, "screen insets: left %d, top %d, right %d, bottom %d pixels", insets.left,
                  insets.top, insets.right, insets.bottom);
    sg::Log::Info(line);
}

bool GameScreen::WaitsWhileHidden(sg::Engine& engine) {
    if (!window->isHidden() && !waitingHidden) return false;
    if (window->isHidden()) {
        // Out of sight the game does not run: no frame, the game's clock still. Only the window's
        // events are read, to see it shown again (nothing else arrives while it is hidden).
        static sg::PointerFrame unseen;
        window->Poll(engine, 0, unseen);
    }
    // Asked again because the poll may just have read the event that shows the window;
    // waitingHidden also limits the log line to one per absence.
    if (window->isHidden()) {
        if (!waitingHidden)
            sg::Log::Info("the window is out of sight: the game waits at " +
                          std::to_string(engine.time().time) + " s of game time");
        waitingHidden = true;
        return true;
    }
    waitingHidden = false;
    last = std::chrono::steady_clock::now();  // the time out of sight is not played
    sg::Log::Info("the window is in sight again: the game goes on from " + std::to_string(engine.time().time) +
                  " s of game time");
    return false;
}

void GameScreen::WriteDueScreenshots(sg::Engine& engine) {
    if (!renderer || settings.screenshotsDir.empty()) return;
    const double t = engine.time().time;
    // The tolerance lets a summed time just short of the mark count: 1.9999995 passes for 2. One
    // picture is written even when several marks have gone by: with marks 1 s apart, a frame at
    // 3.2 moves nextShot from 1 to 4. The 1e-3 floor keeps that loop finite when `every` is 0.
    if (t + 1e-6 < nextShot) return;
    char name[64];
    std::snprintf(name, sizeof name, "t%08.3f.png", t);
    const std::string path = (std::filesystem::path(settings.screenshotsDir) / name).string();
    renderer->SaveScreenshot(path);
    files.push_back(path);
    ++shotCount;
    while (nextShot <= t + 1e-6) nextShot += std::max(settings.every, 1e-3);
}

void GameScreen::FollowResize(sg::Engine& engine) {
    // Canvases follow the screen by themselves (their scale factor, at the start of each frame);
    // the touch and swipe services measure the screen when they start, so they measure again.
    resizeScratch.clear();
    // Start runs again on live services here, so in these three classes it must bear repeated
    // calls.
    engine.FindObjectsOfType<sg::Component>(resizeScratch);
    for (sg::Component* c : resizeScratch)
        if (dynamic_cast<Foundation::TouchManager*>(c) || dynamic_cast<Foundation::SwipeManager*>(c) ||
            dynamic_cast<Foundation::SwipeManager2*>(c))
            c->Start();
    sg::Log::Info("window resized to " + std::to_string(engine.screenWidth) + "x" +
                  std::to_string(engine.screenHeight) + " pixels");
}

void GameScreen::HandleKeys(sg::Engine& engine) {
    const sg::Input& input = sg::Input::Of(engine);
    if (input.KeyDown(sg::Key::F11)) window->window().SetFullscreen(!window->window().isFullscreen());
    if (input.KeyDown(sg::Key::F3)) overlay = !overlay;
    if (input.KeyDown(sg::Key::F12) && renderer) {
        std::error_code ec;
        std::filesystem::create_directories(settings.dataDir / "screenshots", ec);
        char name[80];
        // The count keeps names apart when F12 is pressed twice during a pause, where game time
        // stands still.
        std::snprintf(name, sizeof name, "screenshot_%04d_t%08.3f.png", ++shotCount, engine.time().time);
        const std::string path = (settings.dataDir / "screenshots" / name).string();
        // An EngineError is only logged here and play goes on; from WriteDueScreenshots it would
        // leave Frame.
        try {
            renderer->SaveScreenshot(path);
            files.push_back(path);
            sg::Log::Info("screenshot: " + path);
        } catch (const sg::EngineError& e) {
            sg::Log::Error(e.what());
        }
    }
    // Needed each frame, key or not: if a level switch took the pause away, this gives the clock
    // its speed back.
    pause->Follow(engine);
    // One branch at most runs per frame, so Escape and a click together cannot undo each other.
    // Losing focus while paused changes nothing, since Pause returns early.
    if (input.KeyDown(sg::Key::Escape)) {
        if (pause->paused(engine))
            pause->Resume(engine);
        else
            pause->Pause(engine);
    } else if (window->focusLostThisFrame()) {
        pause->Pause(engine);
    } else if (input.pressedThisFrame() && pause->paused(engine)) {
        pause->Resume(engine);
    }
}

void GameScreen::UpdateOverlay(sg::Engine& engine) {
    if (!renderer) return;
    std::string text;
    if (pause->paused(engine) && !pause->showsPanel(engine)) text = "Paused: Escape or a click goes on\n";
    if (overlay) {
        const auto& s = renderer->stats();
        char line[160];
        std::snprintf(line, sizeof line, "%.1f ms a frame (render %.1f ms)\n%d draw calls, %d triangles",
                      smoothedMs, s.renderMs, s.drawCalls, s.triangles);
        text += line;
    }
    // Set on every call, so an empty text clears what was shown before.
    renderer->SetOverlayText(std::move(text));
}

std::string GameScreen::FrameTimeReport() const {
    if (frameMs.empty()) return "no frames timed";
    std::vector<double> sorted = frameMs;
    std::sort(sorted.begin(), sorted.end());
    const double mean = std::accumulate(sorted.begin(), sorted.end(), 0.0) / double(sorted.size());
    // The index is cut to a whole number: 50 frames give 47.5, so element 47, the 48th fastest; a
    // single frame gives element 0.
    const double p95 = sorted[std::min(sorted.size() - 1, std::size_t(double(sorted.size()) * 0.95))];
    char line[200];
    std::snprintf(
        line, sizeof line,
        "frame times over %zu frames: mean %.2f ms (%.0f per second), 95%% %.2f ms, slowest %.2f ms",
        sorted.size(), mean, mean > 0 ? 1000.0 / mean : 0.0, p95, sorted.back());
    return line;
}

}  // namespace silkgrove
