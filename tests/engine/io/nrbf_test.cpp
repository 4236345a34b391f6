/*
 * Checks the reader and writer of binary serializer streams: Read turns bytes into a Graph of
 * objects, classes and values linked by index, and Write turns a Graph back into bytes. Streams
 * come from golden files, from graphs built by hand and from StreamBuilder, which puts down
 * records field by field. The two directions fail differently: Read throws FormatError on bad
 * bytes, while Write throws std::invalid_argument on a graph it cannot express.
 */
#include "engine/io/nrbf.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/engine/io/stream_builder.h"
#include "tests/support/temp_dir.h"

namespace sg::nrbf {
namespace {

using sg::test::StreamBuilder;

std::vector<std::uint8_t> Golden(const char* name) {
    auto bytes = sg::test::ReadBytes(std::filesystem::path(SG_IO_TEST_DATA) / name);
    // An empty result fails here under the file's name, not later as a puzzling mismatch. EXPECT
    // does not stop the test, so the caller still goes on with the empty bytes.
    EXPECT_FALSE(bytes.empty()) << name;
    return bytes;
}

TEST(Nrbf, ReadsTheSerializersStreamsAndWritesThemBackByteForByte) {
    for (const char* name : {"empty.bin", "one_int.bin", "six_mixed.bin"}) {
        auto bytes = Golden(name);
        Graph g = Read(bytes);
        EXPECT_EQ(Write(g), bytes) << name;
    }
}

TEST(Nrbf, GraphOfAStreamNamesClassesMembersAndValueTypes) {
    Graph g = Read(Golden("six_mixed.bin"));
    const Object& root = g.objects[static_cast<std::size_t>(g.root)];
    EXPECT_FALSE(root.valueType);
    EXPECT_EQ(g.ClassOf(root).memberNames,
              (std::vector<std::string>{"Version", "Comparer", "HashSize", "KeyValuePairs"}));
    EXPECT_EQ(g.Member(root, "HashSize")->AsInt32(), 7);
    const Object* pairs = g.Target(*g.Member(root, "KeyValuePairs"));
    ASSERT_NE(pairs, nullptr);
    ASSERT_EQ(pairs->values.size(), 6u);
    const Object* third = g.Target(pairs->values[2]);
    EXPECT_TRUE(third->valueType);
    const Object* entry = g.Target(*g.Member(*third, "value"));
    EXPECT_EQ(g.ClassOf(*entry).library,
              "Assembly-Foundation, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    EXPECT_EQ(g.Target(*g.Member(*entry, "v"))->text, "abc");
    EXPECT_EQ(g.Member(*entry, "s")->AsInt16(), -2222);
}

TEST(Nrbf, WritesArraysOfEveryElementKindAndNullRuns) {
    Graph g;
    int holder = g.AddClassInfo({"Holder",
                                 "Lib",
                                 {"objects", "numbers", "texts"},
                                 {MemberType::Object(), MemberType::Object(), MemberType::Object()}});
    Object objects;
    objects.kind = Object::Kind::Array;
    objects.elementType = MemberType::Object();
    // Element 1 ends up a lone null, 4 to 9 a run of 6, and 13 to 299 a run of 287, more than a
    // one-byte count can hold, so both short and long runs are written.
    objects.values.assign(300, Value::Null());
    objects.values[0] = Value::Int32(1);
    objects.values[2] = Value::Single(2.5f);
    objects.values[3] = Value::Raw(PrimitiveType::Char, 0x263a);
    for (int i = 10; i < 13; ++i) objects.values[static_cast<std::size_t>(i)] = Value::Boolean(true);
    Object numbers;
    numbers.kind = Object::Kind::Array;
    numbers.elementType = MemberType::Primitive(PrimitiveType::Int64);
    numbers.values = {Value::Raw(PrimitiveType::Int64, 0x0102030405060708ull)};
    Object texts;
    texts.kind = Object::Kind::Array;
    texts.elementType = MemberType::String();
    Object root;
    root.classInfo = holder;
    // Values refer to objects by the index that AddObject or AddString returns. The text array
    // therefore goes in empty and gets its elements once the string it refers to has an index.
    int o = g.AddObject(objects), n = g.AddObject(numbers), t = g.AddObject(texts);
    int shared = g.AddString("shared");
    g.objects[static_cast<std::size_t>(t)].values = {Value::Object(shared), Value::Null(),
                                                     Value::Object(shared)};
    root.values = {Value::Object(o), Value::Object(n), Value::Object(t)};
    g.root = g.AddObject(root);

    auto bytes = Write(g);
    Graph back = Read(bytes);
    EXPECT_EQ(Write(back), bytes);
    const Object& r = back.objects[static_cast<std::size_t>(back.root)];
    const Object* a = back.Target(r.values[0]);
    ASSERT_EQ(a->values.size(), 300u);
    EXPECT_EQ(a->values[0].AsInt32(), 1);
    EXPECT_EQ(a->values[1].kind, Value::Kind::Null);
    EXPECT_EQ(a->values[2].AsSingle(), 2.5f);
    EXPECT_EQ(a->values[3].bits, 0x263au);
    EXPECT_TRUE(a->values[12].AsBoolean());
    EXPECT_EQ(a->values[299].kind, Value::Kind::Null);
    EXPECT_EQ(back.Target(r.values[1])->values[0].bits, 0x0102030405060708ull);
    const Object* s = back.Target(r.values[2]);
    EXPECT_EQ(s->values[0].object, s->values[2].object) << "a string written once is referenced after";
}

TEST(Nrbf, AnyObjectCanBeTheRoot) {
    StreamBuilder text;
    text.Header().U8(6).I32(1).Str("just text").End();
    EXPECT_EQ(Write(Read(text.bytes)), text.bytes);
    // A value type (numbered below zero) at the root is written as a boxed root, numbered 1.
    StreamBuilder boxed;
    boxed.Header(-3).ObjectClass(-3, "S", {"x"}).Int(4).End();
    Graph g = Read(boxed.bytes);
    EXPECT_TRUE(g.objects[static_cast<std::size_t>(g.root)].valueType);
    // The root changes its number from -3 to 1 on the first write, so the result is compared with
    // its own rewrite and not with the input bytes.
    auto written = Write(g);
    EXPECT_EQ(Write(Read(written)), written);
    EXPECT_EQ(Read(written).objects[0].values[0].AsInt32(), 4);
}

TEST(Nrbf, RefusesGraphsItCannotWrite) {
    Graph g;
    int c = g.AddClassInfo({"Node", "", {"next"}, {MemberType::Object()}});
    Object a, b;
    a.classInfo = b.classInfo = c;
    // Object 0 points at object 1 and back, a cycle that Write has to refuse rather than follow
    // without end.
    a.values = {Value::Object(1)};
    b.values = {Value::Object(0)};
    g.AddObject(a);
    g.AddObject(b);
    g.root = 0;
    EXPECT_THROW(Write(g), std::invalid_argument);
    // A number in the second node breaks the cycle, so the next refusal has to come from values
    // that do not match the declared member type.
    g.objects[1].values = {Value::Int32(1)};
    g.classes[0].memberTypes[0] = MemberType::Primitive(PrimitiveType::Int16);
    EXPECT_THROW(Write(g), std::invalid_argument) << "an Int32 in an Int16 member";
}

// Passes only when Read throws a FormatError whose message contains the fragment, so a stream
// refused for another reason counts as a failure. An exception of another type is not caught here
// and fails the running test through gtest.
void ExpectFormatError(const std::vector<std::uint8_t>& bytes, const std::string& fragment) {
    try {
        Read(bytes);
        ADD_FAILURE() << "read without error; expected: " << fragment;
    } catch (const FormatError& e) {
        EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
    }
}

TEST(Nrbf, EveryTruncationOfAStreamIsAnError) {
    auto bytes = Golden("six_mixed.bin");
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        EXPECT_THROW(Read(std::span(bytes).first(n)), FormatError) << "first " << n << " bytes";
    }
}

// Every input either reads, and then writes back into bytes that read as the same graph, or is
// refused with the reader's own error saying what is wrong; nothing else escapes.
TEST(Nrbf, RandomAndFlippedBytesReadOrFailWithAFormatError) {
    // A fixed seed gives the same inputs on each run, so the round number in a message is enough
    // to find a failing input again.
    std::mt19937 rng(7);
    auto golden = Golden("six_mixed.bin");
    int read = 0, refused = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::uint8_t> bytes;
        if (round % 2 == 0) {
            bytes.resize(rng() % 200);
            for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
        } else {
            // Odd rounds overwrite up to three bytes of a valid stream, which gets past the header
            // far more often than the noise of the even rounds, 0 to 199 bytes long.
            bytes = golden;
            for (int k = 0; k < 3; ++k) bytes[rng() % bytes.size()] = static_cast<std::uint8_t>(rng());
        }
        // Write runs inside the try as well: a graph that reads but makes Write throw
        // std::invalid_argument ends in the last handler and fails the test.
        try {
            const Graph g = Read(bytes);
            ++read;
            const std::vector<std::uint8_t> again = Write(g);
            EXPECT_EQ(Write(Read(again)), again)
                << "round " << round << ": a graph read writes back the same";
        } catch (const FormatError& e) {
            ++refused;
            EXPECT_NE(std::string(e.what()), "") << "round " << round;
        } catch (const std::exception& e) {
            ADD_FAILURE() << "round " << round
                          << ": neither read and written back nor refused with a FormatError: " << e.what();
        }
    }
    EXPECT_GT(read, 0) << "some flipped streams still read";
    EXPECT_GT(refused, 0);
}

TEST(Nrbf, MalformedStreamsSayWhatIsWrong) {
    struct Case {
        const char* what;
        StreamBuilder stream;
        const char* error;
    };
    // A hundred objects, each one nested in the only member of the one before. The stream stops
    // there without an end record, so the depth limit has to trip before the reader runs out of
    // bytes.
    StreamBuilder deep;
    deep.Header();
    for (int i = 0; i < 100; ++i) deep.ObjectClass(i + 1, "N", {"c"});
    std::vector<Case> cases;
    cases.push_back({"no header", StreamBuilder().U8(11), "does not start"});
    cases.push_back(
        {"other version", StreamBuilder().U8(0).I32(1).I32(-1).I32(2).I32(0).End(), "format version"});
    cases.push_back({"unknown record kind", StreamBuilder().Header().U8(42), "unknown record kind 42"});
    cases.push_back({"method call record", StreamBuilder().Header().U8(21), "unknown record kind 21"});
    cases.push_back({"untyped members", StreamBuilder().Header().U8(2).I32(1).Str("A").I32(0).End(),
                     "SystemClassWithMembers"});
    // Lengths carry seven bits a byte, lowest first, with the top bit meaning that more follow.
    // These four bytes give 2^28 - 1 = 268435455, and as no text follows, the limit must be
    // checked before the text is read.
    cases.push_back({"absurd string length",
                     StreamBuilder().Header().U8(6).I32(1).U8(0xff).U8(0xff).U8(0xff).U8(0x7f),
                     "over the limit"});
    cases.push_back({"overlong string length",
                     StreamBuilder().Header().U8(6).I32(1).U8(0xff).U8(0xff).U8(0xff).U8(0xff).U8(0xff).U8(1),
                     "more than five bytes"});
    cases.push_back(
        {"string past the end", StreamBuilder().Header().U8(6).I32(1).U8(100).U8('a'), "ends early"});
    // The count 2147483647 has to be refused before elements are read, or the missing ones would
    // be reported as an early end.
    cases.push_back(
        {"absurd array length", StreamBuilder().Header().U8(16).I32(1).I32(0x7fffffff), "over the limit"});
    cases.push_back({"negative array length", StreamBuilder().Header().U8(16).I32(1).I32(-5), "negative"});
    cases.push_back({"absurd member count", StreamBuilder().Header().U8(4).I32(1).Str("A").I32(1 << 30),
                     "over the limit"});
    cases.push_back({"unknown primitive", StreamBuilder().Header().U8(15).I32(1).I32(1).U8(4),
                     "unknown primitive type 4"});
    cases.push_back(
        {"too many nulls", StreamBuilder().Header().U8(16).I32(1).I32(2).U8(13).U8(3).End(), "more nulls"});
    cases.push_back({"null run in a class",
                     StreamBuilder().Header().ObjectClass(1, "A", {"x"}).U8(13).U8(2).End(),
                     "outside an array"});
    cases.push_back({"deep nesting", deep, "nest deeper"});
    // Object 1 refers to object 2 before that one appears, which is allowed; only the reference
    // back to 1 makes it an error.
    cases.push_back(
        {"cycle",
         StreamBuilder().Header().ObjectClass(1, "A", {"b"}).Ref(2).ObjectClass(2, "B", {"a"}).Ref(1).End(),
         "cycle"});
    cases.push_back(
        {"self reference", StreamBuilder().Header().ObjectClass(1, "A", {"me"}).Ref(1).End(), "cycle"});
    cases.push_back({"dangling reference", StreamBuilder().Header().ObjectClass(1, "A", {"b"}).Ref(9).End(),
                     "not in the stream"});
    cases.push_back({"duplicate id",
                     StreamBuilder().Header().U8(6).I32(1).Str("a").U8(6).I32(1).Str("b").End(),
                     "used twice"});
    cases.push_back({"missing root", StreamBuilder().Header(5).U8(6).I32(1).Str("a").End(), "root object 5"});
    cases.push_back(
        {"unknown library", StreamBuilder().Header().U8(5).I32(1).Str("A").I32(0).I32(3).End(), "library 3"});
    cases.push_back(
        {"class id without class", StreamBuilder().Header().U8(1).I32(1).I32(7).End(), "has no class"});
    cases.push_back({"no end", StreamBuilder().Header().U8(6).I32(1).Str("a"), "ends early"});
    cases.push_back({"array shape", StreamBuilder().Header().U8(7).I32(1).U8(2).I32(2), "array shape"});
    for (const Case& c : cases) {
        // The checks fail inside the helper, so the trace is what tells which case was running.
        SCOPED_TRACE(c.what);
        ExpectFormatError(c.stream.bytes, c.error);
    }
}

TEST(Nrbf, LimitsAreTheCallersToChoose) {
    auto bytes = Golden("six_mixed.bin");
    ReadLimits tight;
    // Six pairs, each with a key and an entry object, already make 18 objects.
    tight.maxObjects = 10;
    EXPECT_THROW(Read(bytes, tight), FormatError);
    ReadLimits shallow;
    shallow.maxDepth = 2;
    EXPECT_THROW(Read(bytes, shallow), FormatError);
    // The same bytes pass with the default limits, so the refusals above come from the limits
    // alone.
    EXPECT_NO_THROW(Read(bytes, ReadLimits{}));
}

}  // namespace
}  // namespace sg::nrbf
