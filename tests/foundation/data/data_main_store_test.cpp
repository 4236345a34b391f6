/*
 * Checks the progress store through whole start, write and restart cycles against real files in
 * the fixture's folder. A write goes into the table in memory and reaches the main file when
 * saving is asked for; a later start reads that file, then the new one, then the old one. Integer
 * entries carry a check code made from the value and a constant per key, and an entry whose code
 * or type does not fit reads as the default. The tests therefore often edit a file between two
 * starts, or compare the table in memory with what a second store reads.
 */
#include <gtest/gtest.h>

#include <map>

#include <nlohmann/json.hpp>

#include "foundation/data/data_main_store.h"
#include "tests/foundation/data/store_fixture.h"

namespace sg::test {
namespace {

using namespace Foundation;

using P = DataMainPeremen;

TEST_F(StoreTest, FirstStartReadsDefaultsAndWritesAnEmptyMap) {
    auto s = Start();
    EXPECT_EQ(s->GetDataMain(P::nLevel), DataValue(1));
    EXPECT_EQ(s->GetDataMain(P::countCoin), DataValue(100));
    EXPECT_EQ(s->GetDataMain(P::speed), DataValue(1.0f));
    EXPECT_EQ(s->GetDataMain(P::difficulty), DataValue(0.5f));
    EXPECT_EQ(s->GetDataMain(P::tutorialSceneIndex), DataValue(0));
    EXPECT_EQ(s->GetDataMain(P::tutorialWasShown), DataValue(0));
    // A key without a row in the template reads as an empty value instead of throwing.
    EXPECT_EQ(s->GetDataMain(static_cast<P>(99)), DataValue());
    auto main = DataMainStore::ReadFile(fs, Main());
    ASSERT_TRUE(main.table) << main.error;
    // Defaults are not written out: the file gets keys as they are set, so the map stays empty
    // after a first start.
    EXPECT_TRUE(main.table->Entries().empty());
    EXPECT_EQ(main.table->HashSize(), 0);
    EXPECT_EQ(s.storage->Preferences().GetInt("VERSION_DATA_MAIN"), 11);
}

TEST_F(StoreTest, PlusOnAFreshStoreBroadcastsTheDefaultAsOldValueAndSaves) {
    auto s = Start();
    ChangeRecorder rec;
    ObserverHandlePtr handle;
    s->OnChangeDataMain().Add(handle, &rec);
    s->PlusDataMain(P::countCoin, 5, true);
    ASSERT_EQ(rec.changes.size(), 1u);
    EXPECT_EQ(rec.changes[0], (ChangeRecorder::Change{P::countCoin, 100, 105}));
    auto main = DataMainStore::ReadFile(fs, Main());
    // Just the key that was changed is in the file; the other keys go on reading as defaults.
    ASSERT_EQ(main.table->Entries().size(), 1u);
    EXPECT_EQ(Start()->GetDataMain(P::countCoin), DataValue(105));
    // The same value again is still a change event.
    s->SetDataMain(P::countCoin, 105, false);
    EXPECT_EQ(rec.changes.size(), 2u);
}

TEST_F(StoreTest, WronglyTypedWritesAndUnknownKeysAreIgnored) {
    auto s = Start();
    ChangeRecorder rec;
    ObserverHandlePtr handle;
    s->OnChangeDataMain().Add(handle, &rec);
    // The first start has already written files, and those steps must not count in the check for
    // an empty step list below.
    fs.FailAtStep(-1);
    s->SetDataMain(P::speed, 2, true);      // an integer for a float key
    s->SetDataMain(P::nLevel, 2.0f, true);  // a float for an integer key
    // A bool, a string and an empty value are refused for an integer key as well; nothing is
    // converted.
    s->SetDataMain(P::nLevel, true, true);
    s->SetDataMain(P::nLevel, std::string("2"), true);
    s->SetDataMain(P::nLevel, DataValue(), true);
    s->SetDataMain(static_cast<P>(99), 2, true);
    s->PlusDataMain(P::speed, 1, true);      // not an integer key
    s->PlusDataMain(P::nLevel, 1.0f, true);  // not an integer to add
    EXPECT_TRUE(rec.changes.empty());
    EXPECT_TRUE(s->BD().Entries().empty());
    EXPECT_TRUE(fs.steps.empty()) << "nothing was saved";
    EXPECT_EQ(s->GetDataMain(P::speed), DataValue(1.0f));
}

TEST_F(StoreTest, AlteredCodeReadsAsDefaultUntilTheKeyIsWrittenAgain) {
    {
        auto s = Start();
        s->SetDataMain(P::nLevel, 7, true);
    }
    // Edit the file: same value, wrong code.
    auto table = *DataMainStore::ReadFile(fs, Main()).table;
    auto entry = *table.Find(10);
    // The code is off by one while the value stays 7, so the entry can be found and has the right
    // type but fails its check.
    table.Set(10, entry.v, static_cast<std::int16_t>(entry.s + 1));
    sg::test::WriteBytes(Main(), table.Encode());

    auto s = Start();
    EXPECT_EQ(s->GetDataMain(P::nLevel), DataValue(1));
    EXPECT_FALSE(s->StoredValueChecks(P::nLevel));
    EXPECT_EQ(Int(s->Stored(P::nLevel)->v), 7) << "the entry stays as it is";
    // The addition uses the value as read, not as stored: 1 + 1 = 2 rather than 7 + 1 = 8. The
    // write also gives the entry a matching code, so the next start accepts it.
    s->PlusDataMain(P::nLevel, 1, true);
    EXPECT_EQ(Start()->GetDataMain(P::nLevel), DataValue(2));
}

TEST_F(StoreTest, AValueEditedWithoutItsCodeFallsBack) {
    auto s = Start();
    s->SetDataMain(P::countCoin, 250, false);
    s->SetDataMain(P::tutorialWasShown, 1, false);
    s->SetDataMain(P::speed, 1.5f, true);
    auto table = *DataMainStore::ReadFile(fs, Main()).table;
    // The loop walks a copy of the entries because Set changes the table during the walk.
    for (const auto& e : std::vector<sg::ProgressEntry>(table.Entries())) {
        // The new amount keeps the code made for 250, so it no longer matches and the coins read
        // as 100.
        if (e.key == 20) table.Set(20, 99999, e.s);
        if (e.key == 30) table.Set(30, 3.0f, e.s);
    }
    sg::test::WriteBytes(Main(), table.Encode());
    auto again = Start();
    EXPECT_EQ(again->GetDataMain(P::countCoin), DataValue(100));
    EXPECT_EQ(again->GetDataMain(P::tutorialWasShown), DataValue(1));
    EXPECT_EQ(again->GetDataMain(P::speed), DataValue(3.0f)) << "speed carries no code";
}

TEST_F(StoreTest, PlusWrapsAroundAt32Bits) {
    auto s = Start();
    s->SetDataMain(P::countCoin, INT32_MAX, false);
    s->PlusDataMain(P::countCoin, 2, false);
    // INT32_MAX + 1 wraps to INT32_MIN, and the second step gives INT32_MIN + 1. Coins have no
    // upper limit of their own, unlike the level.
    EXPECT_EQ(s->GetDataMain(P::countCoin), DataValue(INT32_MIN + 1));
}

TEST_F(StoreTest, TheLevelStaysInTheRangeTheGameCountsAndAWinAtTheTopDoesNotWrap) {
    struct Case {
        std::int32_t stored;
        std::int32_t reads;      // what the game plays
        std::int32_t afterAWin;  // what a win (plus 1) stores and the next start reads
    };
    const Case cases[] = {
        {INT32_MAX, kMaxLevel, kMaxLevel},
        {kMaxLevel, kMaxLevel, kMaxLevel},
        {kMaxLevel - 1, kMaxLevel - 1, kMaxLevel},
        {INT32_MIN, 1, 2},  // what the wrap of an earlier win left
        {0, 1, 2},
        {37, 37, 38},
    };
    // All cases share one folder, so each starts by saving its value over the previous one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Start()->SetDataMain(P::nLevel, c.stored, true);
        auto s = Start();
        EXPECT_EQ(Int(s->GetDataMain(P::nLevel)), c.reads);
        // The win is added to the level as read: a stored INT32_MIN reads as 1 and becomes 2, and
        // kMaxLevel stays where it is.
        s->PlusDataMain(P::nLevel, 1, true);
        EXPECT_EQ(Int(Start()->GetDataMain(P::nLevel)), c.afterAWin);
    }
}

TEST_F(StoreTest, LoadsTheNewFileWhenMainIsMissing) {
    {
        auto s = Start();
        s->SetDataMain(P::nLevel, 3, true);
        s->SetDataMain(P::nLevel, 4, true);  // old holds 3, main holds 4
    }
    // After the rename there is no main file; the new name holds level 4 and the old one level 3.
    std::filesystem::rename(Main(), New());
    EXPECT_EQ(Start()->GetDataMain(P::nLevel), DataValue(4));
    std::filesystem::remove(New());
    // Reading 3 here also shows that the start before it did not write the 4 it had loaded to the
    // main file.
    EXPECT_EQ(Start()->GetDataMain(P::nLevel), DataValue(3)) << "then the old one";
}

TEST_F(StoreTest, NoReadableFileStartsEmptyAndWritesNothing) {
    { Start()->SetDataMain(P::nLevel, 3, true); }
    for (const auto& p : {Main(), New(), Old()}) sg::test::WriteText(p, "not a save file");
    // Steps recorded while the files were prepared must not count; from here on the start itself
    // is observed.
    fs.FailAtStep(-1);
    auto s = Start();
    EXPECT_TRUE(s->BD().Entries().empty());
    EXPECT_EQ(s->GetDataMain(P::nLevel), DataValue(1));
    EXPECT_TRUE(fs.steps.empty());
    // The unreadable file stays byte for byte as it was, so a start does not destroy what might
    // still be recovered.
    EXPECT_EQ(sg::test::ReadBytes(Main()), (std::vector<std::uint8_t>{'n', 'o', 't', ' ', 'a', ' ', 's', 'a',
                                                                      'v', 'e', ' ', 'f', 'i', 'l', 'e'}));
}

TEST_F(StoreTest, AnotherVersionMarkerResetsEvenIntactFiles) {
    { Start()->SetDataMain(P::nLevel, 9, true); }
    // The files are intact and their codes fit; the marker 10 in place of 11 is the sole reason
    // for the reset.
    Storage()->Preferences().SetInt("VERSION_DATA_MAIN", 10);
    auto s = Start();
    EXPECT_EQ(s->GetDataMain(P::nLevel), DataValue(1));
    EXPECT_EQ(s.storage->Preferences().GetInt("VERSION_DATA_MAIN"), 11);
    EXPECT_TRUE(DataMainStore::ReadFile(fs, Main()).table->Entries().empty());
    // The single entry is the level 9 from before the reset, which moved the former main file to
    // the old name.
    EXPECT_EQ(DataMainStore::ReadFile(fs, Old()).table->Entries().size(), 1u)
        << "the previous file is kept as old";
    // A marker of another type counts as another version too.
    Storage()->Preferences().SetString("VERSION_DATA_MAIN", "11");
    { Start()->SetDataMain(P::nLevel, 5, true); }
    // The start before this one replaced the string with an integer marker. Otherwise this start
    // would reset again and read 1.
    EXPECT_EQ(Start()->GetDataMain(P::nLevel), DataValue(5));
}

TEST_F(StoreTest, TheFileIsTheSerializersMapInFirstWriteOrder) {
    auto s = Start();
    s->SetDataMain(P::speed, 1.25f, false);
    s->SetDataMain(P::nLevel, 2, false);
    // Writing speed a second time replaces its value in place, so key 30 stays ahead of the
    // level's key.
    s->SetDataMain(P::speed, 1.5f, true);
    auto table = *DataMainStore::ReadFile(fs, Main()).table;
    ASSERT_EQ(table.Entries().size(), 2u);
    EXPECT_EQ(table.Entries()[0].key, 30);
    EXPECT_EQ(table.Entries()[0].v, DataValue(1.5f));
    // A float gets the code 0, which stands for no check.
    EXPECT_EQ(table.Entries()[0].s, 0);
    EXPECT_EQ(table.Entries()[1].s, CheckCode(2, DataMain::dictionary.at(P::nLevel).shifr));
    // The version counts writes, not entries: three writes, two entries.
    EXPECT_EQ(table.Version(), 3);
}

TEST_F(StoreTest, CheckCodeConstantsComeFromTheSettings) {
    DataMainSettings other;
    other.shifrNLevel = 1234;
    { Start(other)->SetDataMain(P::nLevel, 8, true); }
    EXPECT_EQ(Start(other)->GetDataMain(P::nLevel), DataValue(8));
    // The constant must stay the same between starts, since changing it turns every integer saved
    // under it into its default.
    EXPECT_EQ(Start()->GetDataMain(P::nLevel), DataValue(1)) << "a code made with another constant fails";

    // A constant has to fit in 16 signed bits, at most 32767, so 70000 is refused; 0 is refused
    // because it would switch the check off.
    auto read = DataMainSettings::FromGameSettings(nlohmann::json::parse(
        R"({"dataMainShifr": {"nLevel": 1234, "countCoin": 0, "tutorialWasShown": 70000}})"));
    EXPECT_EQ(read.shifrNLevel, 1234);
    EXPECT_EQ(read.shifrCountCoin, DataMainSettings{}.shifrCountCoin) << "zero keeps the default";
    EXPECT_EQ(read.shifrTutorialWasShown, DataMainSettings{}.shifrTutorialWasShown)
        << "out of range keeps the default";
}

// Four distinct constants: each checked key's code in the file is made with its own one.
TEST_F(StoreTest, EachCheckedKeyTakesItsOwnConstantFromTheSettings) {
    const DataMainSettings read =
        DataMainSettings::FromGameSettings(nlohmann::json::parse(R"({"dataMainShifr":
        {"nLevel": 1111, "countCoin": 2222, "tutorialSceneIndex": 3333, "tutorialWasShown": 4444}})"));
    const std::map<P, std::int16_t> expected = {
        {P::nLevel, 1111}, {P::countCoin, 2222}, {P::tutorialSceneIndex, 3333}, {P::tutorialWasShown, 4444}};
    {
        auto s = Start(read);
        // The same value 7 goes to all four keys, so their codes can differ by the constant alone.
        for (const auto& [key, shifr] : expected) s->SetDataMain(key, 7, true);
    }
    const auto table = *DataMainStore::ReadFile(fs, Main()).table;
    // The count makes sure that the loop below meets all four keys and does not pass on an empty
    // table.
    ASSERT_EQ(table.Entries().size(), expected.size());
    for (const auto& entry : table.Entries()) {
        const P key = static_cast<P>(entry.key);
        SCOPED_TRACE(DataMainPeremenName(key));
        EXPECT_EQ(entry.s, CheckCode(7, expected.at(key)));
        EXPECT_EQ(Start(read)->GetDataMain(key), DataValue(7));
    }
}

TEST(CheckCode, IsNeverZeroAndTellsValuesApart) {
    const std::int16_t shifr = DataMain::dictionary.at(P::nLevel).shifr;
    int collisions = 0;
    for (std::int32_t v = -1000; v < 1000; ++v) {
        std::int16_t c = CheckCode(v, shifr);
        EXPECT_NE(c, 0);
        // Compares each value from -1000 to 999 with the next one, 2000 pairs in all, of which at
        // most two may share a code.
        if (c == CheckCode(v + 1, shifr)) ++collisions;
    }
    EXPECT_LE(collisions, 2) << "neighbouring values should get different codes";
    EXPECT_EQ(CheckCode(std::string("abc"), shifr), CheckCode(3, shifr)) << "a string enters by its length";
    EXPECT_EQ(CheckCode(1.5f, shifr), 0);
    for (const auto& [key, row] : DataMain::dictionary) {
        // Guards the template: an integer row without a constant would go unchecked, and a
        // constant on another type would have no effect.
        EXPECT_EQ(row.shifr != 0, row.type == DataMainType::Int) << DataMainPeremenName(key);
    }
}

}  // namespace
}  // namespace sg::test
