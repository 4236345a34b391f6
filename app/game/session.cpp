/*
 * Sets up one run of the game and drives it. The constructor stores the chosen level, picks where
 * pointer input comes from, binds the services, chooses the clock and loads the first scene. Step
 * is then called until it returns false, each call running at most one frame, and Finish closes
 * the output files and prints the summary. The autoplayer, the frame count and the audio remainder
 * carry over from one Step to the next.
 */
#include "app/game/session.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <random>
#include <system_error>
#include <vector>
#include "game/setup/register_game.h"
#include "engine/content/content_error.h"
#include "engine/content/content_schema.h"
#include "engine/content/scene_file.h"
#include "engine/content/validate_content.h"
#include "engine/core/bounded_file.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/di/container.h"
#include "engine/io/file_system.h"
#include "engine/platform/sdl_audio.h"
#include "engine/render/font_file.h"
#include "engine/ui/pointer.h"
#include "foundation/core/rand.h"
#include "foundation/data/data_main_store.h"

namespace silkgrove {

namespace {

// The showcases that exist: the names of content/showcases/*.json, sorted.
std::vector<std::string> ShowcaseNames(const std::filesystem::path& contentDir) {
    // The error code keeps a missing folder from throwing: the list is then empty, and
    // ShowcaseFile says that the folder holds none. Sorting is needed because a directory is read
    // in no set order.
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(contentDir / "showcases", ec))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The file of showcase `name`; an unknown name is an error that lists the showcases.
std::filesystem::path ShowcaseFile(const std::filesystem::path& contentDir, const std::string& name) {
    // The name is matched against the stems found on disk before a path is made from it, so one
    // with a folder separator in it matches nothing and gets the same error as a misspelt one.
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
        // A moment without a scene leaves current as it was, so the same scene coming back is not
        // announced again.
        if (scene == current || !scene) return;
        current = scene;
        const int index = scene->buildIndex();
        sg::Log::Info("next scene: " + scene->name() +
                      (index >= 0 ? " (build index " + std::to_string(index) + ")" : ""));
    }

private:
    // Only compared, never read through.
    const sg::Scene* current = nullptr;
};

}  // namespace

std::filesystem::path Session::ShowcaseOf(const std::filesystem::path& contentDir, const std::string& name) {
    // An empty path stands for "no showcase"; an unknown name throws from here.
    return name.empty() ? std::filesystem::path() : ShowcaseFile(contentDir, name);
}

// The order matters: the level is stored before the load, the input source is complete before the
// engine gets it, and the services are bound before the first scene's components can ask for them.
// A sound file that cannot be opened ends the construction with an exception.
Session::Session(const Options& o, std::unique_ptr<sg::PointerReplay> recorded)
    : options(o), replay(std::move(recorded)) {
    if (options.level) {
        // stored before the start scene reads it, as a player's earlier progress would be; a data
        // folder that cannot be written is no reason to stop (the game plays on without saving)
        try {
            // Writes through the same storage and settings that are bound to the container further
            // down, so the game finds the level where it looks for its progress.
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
            // Puts the option's name in front, so that the message printed at the end of the
            // program says which option failed.
            throw std::runtime_error(std::string("--audio-out: ") + e.what());
        }
        audio.StartCapture();
    }
    autoplayer.SetEventSink([](const std::string& line) { std::cout << line << std::endl; });
    // The player's slips are drawn from the run's seed: the same seed, the same game.
    autoplayer.SetSkill(silkgrove::Skill::Named(options.skill).value_or(silkgrove::Skill{}),
                        options.seed ? *options.seed : std::random_device{}());
    // From here source is replaced step by step, and the order decides who wins: the window's
    // pointer first, then the autoplayer laid over it, then a replay in place of both, or a
    // recorder around whatever was chosen.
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
        // Wraps the source chosen so far, so in a window the autoplayer's taps are recorded too.
        // The seed goes along so that a replay can take it up again.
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
    // No device is opened when the mix goes to a file, nor in a run without a window.
    if (screen.hasWindow() && options.audioOut.empty())
        audio.AttachDevice(std::make_unique<sg::SdlAudioDevice>());
    // A replay runs on the recorded clock; a recording holds the clock still within each frame,
    // as it wrote it, so that the replay reads the same times.
    if (replay) engine.SetWallClock(&replay->wallClock());
    if (recorder) engine.SetWallClock(&recorder->wallClock());
    // At most one of these three clocks is set, since a replay and a recorder are never both made.
    // Step advances this one by the frame's step, 1/60 s without a window.
    if (options.seed && !replay && !recorder) engine.SetWallClock(&seededClock);
    sg::Input::Of(engine).SetSource(source);
    platform.ApplyScreen(engine);

    // The times are noted as the steps pass and printed together after the load, so that writing
    // the log does not count towards them.
    const double engineAt = sg::MillisecondsSinceLaunch();
    screen.Attach(engine);
    const double rendererAt = sg::MillisecondsSinceLaunch();

    if (!showcase.empty())
        sg::LoadSceneFile(loader.templates(), showcase, options.scene, -1, true);
    else
        loader.LoadScene(0);
    // Taken after the load, so the speed that Finish reports leaves the loading time out.
    wallStart = std::chrono::steady_clock::now();
    if (options.timings) {
        SayTiming(begunAt, "the session begins");
        SayTiming(screenAt, "the settings, the save folder and the screen are ready");
        SayTiming(engineAt, "the engine and the input are made");
        if (screen.draws()) SayTiming(rendererAt, "the renderer is made");
        SayTiming(sg::MillisecondsSinceLaunch(), "the first scene is loaded");
    }
}

