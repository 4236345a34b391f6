/*
 * Tests ProgressTable, an ordered table of keys and values that is stored in the binary format
 * .NET's serializer uses for a Dictionary. Golden files fix the exact bytes for encoding, and
 * MapStream builds variants of such a stream to see which ones the decoder accepts. Bad structure
 * is refused with nrbf::FormatError, while a value of an unsupported type only reads as empty.
 */
#include "engine/io/progress_table.h"

#include <gtest/gtest.h>

#include "tests/engine/io/stream_builder.h"
#include "tests/support/temp_dir.h"

namespace sg {
namespace {

std::vector<std::uint8_t> Golden(const char* name) {
    return sg::test::ReadBytes(std::filesystem::path(SG_IO_TEST_DATA) / name);
}

// The tables the golden files were written from, in the order their keys were first written.
ProgressTable SixMixed() {
    // Key 20 comes third, after 30, because the file keeps the order of insertion and not of the
    // keys.
    ProgressTable t;
    t.Set(10, 12, 1234);
    t.Set(30, 1.25f, 0);
    t.Set(20, std::string("abc"), -2222);
    t.Set(40, true, 0);
    t.Set(50, std::monostate{}, 0);
    t.Set(51, 7, 5);
    return t;
}

TEST(ProgressTable, EncodesExactlyAsTheSerializerDoes) {
    ProgressTable one;
    one.Set(10, 5, 123);
    const std::pair<const char*, ProgressTable> cases[] = {
        {"empty.bin", ProgressTable{}}, {"one_int.bin", one}, {"six_mixed.bin", SixMixed()}};
    // The direct encoder and the way through a Graph must agree byte for byte, and decoding must
    // give the table back.
    for (const auto& [file, table] : cases) {
        EXPECT_EQ(table.Encode(), Golden(file)) << file;
        EXPECT_EQ(nrbf::Write(table.ToGraph()), Golden(file)) << file;
        EXPECT_EQ(ProgressTable::Decode(Golden(file)), table) << file;
    }
}

TEST(ProgressTable, CountsModificationsAndBucketsAsTheMapDoes) {
    ProgressTable t;
    EXPECT_EQ(t.HashSize(), 0);
    t.Set(10, 1, 0);
    EXPECT_EQ(t.Version(), 1);
    EXPECT_EQ(t.HashSize(), 3);
    t.Set(20, 1, 0);
    t.Set(30, 1, 0);
    EXPECT_EQ(t.HashSize(), 3);
    // Three keys fill three buckets, so the fourth makes them grow; 7 is the next prime after
    // doubling to 6, as in .NET's Dictionary.
    t.Set(40, 1, 0);
    EXPECT_EQ(t.HashSize(), 7);
    t.Set(10, 2, 9);  // an overwrite keeps the key's place
    // Four new keys and one overwrite make five modifications.
    EXPECT_EQ(t.Version(), 5);
    EXPECT_EQ(t.Entries().front().key, 10);
    EXPECT_EQ(std::get<std::int32_t>(t.Entries().front().v), 2);
    EXPECT_EQ(ProgressTable::Decode(t.Encode()), t);
    t.Set(50, 1, 0);
    t.Set(51, 1, 0);
    // The table itself takes a seventh key; only Encode refuses it.
    t.Set(60, 1, 0);
    EXPECT_THROW(t.Encode(), std::length_error) << "a seventh key makes no file";
}

// A stream like the serializer's with the pieces a test wants to change.
struct MapStream {
    std::string rootType = ProgressTable::kDictionaryType;
    std::int32_t hashSize = 7;
    int pairs = 1;
    // Key of the first pair only; a later pair i gets 10 * (i + 1), so 20 here with two pairs
    // makes a duplicate.
    std::int32_t firstKey = 10;
    bool keyAsInt = false;  // the key written as a boxed Int32 instead of the enum
    bool valueAsDouble = false;
    bool valueAsArray = false;  // the first value an array of one Int32 instead of a boxed primitive

