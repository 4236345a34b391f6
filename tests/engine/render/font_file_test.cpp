// Damaged, hostile and misnamed fonts and sprite sheets: each is refused with what is wrong before
// a parser or a decoder sees it, and none of them crashes, hangs or reads outside its file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <functional>

#include "engine/core/engine.h"
#include "engine/render/font.h"
#include "engine/render/font_file.h"
#include "engine/render/sprite_sheet.h"
#include "tests/support/temp_dir.h"
#include "tests/engine/render/render_fixture.h"

using namespace sg;
using sg::test::SourceDir;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Font files store numbers high byte first, so the bytes 0x01 0x02 read as 258. Nothing checks the
// range: at + 1 must lie inside the buffer. The 32-bit result lets U32 shift the upper half by 16
// without overflow.
std::uint32_t U16(const Bytes& b, std::size_t at) {
    return std::uint32_t(b[at]) << 8 | b[at + 1];
}
std::uint32_t U32(const Bytes& b, std::size_t at) {
    return U16(b, at) << 16 | U16(b, at + 2);
}
// Keeps the low 16 bits of v; a negative coordinate goes in as two's complement, so -15000 is
// stored as 0xC568.
void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = std::uint8_t(v >> 8);
    b[at + 1] = std::uint8_t(v);
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    Put16(b, at, v >> 16);
    Put16(b, at + 2, v & 0xffff);
}
// The directory entry of a table (the offset of its record), or 0.
std::size_t Record(const Bytes& b, const char* tag) {
    // The table count is at byte 4 and the records start at byte 12, 16 bytes each: the third one
    // is at 12 + 2 * 16 = 44.
    for (std::size_t i = 0, n = U16(b, 4); i < n; ++i)
        if (std::memcmp(&b[12 + i * 16], tag, 4) == 0) return 12 + i * 16;
    // No record can start at 0, as the header is there. TableAt adds 8 to the result without
    // looking at it, so its tag must be one the font has.
    return 0;
}
std::size_t TableAt(const Bytes& b, const char* tag) {
    return U32(b, Record(b, tag) + 8);
}

// Where glyph g starts in the file.
std::size_t GlyphAt(const Bytes& b, std::uint32_t g) {
    // The field at 50 of 'head' tells the format of 'loca': 1 means 32-bit byte offsets, 0 means
    // 16-bit offsets stored halved. A short entry of 256 thus means 512 bytes into 'glyf'.
    const bool longLoca = U16(b, TableAt(b, "head") + 50) == 1;
    const std::size_t loca = TableAt(b, "loca");
    return TableAt(b, "glyf") + (longLoca ? U32(b, loca + g * 4) : U16(b, loca + g * 2) * 2);
}
// The first composite glyph of the font.
std::uint32_t FirstComposite(const Bytes& b) {
    const std::uint32_t n = U16(b, TableAt(b, "maxp") + 4);
    // 'loca' has one entry more than there are glyphs, so g + 1 is valid for the last glyph too.
    // Equal neighbours mean an empty glyph, which has no header to read; a negative contour count
    // marks a composite.
    for (std::uint32_t g = 0; g < n; ++g)
        if (GlyphAt(b, g) != GlyphAt(b, g + 1) && std::int16_t(U16(b, GlyphAt(b, g))) < 0) return g;
    return 0;
}

// Read from disk once and shared, so a test must damage a copy.
const Bytes& ShippedFont() {
    static const Bytes font = sg::test::ReadBytes(SourceDir() / "content/fonts/DejaVuSans-Bold.ttf");
    return font;
}

