// silkgrove: starts the game. It installs the scene loader on the content folder, loads the start
// scene (build index 0), which picks the level scene from the stored level number, and runs the
// frame loop; --scene NAME plays a showcase of content/showcases/ instead. Without a display, or
// with --headless, it runs without a window at a fixed 60 frames per second; the level's events
// are lines of the log.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>
#include "app/common/content_dir.h"
#include "game/setup/register_game.h"
#include "app/game/host.h"
#include "app/game/options.h"
#include "app/game/window_screen.h"
#include "engine/audio/audio_service.h"
#include "engine/content/content_error.h"
#include "engine/content/content_schema.h"
#include "engine/content/project_settings.h"
#include "engine/content/scene_file.h"
#include "engine/content/scene_loader.h"
#include "engine/content/validate_content.h"
#include "engine/core/bounded_file.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/di/container.h"
#include "engine/io/data_storage.h"
#include "engine/io/file_system.h"
#include "engine/io/wav_stream.h"
#include "engine/platform/headless_platform.h"
#include "engine/platform/overlaid_pointer.h"
#include "engine/platform/pointer_recorder.h"
#include "engine/platform/pointer_replay.h"
#include "engine/platform/sdl_audio.h"
#include "engine/render/font_file.h"
#include "engine/services/analytics.h"
#include "engine/services/haptics.h"
#include "engine/ui/pointer.h"
#include "foundation/core/rand.h"
#include "foundation/data/data_main.h"
#include "foundation/data/data_main_store.h"
#include "game/autoplay/autoplayer.h"
#include "game/sound/sound_bank.h"
#include "app/game/session.h"

namespace {

// A replay runs with the seed its session was recorded with; a --seed that differs is said, and
// wins.
void UseRecordedSeed(const sg::PointerReplay& replay, silkgrove::Options& options) {
    const std::optional<std::uint64_t> recorded = replay.seed();
    if (!recorded) return;
    if (!options.seed) {
        options.seed = recorded;
        sg::Log::Info("--replay: seed " + std::to_string(*recorded) + ", as recorded");
    } else if (*options.seed != *recorded) {
        sg::Log::Warning("--replay: the session was recorded with seed " + std::to_string(*recorded) +
                         ", not " + std::to_string(*options.seed) + "; the replay will differ from it");
    }
}

int Run(silkgrove::Options& options) {
    silkgrove::RegisterGame();
    if (!options.writeSchema.empty()) {
        // A pipe at the name would hold the game until something reads it; a folder or a device is no file.
        if (std::string problem = sg::WriteTargetProblem(options.writeSchema); !problem.empty()) {
            std::cerr << "silkgrove: --write-schema: " << sg::PrintableForMessage(options.writeSchema) << " "
                      << problem << "\n";
            return 1;
        }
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
        sg::AddFolderCheck(&sg::CheckContentAssets);  // fonts/ and sprites/, read as the renderer reads them
        const int problems = sg::ValidateContent(dir, std::cout);
        std::cout << (problems == 0 ? "content is valid: " : std::to_string(problems) + " problem(s) in ")
                  << dir.string() << "\n";
        return problems == 0 ? 0 : 1;
    }
    if (!options.headless && !silkgrove::HasDisplay()) {
        sg::Log::Info("no display: running headless");
        options.headless = true;
    }
    std::unique_ptr<sg::PointerReplay> replay;
    if (!options.replayFile.empty()) {
        replay = std::make_unique<sg::PointerReplay>(options.replayFile);
        UseRecordedSeed(*replay, options);
    }
    if (options.seed) {
        sg::Random::InitState(*options.seed);
        Foundation::Rand::Seed(*options.seed);
    }
    auto session = std::make_unique<silkgrove::Session>(options, std::move(replay));
    if (silkgrove::RunsInBrowser()) {
        // The browser drives the frames from here on; the session lives as long as the page.
        silkgrove::StartBrowserLoop([s = session.release()] {
            try {
                if (s->Step()) return true;
                s->Finish();
            } catch (const std::exception& e) {
                std::cerr << "silkgrove: " << sg::PrintableForMessage(e.what(), sg::Log::kMaxLineBytes) << std::endl;
            }
            return false;
        });
        return 0;
    }
    while (session->Step()) {
    }
    session->Finish();
    return session->ExitCode();
}

}  // namespace

int main(int argc, char** argv) {
    silkgrove::Options options;
    if (auto code = silkgrove::ParseOptions(argc, argv, options)) return *code;
    try {
        return Run(options);
    } catch (const std::exception& e) {
        // What a message quotes of a file or a command line is shown safely, control bytes escaped.
        std::cerr << "silkgrove: " << sg::PrintableForMessage(e.what(), sg::Log::kMaxLineBytes) << "\n";
        return 1;
    }
}
