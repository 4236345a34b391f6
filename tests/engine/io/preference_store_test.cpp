/*
 * Tests a store of named int, float and string values kept in preferences.json in a data folder.
 * Separate PreferenceStore objects over the same folder stand in for separate runs of the program,
 * so what a new one reads is what reached the disk. A file system that fails at a chosen step and
 * a log capture cover crashes and damaged files.
 */
#include "engine/io/preference_store.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/io/data_folder.h"
#include "engine/io/fault_file_system.h"
#include "engine/io/file_system.h"
#include "tests/support/temp_dir.h"

namespace sg {
namespace {

class PreferenceStoreTest : public ::testing::Test {
protected:
    sg::test::TempDir dir;
    // Built from dir, so it must be declared after it.
    DataFolder folder{dir.Path() / "data"};
    PosixFileSystem& fs = PosixFileSystem::Instance();
};

TEST_F(PreferenceStoreTest, KeepsTypedValuesAcrossInstances) {
    {
        PreferenceStore prefs(fs, folder);
        EXPECT_FALSE(prefs.HasKey("VERSION_DATA_MAIN"));
        prefs.SetInt("VERSION_DATA_MAIN", 11);
        prefs.SetFloat("volume", 0.25f);
        prefs.SetString("name", "spider \"web\"");
    }
    PreferenceStore prefs(fs, folder);
    EXPECT_TRUE(prefs.HasKey("VERSION_DATA_MAIN"));
    EXPECT_EQ(prefs.GetInt("VERSION_DATA_MAIN"), 11);
    EXPECT_EQ(prefs.GetFloat("volume"), 0.25f);
    EXPECT_EQ(prefs.GetString("name"), "spider \"web\"");
    // Asking for another type gives the fallback.
    EXPECT_EQ(prefs.GetInt("volume", -1), -1);
    EXPECT_EQ(prefs.GetString("VERSION_DATA_MAIN", "none"), "none");
    prefs.DeleteKey("volume");
    // The first store is still open, so the change must be on disk when DeleteKey returns.
    EXPECT_FALSE(PreferenceStore(fs, folder).HasKey("volume"));
    prefs.DeleteAll();
    EXPECT_TRUE(PreferenceStore(fs, folder).Values().empty());
}

TEST_F(PreferenceStoreTest, ABrokenFileReadsAsEmptyWithAWarning) {
    const char* broken[] = {
        "{\"version\": 1, \"values\": {\"a\": {\"int\": 1}",              // truncated
        "\x01\x02\xff garbage",                                           // not text
        "[1, 2, 3]",                                                      // wrong root
        "{\"version\": 7, \"values\": {}}",                               // other version
        "{\"version\": 1, \"values\": {\"a\": {\"int\": 99999999999}}}",  // out of range
        "{\"version\": 1, \"values\": {\"a\": {\"list\": [1]}}}",         // unknown type
    };
    for (const char* text : broken) {
        // The text is written past the store, so the folder has to exist first.
        folder.Ensure(fs);
        sg::test::WriteText(folder.Path() / "preferences.json", text);
        LogCapture log;
        PreferenceStore prefs(fs, folder);
        EXPECT_TRUE(prefs.Values().empty()) << text;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "Preferences")) << text;
        // It is usable and overwrites the broken file.
        prefs.SetInt("a", 2);
        EXPECT_EQ(PreferenceStore(fs, folder).GetInt("a"), 2);
    }
}

TEST_F(PreferenceStoreTest, ACrashWhileSettingKeepsTheOldOrTheNewValue) {
    PreferenceStore(fs, folder).SetInt("VERSION_DATA_MAIN", 10);
    // Crashes SetInt at step 0, then 1 and so on, and ends after the first round in which the
    // fault did not fire because SetInt had fewer steps.
    for (int step = 0;; ++step) {
        PreferenceStore(fs, folder).SetInt("VERSION_DATA_MAIN", 10);
        FaultFileSystem faulty(fs);
        PreferenceStore prefs(faulty, folder);
        // Armed after the store has loaded, so that the crash falls in SetInt.
        faulty.FailAtStep(step);
        try {
            prefs.SetInt("VERSION_DATA_MAIN", 11);
        } catch (const InjectedCrash&) {
        }
        LogCapture log;
        int read = PreferenceStore(fs, folder).GetInt("VERSION_DATA_MAIN");
        EXPECT_TRUE(read == 10 || read == 11) << "crash at step " << step;
        // A warning here would mean that a half-written file was left behind.
        EXPECT_TRUE(log.lines.empty()) << "crash at step " << step;
        if (!faulty.Crashed()) break;
    }
}

TEST_F(PreferenceStoreTest, RefusesFloatsTheFileCannotHold) {
    PreferenceStore prefs(fs, folder);
    // JSON has no way to write infinity as a number.
    EXPECT_THROW(prefs.SetFloat("x", std::numeric_limits<float>::infinity()), std::invalid_argument);
}

}  // namespace
}  // namespace sg
