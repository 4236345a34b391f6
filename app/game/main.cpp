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

namespace {

// The showcases that exist: the names of content/showcases/*.json, sorted.
std::vector<std::string> ShowcaseNames(const std::filesystem::path& contentDir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(contentDir / "showcases", ec))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The file of showcase `name`; an unknown name is an error that lists the showcases.
std::filesystem::path ShowcaseFile(const std::filesystem::path& contentDir, const std::string& name) {
    const std::vector<std::string> names = ShowcaseNames(contentDir);
    if (std::find(names.begin(), names.end(), name) != names.end())
        return contentDir / "showcases" / (name + ".json");
    std::string list;
    for (const auto& n : names) list += (list.empty() ? "" : ", ") + n;
    throw std::runtime_error("--scene: there is no showcase \"" + sg::PrintableForMessage(name) + "\" in " +
                             (contentDir / "showcases").string() +
                             (names.empty() ? "; that folder holds none" : "; the showcases are: " + list));
}

// One line of the log each time another scene becomes the active one, before its components
// start (the scene loader, added first, builds scenes in the same step of the frame).
class SceneWatch : public sg::EngineSystem {
public:
    void PollInput(sg::Engine& engine) override { Check(engine); }
    void Check(sg::Engine& engine) {
        sg::Scene* scene = engine.activeScene();
        if (scene == current || !scene) return;
        current = scene;
        const int index = scene->buildIndex();
        sg::Log::Info("next scene: " + scene->name() +
                      (index >= 0 ? " (build index " + std::to_string(index) + ")" : ""));
    }

private:
    const sg::Scene* current = nullptr;
};

// Everything one run of the game owns, made in dependency order and destroyed in reverse, held on
// the heap: the browser calls Step() once per animation frame after main() has returned.
class Session {
public:
    // `recorded`: the session to replay (--replay), read before the run's seed is set. The session
    // keeps its own copy of the options: in the browser it outlives main() and the options there.
    Session(const silkgrove::Options& o, std::unique_ptr<sg::PointerReplay> recorded);
    // Runs one frame; false once the run is over (the frame budget, the levels asked for, the
    // replay's end, or a closed window).
    bool Step();
    // Writes what the run produced (the mix, the frame times, the summary lines).
    void Finish();
    // 3 when the autoplayer found the game stuck, else 0.
    int ExitCode() const { return options.autoplay && !autoplayer.SoftLocks().empty() ? 3 : 0; }

private:
    static sg::DataFolder ResolveFolder(const silkgrove::Options& o) {
        return sg::DataFolder::Resolve(o.dataDir.empty() ? std::optional<std::filesystem::path>()
                                                         : std::optional<std::filesystem::path>(o.dataDir));
    }
    int FrameBudget() const {
        return options.frames > 0                   ? options.frames
               : replay                             ? static_cast<int>(replay->FrameCount())
               : screen.hasWindow()                 ? INT32_MAX
               : options.autoplay && options.levels ? INT32_MAX
                                                    : 600;
    }

