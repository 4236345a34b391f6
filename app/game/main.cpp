// silkgrove: starts the game. In this build the game is the built-in demo scene (see
// demo_scene.h); without a display, or with --headless, it runs without a window at a fixed 60
// frames per second and prints what its scene states did.
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/common/content_dir.h"
#include "app/common/register_all.h"
#include "app/game/demo_scene.h"
#include "app/game/options.h"
#include "app/game/window_screen.h"
#include "engine/content/content_schema.h"
#include "engine/content/project_settings.h"
#include "engine/content/validate_content.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/di/container.h"
#include "engine/io/data_storage.h"
#include "engine/io/file_system.h"
#include "engine/platform/headless_platform.h"
#include "engine/platform/pointer_recorder.h"
#include "engine/platform/pointer_replay.h"
#include "engine/ui/pointer.h"
#include "foundation/core/rand.h"
#include "foundation/data/data_main.h"

namespace {

int Run(silkgrove::Options& options) {
    silkgrove::RegisterAllComponents();
    if (!options.writeSchema.empty()) {
        std::ofstream out(options.writeSchema, std::ios::binary | std::ios::trunc);
        out << sg::ContentSchema().dump(2) << "\n";
        if (!out.flush()) {
            std::cerr << "silkgrove: cannot write " << options.writeSchema << "\n";
            return 1;
        }
        std::cout << "schema written to " << options.writeSchema << "\n";
        return 0;
    }
    if (options.validateContent) {
        const std::filesystem::path dir = options.contentDir.empty()
                                              ? silkgrove::FindContentDir()
                                              : std::filesystem::path(options.contentDir);
        const int problems = sg::ValidateContent(dir, std::cout);
        std::cout << (problems == 0 ? "content is valid: " : std::to_string(problems) + " problem(s) in ")
                  << dir.string() << "\n";
        return problems == 0 ? 0 : 1;
    }
    const bool hasDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (!options.headless && !hasDisplay) {
        sg::Log::Info("no display: running headless");
        options.headless = true;
    }
    if (options.level)
        sg::Log::Warning("--level: the built-in scene of this build has no levels; it runs as it is");
    if (options.seed) {
        sg::Random::InitState(*options.seed);
        Foundation::Rand::Seed(*options.seed);
    }

    // The project's settings: layers, fixed step, and the save file's check constants.
    const sg::ProjectSettings project =
        sg::ProjectSettings::Load(silkgrove::FindContentDir() / "project.json");
    Foundation::DataMainSettings dataSettings =
        Foundation::DataMainSettings::FromGameSettings(project.gameSettings);

    // Everything the engine points at is made first, so that it outlives the engine.
    sg::DataStorage storage(
        sg::PosixFileSystem::Instance(),
        sg::DataFolder::Resolve(options.dataDir.empty()
                                    ? std::optional<std::filesystem::path>()
                                    : std::optional<std::filesystem::path>(options.dataDir)));
    // The window (or offscreen frames for --screenshots, or nothing); see window_screen.h.
    silkgrove::GameScreen screen(silkgrove::ScreenSettingsFor(options, storage.Folder().Path()));
    // Input: the platform's pointer, the autoplayer's script, or a recorded session.
    sg::ScriptedPointer autoplayer;
    sg::HeadlessPlatform headless(screen.headlessWidth(), screen.headlessHeight(),
                                  options.autoplay ? &autoplayer : nullptr);
    sg::Platform& platform = screen.PlatformOr(headless);
    std::unique_ptr<sg::PointerReplay> replay;
    std::unique_ptr<sg::PointerRecorder> recorder;
    sg::PointerSource* source = &platform;
    if (!options.replayFile.empty()) {
        replay = std::make_unique<sg::PointerReplay>(options.replayFile);
        replay->SetPlatform(&platform);
        source = replay.get();
    } else if (!options.recordFile.empty()) {
        recorder = std::make_unique<sg::PointerRecorder>(options.recordFile, &platform);
        source = recorder.get();
    }
    if (options.autoplay) silkgrove::QueueDemoAutoplay(autoplayer);

    sg::Engine engine;
    project.Apply(engine);
    engine.ProjectContainer().Bind<Foundation::DataMainSettings>(&dataSettings);
    engine.ProjectContainer().Bind<sg::DataStorage>(&storage);
    // A replay runs on the recorded clock; a recording holds the clock still within each frame,
    // as it wrote it, so that the replay reads the same times.
    if (replay) engine.SetWallClock(&replay->wallClock());
    if (recorder) engine.SetWallClock(&recorder->wallClock());
    sg::Input::Of(engine).SetSource(source);
    platform.ApplyScreen(engine);

    screen.Attach(engine);

    silkgrove::BuildDemoScene(engine);
    const int frames = options.frames > 0   ? options.frames
                       : replay             ? static_cast<int>(replay->FrameCount())
                       : screen.hasWindow() ? INT32_MAX
                                            : 600;
    int ran = 0;
    for (; ran < frames && !(replay && replay->Finished()); ++ran)
        if (!screen.Frame(engine, replay               ? replay->NextDeltaTime()
                                  : screen.hasWindow() ? 0.0f
                                                       : 1.0f / 60.0f))
            break;
    if (options.reportFrameTimes) std::cout << screen.FrameTimeReport() << "\n";
    if (recorder) recorder->Close();
    std::cout << "silkgrove: ran " << ran << " frames (" << engine.time().time << " s of game time)\n"
              << silkgrove::DemoReport(engine);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    silkgrove::Options options;
    if (auto code = silkgrove::ParseOptions(argc, argv, options)) return *code;
    try {
        return Run(options);
    } catch (const std::exception& e) {
        std::cerr << "silkgrove: " << e.what() << "\n";
        return 1;
    }
}
