#pragma once
// The game as the executable runs it headless, in this process: the shipped content, a save
// folder of its own, the start scene first, the autoplayer as the pointer, fixed seeds and a
// wall clock that moves with the frames.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_service.h"
#include "game/setup/register_game.h"
#include "engine/content/project_settings.h"
#include "engine/content/scene_loader.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/di/container.h"
#include "engine/io/data_storage.h"
#include "engine/io/file_system.h"
#include "engine/ui/pointer.h"
#include "foundation/core/rand.h"
#include "foundation/data/data_main.h"
#include "foundation/data/data_main_store.h"
#include "game/autoplay/autoplay_run.h"
#include "game/autoplay/autoplayer.h"

namespace sg::test {

inline std::filesystem::path ContentDir() {
    const char* source = std::getenv("SILKGROVE_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "content";
}

class GameRun {
public:
    // `level`: stored before the start scene reads it (0: what the save holds); `audio`, when
    // given, is the run's sound.
    GameRun(const std::filesystem::path& dataDir, int level = 0, std::uint64_t seed = 7,
            sg::AudioService* audio = nullptr)
        : project(sg::ProjectSettings::Load(ContentDir() / "project.json")),
          settings(Foundation::DataMainSettings::FromGameSettings(project.gameSettings)),
          storage(sg::PosixFileSystem::Instance(), sg::DataFolder::Resolve(dataDir)),
          clock(1.7e9) {
        silkgrove::RegisterGame();
        sg::Random::InitState(seed);
        Foundation::Rand::Seed(seed);
        if (level > 0) {
            Foundation::DataMainStore store(storage, settings);
            store.SetDataMain(Foundation::DataMainPeremen::nLevel, Foundation::DataValue(std::int32_t{level}),
                              true);
        }
        engine = std::make_unique<sg::Engine>();
        loader = &sg::SceneLoader::Install(*engine, ContentDir());
        engine->ProjectContainer().Bind<Foundation::DataMainSettings>(&settings);
        engine->ProjectContainer().Bind<sg::DataStorage>(&storage);
        if (audio) engine->ProjectContainer().Bind<sg::AudioService>(audio);
        engine->SetWallClock(&clock);
        sg::Input::Of(*engine).SetSource(&player);
        player.SetEventSink([this](const std::string& line) { events.push_back(line); });
        loader->LoadScene(0);
    }

    // Plays until `levels` levels ended or `seconds` of game time passed.
    silkgrove::AutoplayResult Play(int levels, double seconds) {
        silkgrove::AutoplayLimits limits;
        limits.levels = levels;
        limits.frames = static_cast<std::int64_t>(seconds * 60);
        limits.clock = &clock;
        return silkgrove::RunAutoplay(*engine, player, limits);
    }

    // Plays until a level is won (a level given up through the restart control is played again)
    // or `seconds` of game time have passed; returns the game seconds played.
    double PlayUntilWon(double seconds) {
        double played = 0;
        const int won = player.WonLevels();
        while (player.WonLevels() == won && played < seconds) played += Play(1, seconds - played).gameSeconds;
        return played;
    }

    // What the save folder's store holds now.
    Foundation::DataValue Stored(Foundation::DataMainPeremen key) {
        Foundation::DataMainStore store(storage, settings, Foundation::DataMainStore::Access::ReadOnly);
        return store.GetDataMain(key);
    }
    int StoredLevel() {
        const auto v = Stored(Foundation::DataMainPeremen::nLevel);
        const auto* i = std::get_if<std::int32_t>(&v);
        return i ? *i : -1;
    }

    sg::ProjectSettings project;
    Foundation::DataMainSettings settings;
    sg::DataStorage storage;
    sg::ManualWallClock clock;
    silkgrove::Autoplayer player;
    std::unique_ptr<sg::Engine> engine;
    sg::SceneLoader* loader = nullptr;
    std::vector<std::string> events;
};

}  // namespace sg::test
