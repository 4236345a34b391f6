// The progress store in memory answers every operation as the game's store on disk does: the same
// values, the same change events, and a table that reads back from its own save files.
#include "tests/support/memory_progress.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/io/file_system.h"
#include "tests/support/temp_dir.h"

namespace sg::test {
namespace {

using Foundation::DataMainPeremen;
using Foundation::DataValue;

// Counts events and ignores their arguments, so the test compares how many changes each store
// reports; the values themselves are compared through GetDataMain.
struct Counter : Foundation::IOnChangeDataMain {
    int changes = 0;
    void Do(DataMainPeremen, const DataValue&, const DataValue&) override { ++changes; }
};

// No step writes difficulty, tutorialSceneIndex or tutorialWasShown; they are here so that the
// untouched keys must agree between the stores too.
const DataMainPeremen kKeys[] = {DataMainPeremen::nLevel,     DataMainPeremen::countCoin,
                                 DataMainPeremen::speed,      DataMainPeremen::difficulty,
                                 DataMainPeremen::tutorialSceneIndex, DataMainPeremen::tutorialWasShown};

TEST(MemoryProgress, AnswersEveryOperationAsTheStoreOnDisk) {
    sg::Engine engine;
    sg::Scene& scene = engine.CreateScene("progress");
    sg::Engine::Construction batch(engine);
    auto* memory = scene.CreateGameObject("services")->AddComponent<MemoryProgress>();
    batch.Finish();
    // Declared before the storage and the store that use the folder: locals are destroyed in
    // reverse order, so the folder is removed last.
    TempDir dir{"progress"};
    sg::DataStorage storage{sg::PosixFileSystem::Instance(), sg::DataFolder(dir.Path())};
    Foundation::DataMainStore disk{storage};

    // Declared before the handles, so the handles are destroyed while the counters they were
    // registered with still exist.
    Counter memoryEvents, diskEvents;
    Foundation::ObserverHandlePtr memoryHandle, diskHandle;
    memory->OnChangeDataMain().Add(memoryHandle, &memoryEvents);
    disk.OnChangeDataMain().Add(diskHandle, &diskEvents);

    using Step = std::function<void(Foundation::IDataMainManager&)>;
    // The steps build on each other, so their order matters. The level goes 7, then 8, and 8 +
    // 2,000,000,000 still fits in 32 bits, so that step meets the level's bound and not integer
    // wrap-around.
    const std::vector<std::pair<std::string, Step>> steps = {
        {"a level set", [](auto& s) { s.SetDataMain(DataMainPeremen::nLevel, std::int32_t{7}, false); }},
        {"a win", [](auto& s) { s.PlusDataMain(DataMainPeremen::nLevel, std::int32_t{1}, true); }},
        {"the level past its bound",
         [](auto& s) { s.PlusDataMain(DataMainPeremen::nLevel, std::int32_t{2'000'000'000}, false); }},
        {"the level below 1", [](auto& s) { s.SetDataMain(DataMainPeremen::nLevel, std::int32_t{-4}, false); }},
        {"coins wrapping", [](auto& s) { s.PlusDataMain(DataMainPeremen::countCoin, std::int32_t{2'147'483'600}, false); }},
        {"a value of the wrong type", [](auto& s) { s.SetDataMain(DataMainPeremen::countCoin, 3.5f, false); }},
        {"a float added", [](auto& s) { s.PlusDataMain(DataMainPeremen::speed, 1.0f, false); }},
        {"a float set", [](auto& s) { s.SetDataMain(DataMainPeremen::speed, 1.25f, true); }},
        {"a key outside the table",
         [](auto& s) { s.SetDataMain(static_cast<DataMainPeremen>(99), std::int32_t{1}, false); }},
        {"a save", [](auto& s) { s.Save(); }},
    };
    for (const auto& [what, step] : steps) {
        SCOPED_TRACE(what);
        step(*memory);
        step(disk);
        for (DataMainPeremen key : kKeys)
            EXPECT_EQ(memory->GetDataMain(key), disk.GetDataMain(key)) << static_cast<int>(key);
        EXPECT_EQ(memory->GetDataMain(static_cast<DataMainPeremen>(99)), DataValue{});
        // The counters are never reset, so these are running totals; checking after each step
        // makes the trace name the first step where the stores differ.
        EXPECT_EQ(memoryEvents.changes, diskEvents.changes);
    }
    // The win and the float set ask for a save, and the last step calls Save() itself: 1 + 1 + 1.
    EXPECT_EQ(memory->saves, 3);
    // The last step is a save, so both saved tables include the steps that did not ask for one.
    EXPECT_EQ(memory->Store().Load().Encode(), disk.Load().Encode()) << "the saved tables agree";
}

}  // namespace
}  // namespace sg::test