    const silkgrove::Options options;
    const std::filesystem::path contentDir = silkgrove::FindContentDir();
    const std::filesystem::path showcase =
        options.scene.empty() ? std::filesystem::path() : ShowcaseFile(contentDir, options.scene);
    // The project's settings: layers, fixed step, the scene list and the save file's check constants.
    const sg::ProjectSettings project = sg::ProjectSettings::Load(contentDir / "project.json");
    Foundation::DataMainSettings dataSettings =
        Foundation::DataMainSettings::FromGameSettings(project.gameSettings);
    sg::DataStorage storage{silkgrove::GameFileSystem(), ResolveFolder(options)};
    std::unique_ptr<sg::IHaptics> haptics = silkgrove::MakeHaptics();
    // The sound: mute and volumes from the preferences; on the audio device in a window, or mixed
    // into a WAV file with --audio-out; silent otherwise.
    sg::AudioService audio{&storage.Preferences(), &silkgrove::GameSoundSource()};
    // The window (or offscreen frames for --screenshots, or nothing); see window_screen.h.
    silkgrove::GameScreen screen{silkgrove::ScreenSettingsFor(options, storage.Folder().Path())};
    // Input: the platform's pointer, the autoplayer's script, or a recorded session.
    silkgrove::Autoplayer autoplayer;
    sg::HeadlessPlatform headless{screen.headlessWidth(), screen.headlessHeight(),
                                  options.autoplay ? &autoplayer : nullptr};
    sg::Platform& platform = screen.PlatformOr(headless);
    std::unique_ptr<sg::OverlaidPointer> overlaid;
    std::unique_ptr<sg::PointerReplay> replay;
    std::unique_ptr<sg::PointerRecorder> recorder;
    std::unique_ptr<sg::WavStream> audioFile;  // --audio-out
    sg::Engine engine;
    sg::SceneLoader& loader = sg::SceneLoader::Install(engine, contentDir);
    sg::AnalyticsFileSink analytics{storage.Folder().FilePath("/analytics.jsonl"), engine};
    // A seeded run reads a wall clock that moves only with its frames.
    sg::ManualWallClock seededClock{1.7e9};
    int frames = 0;
    int ran = 0;
    // Unscaled seconds at which the levels asked for were won (-1: not yet), and how long frames
    // go on being written after that.
    double wonAt = -1;
    static constexpr double kResultScreenSeconds = 2.0;
    double audioFrames = 0;  // the offline mix's frames due, fractions kept
    std::chrono::steady_clock::time_point wallStart;
};

Session::Session(const silkgrove::Options& o, std::unique_ptr<sg::PointerReplay> recorded)
    : options(o), replay(std::move(recorded)) {
    if (options.level) {
        // stored before the start scene reads it, as a player's earlier progress would be; a data
        // folder that cannot be written is no reason to stop (the game plays on without saving)
        try {
            Foundation::DataMainStore store(storage, dataSettings);
            store.SetDataMain(Foundation::DataMainPeremen::nLevel,
                              Foundation::DataValue(std::int32_t{*options.level}), true);
        } catch (const std::system_error& e) {
            sg::Log::Warning("--level " + std::to_string(*options.level) + " cannot be stored (" + e.what() +
                             "); the game plays on from the stored level");
        }
    }
    if (options.mute) audio.SetMuted(true, false);
    if (!options.audioOut.empty()) {
        // The mix goes to the file as it is made, not kept whole in memory.
        try {
            audioFile = std::make_unique<sg::WavStream>(options.audioOut, sg::AudioService::kSampleRate);
        } catch (const std::runtime_error& e) {
            throw std::runtime_error(std::string("--audio-out: ") + e.what());
        }
        audio.StartCapture();
    }
    autoplayer.SetEventSink([](const std::string& line) { std::cout << line << std::endl; });
    // The player's slips are drawn from the run's seed: the same seed, the same game.
    autoplayer.SetSkill(silkgrove::Skill::Named(options.skill).value_or(silkgrove::Skill{}),
                        options.seed ? *options.seed : std::random_device{}());
    sg::PointerSource* source = &platform;
    if (options.autoplay && screen.hasWindow()) {
        // the autoplayer plays in the window: the window still reports its size, keys and closing
        overlaid = std::make_unique<sg::OverlaidPointer>(platform, autoplayer);
        source = overlaid.get();
    }
    if (replay) {
        replay->SetPlatform(&platform);
        source = replay.get();
    } else if (!options.recordFile.empty()) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(options.recordFile, ec))
            sg::Log::Warning("--record: " + sg::PrintableForMessage(options.recordFile) +
                             " exists; this run's recording replaces it");
        recorder = std::make_unique<sg::PointerRecorder>(options.recordFile, source, nullptr, options.seed);
        source = recorder.get();
    }
    frames = FrameBudget();

    engine.AddSystem<SceneWatch>();
    engine.ProjectContainer().Bind<Foundation::DataMainSettings>(&dataSettings);
    engine.ProjectContainer().Bind<sg::DataStorage>(&storage);
    engine.ProjectContainer().Bind<sg::IAnalytics>(&analytics);
    engine.ProjectContainer().Bind<sg::IHaptics>(haptics.get());
    engine.ProjectContainer().Bind<sg::AudioService>(&audio);
    if (screen.hasWindow() && options.audioOut.empty())
        audio.AttachDevice(std::make_unique<sg::SdlAudioDevice>());
    // A replay runs on the recorded clock; a recording holds the clock still within each frame,
    // as it wrote it, so that the replay reads the same times.
    if (replay) engine.SetWallClock(&replay->wallClock());
    if (recorder) engine.SetWallClock(&recorder->wallClock());
    if (options.seed && !replay && !recorder) engine.SetWallClock(&seededClock);
    sg::Input::Of(engine).SetSource(source);
    platform.ApplyScreen(engine);

    screen.Attach(engine);

    if (!showcase.empty())
        sg::LoadSceneFile(loader.templates(), showcase, options.scene, -1, true);
    else
        loader.LoadScene(0);
    wallStart = std::chrono::steady_clock::now();
}

bool Session::Step() {
    if (ran >= frames || (replay && replay->Finished())) return false;
    if (options.autoplay && options.levels > 0 && autoplayer.WonLevels() >= options.levels) {
        // With frames being written, the last level's result screen shows for a while first.
        if (options.screenshotsDir.empty()) return false;
        if (wonAt < 0) wonAt = engine.time().unscaledTime;
        if (engine.time().unscaledTime - wonAt >= kResultScreenSeconds) return false;
    }
    if (options.autoplay && !autoplayer.SoftLocks().empty()) return false;  // a stuck game ends the run
    const float dt = replay ? replay->NextDeltaTime() : screen.hasWindow() ? 0.0f : 1.0f / 60.0f;
    seededClock.Advance(dt);
    if (!screen.Frame(engine, dt)) return false;
    ++ran;
    if (!options.audioOut.empty()) {
        audioFrames += static_cast<double>(engine.time().unscaledDeltaTime) * sg::AudioService::kSampleRate;
        const int due = static_cast<int>(audioFrames);
        audioFrames -= due;
        audio.RenderFrames(due);
        audioFile->Append(audio.Captured());
        audio.ClearCaptured();
    }
    return true;
}

void Session::Finish() {
    if (!options.audioOut.empty()) {
        audioFile->Close();
        std::cout << "silkgrove: wrote the sound of the run to " << options.audioOut << "\n";
    }
    if (options.reportFrameTimes) std::cout << screen.FrameTimeReport() << "\n";
    if (recorder) recorder->Close();
    std::cout << "silkgrove: ran " << ran << " frames (" << engine.time().time << " s of game time) in scene "
              << loader.activeSceneName() << "\n";
    if (options.autoplay) {
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        for (const auto& record : autoplayer.Records())
            std::cout << silkgrove::Autoplayer::SummaryLine(record) << "\n";
        std::printf("autoplay: %d level(s) won of %d played, %.1f x real time, skill %s\n",
                    autoplayer.WonLevels(), static_cast<int>(autoplayer.Records().size()),
                    wall > 0 ? engine.time().time / wall : 0.0, autoplayer.PlayerSkill().Name());
        for (const auto& lock : autoplayer.SoftLocks()) std::cout << lock.Line() << "\n";
    }
    std::cout << std::flush;
}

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
    auto session = std::make_unique<Session>(options, std::move(replay));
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
