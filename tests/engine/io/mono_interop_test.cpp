// The save file against the platform's own binary serializer, run under Mono: files we write are
// read there, files written there are read here, and both write the same bytes.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/core/bit_cast.h"
#include "engine/io/nrbf.h"
#include "engine/io/progress_table.h"
#include "tests/engine/io/mono_tool.h"
#include "tests/support/temp_dir.h"

namespace sg {
namespace {

const sg::test::MonoTool& Tool() {
    static sg::test::MonoTool tool(SG_MONO_TOOL_SOURCE, SG_MONO_TOOL_DIR);
    return tool;
}

// A table of `n` pairs in the keys' order, integers and floats with codes.
ProgressTable TableOf(int n) {
    static const std::int32_t keys[] = {10, 20, 30, 40, 50, 51};
    ProgressTable t;
    for (int i = 0; i < n; ++i) {
        std::int32_t key = keys[i];
        if (key == 30 || key == 40) {
            t.Set(key, 0.1f * static_cast<float>(key) + 0.03f, 0);
        } else {
            t.Set(key, key * 1000 - 7 * i, static_cast<std::int16_t>(key * 977 - 30000));
        }
    }
    return t;
}

// The tool's notation of a pair: KEY:CODE:TYPE:VALUE.
std::string Notation(const ProgressEntry& e) {
    std::string s = std::to_string(e.key) + ":" + std::to_string(e.s) + ":";
    if (auto* i = std::get_if<std::int32_t>(&e.v)) return s + "i:" + std::to_string(*i);
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08x", sg::BitCast<std::uint32_t>(std::get<float>(e.v)));
    return s + "f:" + hex;
}

class MonoInterop : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        if (!Tool().Why().empty()) GTEST_SKIP() << Tool().Why();
    }
    sg::test::TempDir dir;
};

TEST_P(MonoInterop, TheSerializerReadsOurFiles) {
    ProgressTable table = TableOf(GetParam());
    auto file = dir.Path() / "ours.bin";
    sg::test::WriteBytes(file, table.Encode());
    auto r = Tool().Run("read " + sg::test::Quote(file.string()));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    std::string expected = "pairs " + std::to_string(GetParam()) + "\n";
    for (const auto& e : table.Entries()) expected += Notation(e) + "\n";
    EXPECT_EQ(r.out, expected);

    // Written again there, the map comes back byte for byte.
    auto again = dir.Path() / "again.bin";
    r = Tool().Run("rewrite " + sg::test::Quote(file.string()) + " " + sg::test::Quote(again.string()));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(sg::test::ReadBytes(again), table.Encode());
}

TEST_P(MonoInterop, WeReadTheSerializersFilesAndWriteTheSameBytes) {
    ProgressTable table = TableOf(GetParam());
    auto file = dir.Path() / "theirs.bin";
    std::string args = "write " + sg::test::Quote(file.string());
    for (const auto& e : table.Entries()) args += " " + Notation(e);
    auto r = Tool().Run(args);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    auto bytes = sg::test::ReadBytes(file);
    EXPECT_EQ(ProgressTable::Decode(bytes), table);
    EXPECT_EQ(table.Encode(), bytes);
}

INSTANTIATE_TEST_SUITE_P(Pairs, MonoInterop, ::testing::Range(0, 7));

// A file cut short is refused on both sides: by the platform's serializer and by our reader, with
// the reader's own error.
TEST(MonoInteropRefusal, AFileCutShortIsRefusedThereAndHere) {
    if (!Tool().Why().empty()) GTEST_SKIP() << Tool().Why();
    sg::test::TempDir dir;
    auto file = dir.Path() / "bad.bin";
    auto bytes = TableOf(3).Encode();
    bytes.resize(bytes.size() / 2);
    sg::test::WriteBytes(file, bytes);
    EXPECT_NE(Tool().Run("read " + sg::test::Quote(file.string())).exitCode, 0);
    EXPECT_THROW(ProgressTable::Decode(bytes), nrbf::FormatError);
}

}  // namespace
}  // namespace sg