    std::vector<std::uint8_t> Bytes() const {
        using sg::test::StreamBuilder;
        StreamBuilder b;
        b.Header();
        b.U8(4)
            .I32(1)
            .Str(rootType)
            .I32(4)
            .Str("Version")
            .Str("Comparer")
            .Str("HashSize")
            .Str("KeyValuePairs");
        // The four member kinds come first and their details after: 0 is a primitive, detailed by
        // type 8 for Int32, and 3 a system class, detailed by its name.
        b.U8(0)
            .U8(3)
            .U8(0)
            .U8(3)
            .U8(8)
            .Str(ProgressTable::kComparerType)
            .U8(8)
            .Str(std::string(ProgressTable::kPairType) + "[]");
        // The values in member order, with Version fixed at 3. Objects 2 and 3 are referred to
        // here and written just below.
        b.I32(3).Ref(2).I32(hashSize).Ref(3);
        b.U8(4).I32(2).Str(ProgressTable::kComparerType).I32(0);
        b.U8(7).I32(3).U8(0).I32(1).I32(pairs).U8(3).Str(ProgressTable::kPairType);
        b.U8(12).I32(5).Str(ProgressTable::kLibrary);
        for (int i = 0; i < pairs; ++i) {
            // Value types get ids below zero: the first pair is -10, its key -11 and its entry
            // -12, the second -20, -21 and -22.
            std::int32_t id = -10 * (i + 1);
            if (i == 0) {
                b.U8(4).I32(id).Str(ProgressTable::kPairType).I32(2).Str("key").Str("value").U8(2).U8(4);
                b.Str(ProgressTable::kEntryType).I32(5);
            } else {
                // Later pairs leave out the class description and name -10, the first pair, as the
                // object whose class they share; keys do the same with -11 and entries with -12.
                b.U8(1).I32(id).I32(-10);
            }
            std::int32_t key = i == 0 ? firstKey : 10 * (i + 1);
            if (keyAsInt) {
                b.Int(key);
            } else if (i == 0) {
                b.U8(5)
                    .I32(id - 1)
                    .Str(ProgressTable::kKeyType)
                    .I32(1)
                    .Str("value__")
                    .U8(0)
                    .U8(8)
                    .I32(5)
                    .I32(key);
            } else {
                b.U8(1).I32(id - 1).I32(-11).I32(key);
            }
            if (i == 0) {
                b.U8(5)
                    .I32(id - 2)
                    .Str(ProgressTable::kEntryType)
                    .I32(2)
                    .Str("v")
                    .Str("s")
                    .U8(2)
                    .U8(0)
                    .U8(7)
                    .I32(5);
            } else {
                b.U8(1).I32(id - 2).I32(-12);
            }
            if (valueAsDouble) {
                b.U8(8).U8(6);
                for (int k = 0; k < 8; ++k) b.U8(0);
            } else if (valueAsArray && i == 0) {
                b.U8(15).I32(100).I32(1).U8(8).I32(7);
            } else {
                // The value equals the pair's position, so the sixth pair holds 5.
                b.Int(i);
            }
            // The two bytes of the Int16 member s, here 0.
            b.U8(0).U8(0);
        }
        return b.End().bytes;
    }
};

TEST(ProgressTable, ReadsStreamsWrittenOtherwise) {
    MapStream s;
    s.pairs = 6;
    ProgressTable t = ProgressTable::Decode(s.Bytes());
    ASSERT_EQ(t.Entries().size(), 6u);
    EXPECT_EQ(t.Version(), 3);
    EXPECT_EQ(std::get<std::int32_t>(t.Entries()[5].v), 5);
    // A value of a type the table does not hold reads as nothing, for the store to treat as wrong.
    s.valueAsDouble = true;
    EXPECT_TRUE(std::holds_alternative<std::monostate>(ProgressTable::Decode(s.Bytes()).Entries()[0].v));
    // So does an object other than a string in the value's object member; the other pairs stand.
    s.valueAsDouble = false;
    s.valueAsArray = true;
    t = ProgressTable::Decode(s.Bytes());
    ASSERT_EQ(t.Entries().size(), 6u);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(t.Entries()[0].v));
    EXPECT_EQ(std::get<std::int32_t>(t.Entries()[5].v), 5);
}

TEST(ProgressTable, RefusesStreamsThatAreNotTheProgressMap) {
    struct Case {
        const char* what;
        MapStream stream;
        const char* error;
    };
    std::vector<Case> cases;
    MapStream s;
    s.pairs = 7;
    cases.push_back({"seven pairs", s, "more than 6"});
    // Each case starts again from the defaults, so that one thing is wrong at a time.
    s = {};
    s.rootType = "System.Collections.Hashtable";
    cases.push_back({"wrong root type", s, "not the progress map"});
    s = {};
    s.pairs = 2;
    s.firstKey = 20;
    cases.push_back({"duplicate key", s, "twice"});
    s = {};
    s.keyAsInt = true;
    cases.push_back({"key not the enum", s, "key is not"});
    s = {};
    s.hashSize = -1;
    cases.push_back({"negative bucket count", s, "absurd"});
    for (const Case& c : cases) {
        try {
            ProgressTable::Decode(c.stream.Bytes());
            ADD_FAILURE() << c.what << ": decoded";
        } catch (const nrbf::FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.what << ": " << e.what();
        }
    }
    // A bucket count of 0 means an empty map, whatever follows.
    s = {};
    // The stream still carries one pair, which must not show up.
    s.hashSize = 0;
    EXPECT_TRUE(ProgressTable::Decode(s.Bytes()).Entries().empty());
}

TEST(ProgressTable, CountsStringLengthsInUtf16Units) {
    EXPECT_EQ(Utf16Length(""), 0u);
    EXPECT_EQ(Utf16Length("abc"), 3u);
    EXPECT_EQ(Utf16Length("\xd0\xbf\xd0\xb0"), 2u);  // two Cyrillic letters
    EXPECT_EQ(Utf16Length("\xf0\x9f\x95\xb7"), 2u);  // one character outside the basic plane
    // The literal is split because the letter a would otherwise be read as part of the hex escape
    // before it.
    EXPECT_EQ(Utf16Length("\xff\xfe"
                          "a"),
              3u);  // invalid bytes count one each
}

}  // namespace
}  // namespace sg
