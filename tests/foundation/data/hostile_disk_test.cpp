// Progress survives what a damaged or hostile disk does to the data folder: a broken preference
// file, folders and links where the save files belong, a disk that refuses to save.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <system_error>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/di/container.h"
#include "engine/ui/text.h"
#include "foundation/data/data_main_manager.h"
#include "foundation/data/save_failure_notice.h"
#include "tests/foundation/data/store_fixture.h"

namespace sg::test {
namespace {

using namespace Foundation;

using P = DataMainPeremen;

void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// A path that cannot be opened gives an empty string, which the scratch folder test relies on when
// no file was kept.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class HostileDiskTest : public StoreTest {
protected:
    // The version marker lives in this file, apart from the save files, so each can be damaged
    // without the other.
    std::filesystem::path Prefs() const { return folder.Path() / "preferences.json"; }
    // A first start that stores level 6 and saves, so that every file is intact.
    void SaveLevelSix() { Start()->SetDataMain(P::nLevel, 6, true); }
};

TEST_F(HostileDiskTest, AnUnreadablePreferenceFileKeepsTheProgressAndWritesTheMarkerAgain) {
    struct Case {
        const char* what;
        std::string content;
    };
    const Case cases[] = {
        {"garbage", "\x01\x02not json at all"},
        {"truncated", R"({"version": 1, "values": {"VERSION_DATA_MAIN": {"int": 1)"},
        {"another format version", R"({"version": 7, "values": {}})"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Intact progress is saved anew in every round, so the preference file is the one thing
        // broken.
        SaveLevelSix();
        WriteText(Prefs(), c.content);
        // The capture begins after the damage and before the start, so the warning found below
        // belongs to this start.
        sg::LogCapture log;
        auto started = Start();
        EXPECT_FALSE(started->WasReset());
        EXPECT_EQ(Int(started->GetDataMain(P::nLevel)), 6) << "intact progress is not reset";
        EXPECT_TRUE(log.Contains(sg::LogLevel::Warning, "version marker cannot be read"));
        // A second start reads the level again. It would reset to 1 if the first had left the
        // preferences without a marker.
        EXPECT_EQ(Start()->GetDataMain(P::nLevel), DataValue(6)) << "the marker was written again";
        EXPECT_NE(ReadText(Prefs()).find("VERSION_DATA_MAIN"), std::string::npos);
    }
}

TEST_F(HostileDiskTest, AFolderInPlaceOfThePreferencesKeepsTheProgress) {
    SaveLevelSix();
    std::filesystem::remove(Prefs());
    // With a folder under that name the marker can be neither read nor written, yet neither
    // failure may cost the progress.
    std::filesystem::create_directory(Prefs());
    sg::LogCapture log;
    auto started = Start();
    EXPECT_EQ(Int(started->GetDataMain(P::nLevel)), 6);
    EXPECT_TRUE(log.Contains(sg::LogLevel::Warning, "version marker cannot be written"));
}

TEST_F(HostileDiskTest, OnlyAnAbsentOrDifferentMarkerResets) {
    SaveLevelSix();
    // A missing file differs from an unreadable one: it says that no marker was ever set, so the
    // store resets although the save files are intact.
    std::filesystem::remove(Prefs());
    auto started = Start();
    EXPECT_TRUE(started->WasReset());
    EXPECT_EQ(Int(started->GetDataMain(P::nLevel)), 1);
}

TEST_F(HostileDiskTest, TheLogSaysWhichFileTheProgressCameFrom) {
    SaveLevelSix();
    Start()->SetDataMain(P::nLevel, 7, true);  // main holds 7, old holds 6
    // The new file does not exist after a finished save, so once main is broken the old file is
    // next, one save behind with level 6.
    WriteText(Main(), "broken");
    sg::LogCapture log;
    EXPECT_EQ(Int(Start()->GetDataMain(P::nLevel)), 6);
    EXPECT_TRUE(log.Contains(sg::LogLevel::Warning, "DataMain.bin passed over"));
    EXPECT_TRUE(log.Contains(sg::LogLevel::Info, "Progress read from DataMain_old.bin"));
}

TEST_F(HostileDiskTest, AFolderInPlaceOfTheOldFileDoesNotStopSaving) {
    SaveLevelSix();
    std::filesystem::remove(Old());
    // The folder inside makes the blocking folder non-empty, so a plain remove cannot clear it.
    std::filesystem::create_directories(Old() / "inside");
    sg::LogCapture log;
    // Two rounds, because a save that copes with the folder once must also leave things so that
    // the next save works.
    for (int level : {8, 9}) {
        auto started = Start();
        ASSERT_NO_THROW(started->SetDataMain(P::nLevel, level, true));
        EXPECT_EQ(Int(Start()->GetDataMain(P::nLevel)), level);
    }
    EXPECT_TRUE(log.Contains(sg::LogLevel::Warning, "without keeping an old copy"));
    // No scratch file is left behind: the new file became the main one even though no old copy
    // could be kept.
    EXPECT_FALSE(std::filesystem::exists(New()));
}

TEST_F(HostileDiskTest, AFolderInPlaceOfTheMainFileIsMovedAsideAndSavingGoesOn) {
    SaveLevelSix();
    std::filesystem::remove(Main());
    std::filesystem::create_directories(Main() / "inside");
    // The first round meets the folder; the later ones show that saving goes on normally after it
    // was moved aside.
    for (int level : {8, 9, 10}) {
        ASSERT_NO_THROW(Start()->SetDataMain(P::nLevel, level, true)) << level;
        EXPECT_EQ(Int(Start()->GetDataMain(P::nLevel)), level);
    }
}

TEST_F(HostileDiskTest, AFolderAtAScratchNameIsTakenOutOfTheWayAndTheWinIsSaved) {
    // An empty folder goes; one with something in it is kept under another name.
    for (bool withContent : {false, true}) {
        SCOPED_TRACE(withContent ? "a folder with a file in it" : "an empty folder");
        SaveLevelSix();
        std::filesystem::create_directories(New());
        if (withContent) WriteText(New() / "keep.txt", "keep me");
        sg::LogCapture log;
        ASSERT_NO_THROW(Start()->SetDataMain(P::nLevel, 7, true));
        EXPECT_EQ(Int(Start()->GetDataMain(P::nLevel)), 7);
        EXPECT_TRUE(log.Contains(sg::LogLevel::Warning, "A folder stood where DataMain_new.bin"));
        auto aside = New();
        aside += ".blocked";
        // In the round with the empty folder nothing was kept, so reading the file under the aside
        // name gives an empty string.
        EXPECT_EQ(ReadText(aside / "keep.txt"), withContent ? "keep me" : "");
        std::filesystem::remove_all(aside);
    }
}

TEST_F(HostileDiskTest, AFolderAtThePreferencesScratchNameDoesNotBlockTheMarker) {
    // The folder has content, so it must be moved to the blocked name rather than deleted.
    std::filesystem::create_directories(folder.Path() / "preferences.json.tmp" / "inside");
    ASSERT_NO_THROW(Start());
    // A newly opened storage reads the marker from disk, so a value held just in memory would not
    // pass.
    EXPECT_EQ(Storage()->Preferences().GetInt("VERSION_DATA_MAIN"), DataMainStore::VERSION_DATA_MAIN);
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "preferences.json.tmp.blocked" / "inside"));
    // The next start finds the marker: no reset.
    EXPECT_FALSE(Start()->WasReset());
}

