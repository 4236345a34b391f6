#pragma once
// One run of the game: everything it owns, made in dependency order and destroyed in reverse
// (the content, the save folder, the sound, the screen, the input, the engine with the scene
// loader), stepped one frame at a time. main() makes one and steps it to its end; in the browser
// it lives on the heap after main() has returned, stepped once per animation frame.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include "app/common/content_dir.h"
#include "app/game/host.h"
#include "app/game/options.h"
#include "app/game/window_screen.h"
#include "engine/audio/audio_service.h"
#include "engine/content/project_settings.h"
#include "engine/content/scene_loader.h"
#include "engine/core/engine.h"
#include "engine/io/data_storage.h"
#include "engine/io/wav_stream.h"
#include "engine/platform/headless_platform.h"
#include "engine/platform/launch_clock.h"
#include "engine/platform/overlaid_pointer.h"
#include "engine/platform/pointer_recorder.h"
#include "engine/platform/pointer_replay.h"
#include "engine/services/analytics.h"
#include "engine/services/haptics.h"
#include "foundation/data/data_main.h"
#include "game/autoplay/autoplayer.h"
#include "game/sound/sound_bank.h"

namespace silkgrove {

class Session {
public:
    // `recorded`: the session to replay (--replay), read before the run's seed is set. The session
    // keeps its own copy of the options: in the browser it outlives main() and the options there.
    Session(const Options& o, std::unique_ptr<sg::PointerReplay> recorded);
    // Runs one frame; false once the run is over (the frame budget, the levels asked for, the
    // replay's end, or a closed window).
    bool Step();
    // Writes what the run produced (the mix, the frame times, the summary lines).
    void Finish();
    // 4 when a run without a window stopped because a scene could not be loaded, 3 when the
    // autoplayer found the game stuck, else 0.
    int ExitCode() const {
        if (StoppedByAFailedLoad()) return 4;
        return options.autoplay && !autoplayer.SoftLocks().empty() ? 3 : 0;
    }

private:
    // Nobody is there to go on from a scene that did not load: a run without a window ends.
    bool StoppedByAFailedLoad() const { return !screen.hasWindow() && loader.failedLoads() > 0; }
    // The file of the showcase named by --scene (none without it); an unknown name is an error
    // that lists the showcases.
    static std::filesystem::path ShowcaseOf(const std::filesystem::path& contentDir, const std::string& name);
    static sg::DataFolder ResolveFolder(const Options& o) {
        return sg::DataFolder::Resolve(o.dataDir.empty() ? std::optional<std::filesystem::path>()
                                                         : std::optional<std::filesystem::path>(o.dataDir));
    }
    // --timings: one line saying what was done `ms` after launch.
    void SayTiming(double ms, const std::string& what) const;
    // --timings: the frame just run, when it is the run's first or its scene's first.
    void TimeFrame(std::size_t shotsBefore);
    int FrameBudget() const {
        return options.frames > 0                   ? options.frames
               : replay                             ? static_cast<int>(replay->FrameCount())
               : screen.hasWindow()                 ? INT32_MAX
               : options.autoplay && options.levels ? INT32_MAX
                                                    : 600;
    }

    // --timings: when the session began (after main() read the command line).
    const double begunAt = sg::MillisecondsSinceLaunch();
    const Options options;
    const std::filesystem::path contentDir = FindContentDir();
    const std::filesystem::path showcase = ShowcaseOf(contentDir, options.scene);
    // The project's settings: layers, fixed step, the scene list and the save file's check constants.
    const sg::ProjectSettings project = sg::ProjectSettings::Load(contentDir / "project.json");
    Foundation::DataMainSettings dataSettings =
        Foundation::DataMainSettings::FromGameSettings(project.gameSettings);
    sg::DataStorage storage{GameFileSystem(), ResolveFolder(options)};
    std::unique_ptr<sg::IHaptics> haptics = MakeHaptics();
    // The sound: mute and volumes from the preferences; on the audio device in a window, or mixed
    // into a WAV file with --audio-out; silent otherwise.
    sg::AudioService audio{&storage.Preferences(), &GameSoundSource()};
    // The window (or offscreen frames for --screenshots, or nothing); see window_screen.h.
    GameScreen screen{ScreenSettingsFor(options, storage.Folder().Path())};
    const double screenAt = sg::MillisecondsSinceLaunch();
    // Input: the platform's pointer, the autoplayer's script, or a recorded session.
    Autoplayer autoplayer;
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
    const sg::Scene* timedScene = nullptr;  // --timings: the scene of the last frame timed
};


}  // namespace silkgrove
