// Save files that are broken in every way we could think of: none crashes the store, each falls
// back to the next file and finally to the defaults.
#include <gtest/gtest.h>

#include <random>

#include "tests/engine/io/stream_builder.h"
#include "tests/foundation/data/store_fixture.h"

namespace sg::test {
namespace {

using namespace Foundation;

using P = DataMainPeremen;
using sg::test::StreamBuilder;

// Encodes a table whose single entry is a level with its matching check code, so a store reads
// back exactly that level instead of the default.
std::vector<std::uint8_t> Good(std::int32_t level) {
    sg::ProgressTable t;
    t.Set(10, level, CheckCode(level, DataMain::dictionary.at(P::nLevel).shifr));
    return t.Encode();
}

std::vector<std::pair<std::string, std::vector<std::uint8_t>>> BadFiles() {
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;
    auto good = Good(4);
    files.push_back({"empty", {}});
    files.push_back({"truncated", std::vector<std::uint8_t>(
                                      good.begin(), good.begin() + static_cast<long>(good.size() / 2))});
    files.push_back({"one byte short", std::vector<std::uint8_t>(good.begin(), good.end() - 1)});
    // The fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 rng(3);
    std::vector<std::uint8_t> noise(700);
    for (auto& b : noise) b = static_cast<std::uint8_t>(rng());
    files.push_back({"random bytes", noise});
    // The first 17 bytes are a real header, so the reader gets past it and meets the noise where
    // records should begin.
    noise.insert(noise.begin(), good.begin(), good.begin() + 17);
    files.push_back({"a header, then random bytes", noise});
    files.push_back(
        {"wrong root type", StreamBuilder().Header().U8(6).I32(1).Str("just a string").End().bytes});
    files.push_back(
        {"other class at the root",
         StreamBuilder().Header().U8(4).I32(1).Str("System.Collections.Hashtable").I32(0).End().bytes});
    // The length takes seven bits from each byte: 0xff 0xff 0xff 0x7f means 268435455 characters,
    // and none of them follow.
    files.push_back({"absurd string length",
                     StreamBuilder().Header().U8(6).I32(1).U8(0xff).U8(0xff).U8(0xff).U8(0x7f).bytes});
    // The array claims 1073741824 elements and the stream ends there, so a reader must not reserve
    // memory on the strength of the count.
    files.push_back({"absurd array length", StreamBuilder().Header().U8(16).I32(1).I32(1 << 30).bytes});
    files.push_back(
        {"absurd member count", StreamBuilder().Header().U8(4).I32(1).Str("A").I32(0x7fffffff).bytes});
    StreamBuilder deep;
    deep.Header();
    // Each object is the sole member of the one before it, 200 levels down, and none is ever
    // completed.
    for (int i = 0; i < 200; ++i) deep.ObjectClass(i + 1, "N", {"c"});
    files.push_back({"deep nesting", deep.bytes});
    // Object 1 refers to object 2 and object 2 back to 1, so following references without noting
    // visited objects would not end.
    files.push_back({"cyclic references", StreamBuilder()
                                              .Header()
                                              .ObjectClass(1, "A", {"b"})
                                              .Ref(2)
                                              .ObjectClass(2, "B", {"a"})
                                              .Ref(1)
                                              .End()
                                              .bytes});
    files.push_back({"unknown record kind", StreamBuilder().Header().U8(0x63).End().bytes});
    // The stream is well formed, but it has one pair more than the six that the last test here
    // still reads back. It is written from the graph, not through Encode.
    sg::ProgressTable seven;
    for (std::int32_t k = 1; k <= 7; ++k) seven.Set(k * 100, k, 0);
    files.push_back({"seven pairs", sg::nrbf::Write(seven.ToGraph())});
    return files;
}

TEST_F(StoreTest, EveryBrokenMainFileFallsBackToTheNewFileThenToDefaults) {
    for (const auto& [what, bytes] : BadFiles()) {
        SCOPED_TRACE(what);
        // Without a clean folder, an intact file from the previous round could supply the value
        // and hide a failure.
        std::filesystem::remove_all(folder.Path());
        { Start(); }  // the version marker and an empty main file
        sg::test::WriteBytes(Main(), bytes);
        EXPECT_FALSE(DataMainStore::ReadFile(fs, Main()).error.empty());
        // Level 8 is neither the default 1 nor the 4 in the files derived from Good, so it can
        // come from the new file alone.
        sg::test::WriteBytes(New(), Good(8));
        EXPECT_EQ(Int(Start()->GetDataMain(P::nLevel)), 8);
        // Now all three names hold the bad bytes, no file is left to load, and the level must be
        // the default.
        sg::test::WriteBytes(New(), bytes);
        sg::test::WriteBytes(Old(), bytes);
        auto s = Start();
        EXPECT_EQ(Int(s->GetDataMain(P::nLevel)), 1);
        EXPECT_TRUE(s->BD().Entries().empty());
    }
}

TEST_F(StoreTest, AStringWhereTheLevelWantsAnIntegerReadsAsTheDefault) {
    { Start(); }
    sg::ProgressTable t;
    // The string "12345" has the check code of the integer 5 (its length), so only the type
    // check catches it.
    t.Set(10, std::string("12345"), CheckCode(5, DataMain::dictionary.at(P::nLevel).shifr));
    // This entry is intact and shows that a bad neighbour costs its own key, not the whole file.
    t.Set(20, 250, CheckCode(250, DataMain::dictionary.at(P::countCoin).shifr));
    t.Set(30, 7, 0);  // an integer where speed wants a float
    sg::test::WriteBytes(Main(), t.Encode());
    auto s = Start();
    EXPECT_EQ(s->GetDataMain(P::nLevel), DataValue(1));
    EXPECT_EQ(s->GetDataMain(P::speed), DataValue(1.0f));
    EXPECT_EQ(s->GetDataMain(P::countCoin), DataValue(250)) << "the file's other values stay";
    // The addition starts from the default that was read, not from the string: 1 + 1 = 2.
    s->PlusDataMain(P::nLevel, 1, false);
    EXPECT_EQ(s->GetDataMain(P::nLevel), DataValue(2));
}

TEST_F(StoreTest, KeysOutsideTheTemplateAreDroppedOnLoad) {
    { Start(); }
    sg::ProgressTable t;
    // Keys 30 and 40 get floats to match their types; 99 comes first, so dropping it must not end
    // the loading of the rest.
    for (std::int32_t k : {99, 10, 20, 30, 40, 50})
        t.Set(k, k == 30 || k == 40 ? DataValue(1.0f) : DataValue(k), 0);
    sg::test::WriteBytes(Main(), t.Encode());
    auto s = Start();
    // The codes of 0 do not matter here: entries stay in the table by key, and codes count when a
    // value is read.
    EXPECT_EQ(s->BD().Entries().size(), 5u);
    // This adds a sixth key. Had 99 been kept, the file would have seven pairs and be rejected on
    // reading.
    s->SetDataMain(P::tutorialWasShown, 1, true);
    EXPECT_EQ(DataMainStore::ReadFile(fs, Main()).table->Entries().size(), 6u) << "still a readable file";
}

}  // namespace
}  // namespace sg::test