TEST_F(HostileDiskTest, ALinkInPlaceOfTheNewFileIsReplacedNotWrittenThrough) {
    SaveLevelSix();
    // The target lies outside the data folder, where a save has no business changing anything.
    const auto outside = dir.Path() / "outside.txt";
    WriteText(outside, "keep me");
    // Opening the link for writing would put the save into its target, so the link itself has to
    // go first.
    std::filesystem::create_symlink(outside, New());
    Start()->SetDataMain(P::nLevel, 8, true);
    EXPECT_EQ(ReadText(outside), "keep me");
    EXPECT_EQ(Int(Start()->GetDataMain(P::nLevel)), 8);
}

// A disk that refuses every new file, as a full or read-only one does.
class RefusingFileSystem : public sg::FileSystem {
public:
    // The wrapped file system is held by reference and must outlive this object.
    explicit RefusingFileSystem(sg::FileSystem& inner) : inner(inner) {}
    bool refuse = true;
    // Everything but creating files and the question whether a folder is writable passes through,
    // so existing progress still loads while saving is refused.
    bool Exists(const std::filesystem::path& p) override { return inner.Exists(p); }
    std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& p,
                                                      std::size_t max) override {
        return inner.ReadFile(p, max);
    }
    std::unique_ptr<sg::WritableFile> Create(const std::filesystem::path& p) override {
        // Throws the error of a full disk before the inner file system is touched, so a refused
        // save leaves no partial file.
        if (refuse) throw std::system_error(ENOSPC, std::generic_category(), "cannot create " + p.string());
        return inner.Create(p);
    }
    void Rename(const std::filesystem::path& a, const std::filesystem::path& b) override {
        inner.Rename(a, b);
    }
    void Remove(const std::filesystem::path& p) override { inner.Remove(p); }
    void SyncDirectory(const std::filesystem::path& f) override { inner.SyncDirectory(f); }
    void CreateDirectories(const std::filesystem::path& f) override { inner.CreateDirectories(f); }
    bool CanWriteIn(const std::filesystem::path&) override { return !refuse; }