void Session::SayTiming(double ms, const std::string& what) const {
    // A text too long for the buffer, say with a long screenshot path, is cut at 299 characters.
    char line[300];
    std::snprintf(line, sizeof line, "timings: %.1f ms after launch: %s", ms, what.c_str());
    sg::Log::Info(line);
}

void Session::TimeFrame(std::size_t shotsBefore) {
    const sg::Scene* scene = engine.activeScene();
    // ran already counts this frame, so the first one is reported in any case and later ones only
    // when the scene has changed. If the second scene first runs in frame 91, frames 1 and 91 get
    // a line and those between get none.
    if (ran > 1 && scene == timedScene) return;
    const double at = sg::MillisecondsSinceLaunch();
    timedScene = scene;
    std::string what = "frame " + std::to_string(ran);
    if (scene) what += std::string(ran == 1 ? " (scene " : " (the first of scene ") + scene->name() + ")";
    // The list grew during this frame, so its last entry is this frame's picture.
    if (screen.written().size() > shotsBefore)
        what += " is drawn, read back and written to " + screen.written().back();
    else if (screen.draws())
        what += " is drawn";
    else
        what += " is run (nothing is drawn)";
    SayTiming(at, what);
}

bool Session::Step() {
    // The limits are tested before the frame runs: with a budget of 3, three calls run a frame and
    // the fourth returns false.
    if (ran >= frames || (replay && replay->Finished())) return false;
    if (options.autoplay && options.levels > 0 && autoplayer.WonLevels() >= options.levels) {
        // With frames being written, the last level's result screen shows for a while first.
        if (options.screenshotsDir.empty()) return false;
        // A negative wonAt means the wait has not begun. Unscaled time is used so that a paused or
        // slowed game still reaches the end of it.
        if (wonAt < 0) wonAt = engine.time().unscaledTime;
        if (engine.time().unscaledTime - wonAt >= kResultScreenSeconds) return false;
    }
    if (options.autoplay && !autoplayer.SoftLocks().empty()) return false;  // a stuck game ends the run
    if (StoppedByAFailedLoad()) return false;
    // A replay's recorded step comes first, even in a window. Otherwise a window passes 0 and a
    // headless run a fixed 1/60 s, so 600 frames make 10 s.
    const float dt = replay ? replay->NextDeltaTime() : screen.hasWindow() ? 0.0f : 1.0f / 60.0f;
    seededClock.Advance(dt);
    const std::size_t shotsBefore = screen.written().size();
    // A frame that reports false ends the run before it is counted, timed or added to the sound.
    if (!screen.Frame(engine, dt)) return false;
    ++ran;
    if (options.timings) TimeFrame(shotsBefore);
    if (!options.audioOut.empty()) {
        // A frame seldom comes to a whole number of samples, so the fraction is carried over. At
        // 367.5 samples a frame, 367 are rendered and 0.5 is kept, and the next frame renders 368.
        // Dropping it would let the sound fall behind the game.
        audioFrames += static_cast<double>(engine.time().unscaledDeltaTime) * sg::AudioService::kSampleRate;
        const int due = static_cast<int>(audioFrames);
        audioFrames -= due;
        audio.RenderFrames(due);
        // Appended and then cleared each frame, so no sample is written twice and the capture
        // stays small.
        audioFile->Append(audio.Captured());
        audio.ClearCaptured();
    }
    return true;
}

void Session::Finish() {
    // Meant to be called once, after Step has returned false; the sound file and the recording are
    // closed here.
    if (!options.audioOut.empty()) {
        audioFile->Close();
        std::cout << "silkgrove: wrote the sound of the run to " << options.audioOut << "\n";
    }
    if (options.reportFrameTimes) std::cout << screen.FrameTimeReport() << "\n";
    if (recorder) recorder->Close();
    if (StoppedByAFailedLoad())
        std::cout << "silkgrove: the run stops: a scene could not be loaded (the error above says why)\n";
    std::cout << "silkgrove: ran " << ran << " frames (" << engine.time().time << " s of game time) in scene "
              << loader.activeSceneName() << "\n";
    if (options.autoplay) {
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        for (const auto& record : autoplayer.Records())
            std::cout << silkgrove::Autoplayer::SummaryLine(record) << "\n";
        // Game time over real time: 120 s played in 4 s prints 30.0, and a measured time of zero
        // prints 0.0 instead of dividing by it. printf and std::cout keep their order only while
        // the two are synchronised, as they are by default.
        std::printf("autoplay: %d level(s) won of %d played, %.1f x real time, skill %s\n",
                    autoplayer.WonLevels(), static_cast<int>(autoplayer.Records().size()),
                    wall > 0 ? engine.time().time / wall : 0.0, autoplayer.PlayerSkill().Name());
        for (const auto& lock : autoplayer.SoftLocks()) std::cout << lock.Line() << "\n";
    }
    std::cout << std::flush;
}

}  // namespace silkgrove
