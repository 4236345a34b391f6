// The web page's side of the host: the save folder on the browser's persistent storage (the page's
// script mounts it and reads it back before the game starts; see web/pre.js), the vibration API
// (asked only once the player has touched the page: the browser refuses it before), the screen's
// safe-area insets (measured by web/pre.js), and the animation-frame loop.
#include <emscripten.h>

#include <utility>

#include "app/game/host.h"
#include "engine/core/log.h"

namespace silkgrove {
namespace {

// Set by a folder sync, the step that makes a save durable on a disk: in the page the folder's
// files then go back to IndexedDB, once the frame's save has taken all its steps (a write-back
// runs asynchronously and must not see a save's temporary files come and go).
bool persistDue = false;

class BrowserFileSystem final : public sg::PosixFileSystem {
public:
    void SyncDirectory(const std::filesystem::path& folder) override {
        sg::PosixFileSystem::SyncDirectory(folder);
        persistDue = true;
    }
};

// Writes the save folder back to the browser's storage (web/pre.js keeps write-backs from
// overlapping and tries again after one that failed).
void PersistIfDue() {
    if (!persistDue) return;
    persistDue = false;
    EM_ASM({
        if (Module.silkgrovePersist) Module.silkgrovePersist();
    });
}

// Milliseconds of vibration for each kind of haptic (0: none).
int VibrationMs(sg::HapticTypes type) {
    switch (type) {
        case sg::HapticTypes::Selection:
            return 8;
        case sg::HapticTypes::LightImpact:
            return 12;
        case sg::HapticTypes::SoftImpact:
            return 16;
        case sg::HapticTypes::MediumImpact:
            return 20;
        case sg::HapticTypes::RigidImpact:
            return 24;
        case sg::HapticTypes::HeavyImpact:
            return 35;
        case sg::HapticTypes::Success:
            return 30;
        case sg::HapticTypes::Warning:
            return 45;
        case sg::HapticTypes::Failure:
            return 60;
        case sg::HapticTypes::None:
            return 0;
    }
    return 0;
}

class VibrationHaptics final : public sg::IHaptics {
public:
    void Play(sg::HapticTypes type) override {
        const int ms = VibrationMs(type);
        if (ms <= 0) return;
        // clang-format off
        const int asked = EM_ASM_INT({
            if (!self.navigator || !navigator.vibrate) return 0;
            // before the player's first touch the browser refuses it (web/pre.js sees that touch)
            if (!Module.silkgroveTouched) return 0;
            navigator.vibrate($0);
            return 1;
        }, ms);
        // clang-format on
        sg::Log::Debug(std::string("Haptic: ") + sg::HapticTypeName(type) +
                       (asked ? "" : " (not asked: no touch on the page yet)"));
    }
};

std::function<bool()>& LoopStep() {
    static std::function<bool()> step;
    return step;
}

void RunLoopStep() {
    const bool more = LoopStep()();
    PersistIfDue();
    if (!more) emscripten_cancel_main_loop();
}

}  // namespace

bool RunsInBrowser() {
    return true;
}

bool HasDisplay() {
    return true;
}

sg::FileSystem& GameFileSystem() {
    static BrowserFileSystem fs;
    return fs;
}

std::unique_ptr<sg::IHaptics> MakeHaptics() {
    return std::make_unique<VibrationHaptics>();
}

sg::Engine::ScreenInsets ScreenInsets() {
    // clang-format off
    const auto side = [](int i) {
        return EM_ASM_INT({ var v = Module.silkgroveInsets; return v ? Math.max(0, Math.round(v[$0])) : 0; }, i);
    };
    // clang-format on
    return {side(0), side(1), side(2), side(3)};
}

bool DrawnInSoftware() {
    // clang-format off
    return EM_ASM_INT({
        var gl = Module.ctx;
        if (!gl) return 0;
        var info = gl.getExtension('WEBGL_debug_renderer_info');
        var name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER) || '');
        return /SwiftShader|llvmpipe|softpipe|Software/i.test(name) ? 1 : 0;
    }) != 0;
    // clang-format on
}

void StartBrowserLoop(std::function<bool()> step) {
    LoopStep() = std::move(step);
    // 0: the browser's animation frames set the pace; no simulated infinite loop, so main() returns
    emscripten_set_main_loop(RunLoopStep, 0, 0);
}

}  // namespace silkgrove