private:
    sg::FileSystem& inner;
};

TEST_F(HostileDiskTest, AFailedSaveIsAWarningAndTheNextSaveTriesAgain) {
    SaveLevelSix();
    RefusingFileSystem disk(fs);
    // The manager works on the refusing disk, while Start opens the same folder through the
    // fixture's file system and so shows what is really stored.
    sg::DataStorage storage(disk, folder);
    sg::Engine engine;
    engine.ProjectContainer().Bind<sg::DataStorage>(&storage);
    sg::LogCapture log;
    auto* manager = engine.CreateScene("level").CreateGameObject("data")->AddComponent<DataMainManager>();
    // The warning comes as soon as the manager is created, before any save has been tried.
    EXPECT_TRUE(log.Contains(sg::LogLevel::Warning, "cannot be written"));
    ASSERT_NO_THROW(manager->PlusDataMain(P::nLevel, 1, true));
    // The failure is counted and its text kept instead of an exception reaching the caller, so
    // play can go on.
    EXPECT_EQ(manager->FailedSaves(), 1);
    EXPECT_NE(manager->LastSaveError().find("cannot create"), std::string::npos);
    EXPECT_EQ(manager->GetDataMainInt(P::nLevel), 7) << "the table in memory goes on";
    EXPECT_EQ(Int(Start()->GetDataMain(P::nLevel)), 6) << "the files keep their previous state";
    disk.refuse = false;
    // Saving again needs no new change: the table in memory still holds level 7 and is written as
    // a whole.
    manager->Save();
    EXPECT_TRUE(manager->LastSaveError().empty());
    EXPECT_EQ(Int(Start()->GetDataMain(P::nLevel)), 7);
}

TEST_F(HostileDiskTest, AFailedSaveIsShownOnScreenUntilASaveSucceeds) {
    SaveLevelSix();
    RefusingFileSystem disk(fs);
    sg::DataStorage storage(disk, folder);
    sg::Engine engine;
    engine.ProjectContainer().Bind<sg::DataStorage>(&storage);
    sg::LogCapture log;
    sg::Scene& scene = engine.CreateScene("level");
    auto* manager = scene.CreateGameObject("data")->AddComponent<DataMainManager>();
    sg::GameObject* notice = scene.CreateGameObject("notice");
    auto* text = notice->AddComponent<sg::Text>();
    // The notice writes into the text component on the same game object, which is added before it.
    notice->AddComponent<SaveFailureNotice>();
    // The text is brought up to date during a tick, so one is needed after each change of the save
    // state before looking at it.
    engine.Tick(0.02f);
    EXPECT_EQ(text->text, "");
    manager->PlusDataMain(P::nLevel, 1, true);
    engine.Tick(0.02f);
    EXPECT_NE(text->text.find("could not be saved"), std::string::npos);
    // Allowing writes again is not enough to clear the notice; a save has to succeed first.
    disk.refuse = false;
    manager->Save();
    engine.Tick(0.02f);
    EXPECT_EQ(text->text, "");
}

TEST_F(HostileDiskTest, AFirstStartOnADiskThatCannotSavePlaysOnWithDefaults) {
    RefusingFileSystem disk(fs);
    sg::DataStorage storage(disk, folder);
    sg::Engine engine;
    engine.ProjectContainer().Bind<sg::DataStorage>(&storage);
    sg::LogCapture log;
    DataMainManager* manager = nullptr;
    ASSERT_NO_THROW(
        manager = engine.CreateScene("level").CreateGameObject("data")->AddComponent<DataMainManager>());
    EXPECT_EQ(manager->GetDataMainInt(P::nLevel), 1);
    // A first start has to write its files, so creating the manager already counts as one failed
    // save, unlike a start on existing progress.
    EXPECT_EQ(manager->FailedSaves(), 1);
    disk.refuse = false;
    manager->SetDataMain(P::nLevel, 3, true);
    // The count is a running total that a later success does not lower; the last error text is
    // what a success clears.
    EXPECT_EQ(manager->FailedSaves(), 1);
    // Without a marker this start would reset and read 1.
    EXPECT_EQ(Int(Start()->GetDataMain(P::nLevel)), 3) << "the first save that worked wrote the marker too";
}

}  // namespace
}  // namespace sg::test