class FontFiles : public ::testing::Test {
protected:
    sg::test::TempDir dir;
    // What loading `bytes` as a font says ("" when it loads).
    std::string Load(const Bytes& bytes) {
        const auto path = dir.Path() / "font.ttf";
        sg::test::WriteBytes(path, bytes);
        // Only an EngineError becomes text; an exception of another type escapes and fails the
        // test.
        try {
            Font::Load(path.string());
        } catch (const EngineError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(FontFiles, TheShippedFontsPassTheCheckAndLoad) {
    for (const char* name : {"DejaVuSans-Bold.ttf", "DejaVuSans.ttf"}) {
        const Bytes font = sg::test::ReadBytes(SourceDir() / "content/fonts" / name);
        // The check runs on its own first, then as part of a real load, so a failure shows which
        // of the two refused the font.
        EXPECT_EQ(FontDataProblem(font, 48), "") << name;
        EXPECT_EQ(Load(font), "") << name;
    }
}

TEST_F(FontFiles, ADamagedFontIsRefusedWithWhatIsWrong) {
    // Stops the test here when the font is missing, because the damage functions index into its
    // tables.
    ASSERT_GT(ShippedFont().size(), 100000u) << "the shipped font was not found";
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
        const char* message;
    };
    const Case cases[] = {
        {"empty", [](Bytes& b) { b.clear(); }, "too short for a font"},
        {"garbage", [](Bytes& b) { b.assign(5000, 0xA5); }, "not a TrueType font"},
        {"a collection", [](Bytes& b) { std::memcpy(b.data(), "ttcf", 4); }, "font collection"},
        {"CFF outlines", [](Bytes& b) { std::memcpy(b.data(), "OTTO", 4); }, "CFF outlines"},
        {"cut in half", [](Bytes& b) { b.resize(b.size() / 2); }, "past its end"},
        {"directory past the end", [](Bytes& b) { Put16(b, 4, 0xFFFF); }, "table directory past its end"},
        {"no maxp", [](Bytes& b) { std::memcpy(&b[Record(b, "maxp")], "xaxp", 4); }, "lacks its 'maxp'"},
        {"more glyphs than locations", [](Bytes& b) { Put16(b, TableAt(b, "maxp") + 4, 0xFFFF); },
         "glyph locations ('loca')"},
        {"no horizontal metrics", [](Bytes& b) { Put16(b, TableAt(b, "hhea") + 34, 0); }, "'hmtx'"},
        {"line height 0",
         [](Bytes& b) {
             // The ascender is at 4 and the descender at 6; with both 0 their difference is 0 too.
             Put16(b, TableAt(b, "hhea") + 4, 0);
             Put16(b, TableAt(b, "hhea") + 6, 0);
         },
         "line height"},
        {"a glyph past 'glyf'",
         [](Bytes& b) {
             // Entry 40 is both the start of glyph 40 and the end of glyph 39. The short form is
             // doubled when read, so 0xFFF0 means byte 131040.
             const std::size_t loca = TableAt(b, "loca");
             const bool longLoca = U16(b, TableAt(b, "head") + 50) == 1;
             if (longLoca)
                 Put32(b, loca + 4 * 40, 0x7FFFFFF0);
             else
                 Put16(b, loca + 2 * 40, 0xFFF0);
         },
         "outside its 'glyf' table"},
        {"a glyph 30000 units wide",
         [](Bytes& b) {
             // After the contour count a glyph's header holds xMin at 2, yMin at 4 and xMax at 6,
             // so the box becomes 15000 - (-15000) = 30000 units wide.
             const std::size_t g = GlyphAt(b, 36);
             Put16(b, g + 2, std::uint16_t(-15000));
             Put16(b, g + 6, 15000);
         },
         "too large to draw"},
        {"a composite glyph made of itself",
         [](Bytes& b) {
             // The header takes 10 bytes and the first component's flags 2, so the component's
             // glyph number is at 12. With g there, following components would never end.
             const std::uint32_t g = FirstComposite(b);
             Put16(b, GlyphAt(b, g) + 12, g);
         },
         "made of itself"},
        {"class pairs past 'GPOS'",
         [](Bytes& b) {
             // Every class-based pair subtable claims 65535 x 65535 classes.
             const std::size_t gpos = TableAt(b, "GPOS");
             // Offsets in 'GPOS' are relative to the structure holding them: the lookup list to
             // the table, a lookup to the list, a subtable to its lookup.
             const std::size_t list = gpos + U16(b, gpos + 8);
             for (std::uint32_t i = 0, n = U16(b, list); i < n; ++i) {
                 const std::size_t lookup = list + U16(b, list + 2 + i * 2);
                 // Type 2 is pair adjustment; lookups of other types have subtables of another
                 // shape.
                 if (U16(b, lookup) != 2) continue;
                 for (std::uint32_t s = 0, m = U16(b, lookup + 4); s < m; ++s) {
                     const std::size_t sub = lookup + U16(b, lookup + 6 + s * 2);
                     // Format 2 pairs classes and has its two class counts at 12 and 14; format 1
                     // lists single glyph pairs.
                     if (U16(b, sub) != 2) continue;
                     // The counts multiply to 4294836225 records. At two bytes each that no longer
                     // fits 32 bits, so a size computed in 32 bits would wrap to a smaller one.
                     Put16(b, sub + 12, 0xFFFF);
                     Put16(b, sub + 14, 0xFFFF);
                 }
             }
         },
         "pair positions ('GPOS')"},
        {"a character map past 'cmap'", [](Bytes& b) { Put32(b, TableAt(b, "cmap") + 8, 0x7FFFFFFF); },
         "character map ('cmap')"},
    };
    // Each case damages its own copy. A font that loads after all gives "", in which neither text
    // is found, so it fails as well.
    for (const Case& c : cases) {
        Bytes font = ShippedFont();
        c.damage(font);
        const std::string said = Load(font);
        EXPECT_NE(said.find(c.message), std::string::npos) << c.what << ": " << said;
        EXPECT_NE(said.find("font.ttf"), std::string::npos) << c.what << ": " << said;
    }
}

TEST_F(FontFiles, AFontThatIsNoFileIsRefusedAtOnceByWhatItIs) {
    const auto pipe = dir.Path() / "pipe.ttf";
    // Nothing ever writes to this pipe, so a plain blocking open for reading would hang the test
    // instead of failing it.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_directory(dir.Path() / "folder.ttf");
    const std::pair<std::filesystem::path, const char*> cases[] = {
        {pipe, "is a pipe"}, {dir.Path() / "folder.ttf", "is a folder"}, {"/dev/zero", "is a device"}};
    for (const auto& [path, message] : cases) {
        try {
            Font::Load(path.string());
            ADD_FAILURE() << path << " loaded";
        } catch (const EngineError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

class HostileSpriteSheets : public ::testing::Test {
protected:
    sg::test::TempDir dir;
    void SetUp() override {
        PixelImage image;
        image.width = 16;
        image.height = 8;
        image.rgba.assign(16 * 8 * 4, 200);
        WritePng(image, (dir.Path() / "a.png").string());
    }
    std::string Load(const std::string& json) {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before LoadSheet reads it.
        std::ofstream(dir.Path() / "a.json") << json;
        SpriteLibrary library;
        try {
            library.LoadSheet(dir.Path() / "a.json");
        } catch (const EngineError& e) {
            return e.what();
        }
        return "";
    }
};

// A PNG header that announces `width` x `height` pixels, and the end, with no image data.
Bytes PngHeader(std::uint32_t width, std::uint32_t height) {
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // Makes room for the width at 16 and the height at 20.
    b.resize(b.size() + 8);
    Put32(b, 16, width);
    Put32(b, 20, height);
    for (std::uint8_t v : {8, 6, 0, 0, 0, 0, 0, 0, 0}) b.push_back(v);  // 8-bit RGBA, a CRC
    for (std::uint8_t v : {0, 0, 0, 0, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82}) b.push_back(v);
    return b;
}

TEST_F(HostileSpriteSheets, TheImageIsAFileBesideTheLayoutNeverAPath) {
    const char* names[] = {"../a.png", "/etc/passwd", "sub/a.png", "..", ""};
    for (const char* name : names) {
        const std::string said = Load(std::string("{\"image\": \"") + name + "\", \"sprites\": []}");
        EXPECT_NE(said.find("a.json: /image: "), std::string::npos) << name << ": " << said;
    }
    // The same image under its bare name loads, so the refusals above are due to the names.
    EXPECT_EQ(Load(R"({"image": "a.png", "sprites": [{"name": "x", "rect": [0, 0, 16, 8]}]})"), "");
}

TEST_F(HostileSpriteSheets, AnImageTooLargeIsRefusedBeforeItIsDecoded) {
    // The file is 45 bytes long, yet decoding it as RGBA would take 16000 * 16000 * 4 = 1024000000
    // bytes.
    sg::test::WriteBytes(dir.Path() / "bomb.png", PngHeader(16000, 16000));
    const std::string said = Load(R"({"image": "bomb.png", "sprites": []})");
    EXPECT_NE(said.find("/image: bomb.png could not be read: is 16000x16000 pixels"), std::string::npos)
        << said;
    EXPECT_THROW(DecodeSpriteImage(PngHeader(8192, 4096)), EngineError);  // 32 M pixels
    // Chunks are walked before the decoder sees them.
    Bytes cut = PngHeader(16, 16);
    // The length of the first chunk is at byte 8, after the signature; it was 13.
    Put32(cut, 8, 4000);  // the header chunk's length, past the end
    try {
        DecodeSpriteImage(cut);
        ADD_FAILURE() << "a PNG cut short was decoded";
    } catch (const EngineError& e) {
        EXPECT_NE(std::string(e.what()).find("chunk past its end"), std::string::npos) << e.what();
    }
}

TEST_F(HostileSpriteSheets, LayoutsAndImagesThatAreNoFilesAreRefusedByWhatTheyAre) {
    ASSERT_EQ(::mkfifo((dir.Path() / "pipe.png").c_str(), 0600), 0);
    EXPECT_NE(
        Load(R"({"image": "pipe.png", "sprites": []})").find("/image: pipe.png could not be read: is a pipe"),
        std::string::npos);
    // Load() writes its layout to a.json, so the pipe has to be given to LoadSheet directly.
    ASSERT_EQ(::mkfifo((dir.Path() / "b.json").c_str(), 0600), 0);
    SpriteLibrary library;
    try {
        library.LoadSheet(dir.Path() / "b.json");
        ADD_FAILURE() << "a pipe loaded as a layout";
    } catch (const EngineError& e) {
        EXPECT_NE(std::string(e.what()).find("is a pipe"), std::string::npos) << e.what();
    }
}

TEST_F(HostileSpriteSheets, RectangleNumbersBeyondAnyImageAreRefusedNotConverted) {
    // 1e20 exceeds 64-bit integers, 4294967296 is 2^32 and would wrap to 0 in 32 bits, and 1e300
    // does not even fit a float.
    for (const char* rect : {"[1e20, 0, 4, 4]", "[0, 0, 4294967296, 4]", "[0, 0, 4, 1e300]"}) {
        const std::string said =
            Load(std::string(R"({"image": "a.png", "sprites": [{"name": "x", "rect": )") + rect + "}]}");
        // The slash after "rect" requires the message to point at one number, not at the whole
        // rectangle.
        EXPECT_NE(said.find("/sprites/0/rect/"), std::string::npos) << rect << ": " << said;
        EXPECT_NE(said.find("from 0 to 8192"), std::string::npos) << rect << ": " << said;
    }
}

TEST(Screenshots, APictureIsNotWrittenIntoAPipeOrAFolder) {
    sg::test::TempDir dir;
    // Opening a pipe for writing blocks until a reader comes, and none does here.
    ASSERT_EQ(::mkfifo((dir.Path() / "t0001.000.png").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.Path() / "t0002.000.png");
    PixelImage image;
    image.width = 2;
    image.height = 2;
    image.rgba.assign(16, 255);
    for (const char* name : {"t0001.000.png", "t0002.000.png"}) {
        try {
            WritePng(image, (dir.Path() / name).string());
            ADD_FAILURE() << name << " was written";
        } catch (const EngineError& e) {
            EXPECT_NE(std::string(e.what()).find("is a"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
