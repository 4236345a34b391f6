// Text layout, sprite sheet files and picture comparison: the parts of the renderer that need no
// OpenGL context.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/engine.h"
#include "engine/render/font.h"
#include "engine/render/pixels.h"
#include "engine/render/sprite_sheet.h"
#include "tests/engine/render/render_fixture.h"
#include "tests/support/temp_dir.h"

using namespace sg;
using sg::test::SourceDir;

namespace {

// Loaded on first use and kept for the whole run, so the tests share one font.
const Font& TheFont() {
    static std::unique_ptr<Font> font =
        Font::Load((SourceDir() / "content/fonts/DejaVuSans-Bold.ttf").string());
    return *font;
}

// The output of one LayoutText call. The x of a line is used below as the index of its first quad,
// so it must be converted before indexing.
struct Laid {
    std::vector<TextQuad> quads;
    std::vector<Vector2> lines;
};

// Lays text out at size 20. With runs given, the content comes from them and the text is passed
// empty.
Laid Lay(std::string_view text, Rect rect, TextAlignment a, const std::vector<TextRun>* runs = nullptr) {
    Laid l;
    LayoutText(TheFont(), text, runs, 20, rect, a, l.quads, l.lines);
    return l;
}

// Without quads this returns 1e9, and MaxX returns -1e9, which would pass an upper bound
// unnoticed; check that there is text before relying on either.
float MinX(const Laid& l) {
    float m = 1e9f;
    for (const auto& q : l.quads) m = std::min(m, q.x0);
    return m;
}
float MaxX(const Laid& l) {
    float m = -1e9f;
    for (const auto& q : l.quads) m = std::max(m, q.x1);
    return m;
}

TEST(TextLayout, LinesBreakAtTheLastSpaceBeforeTheEdgeAndAtNewLines) {
    const Rect rect{0, 0, 120, 200};
    const Laid one = Lay("tap to play", {0, 0, 1000, 200}, TextAlignment::UpperLeft);
    EXPECT_EQ(one.lines.size(), 1u);
    const Laid wrapped = Lay("tap to play the next level", rect, TextAlignment::UpperLeft);
    // The text is known to fit one line only in a much wider rect, so this must stop the test if
    // no break happened; the checks below would prove nothing about wrapping.
    ASSERT_GE(wrapped.lines.size(), 2u);
    EXPECT_LE(MaxX(wrapped), rect.width + 0.5f) << "no line runs past the rect";
    // Each wrapped line starts at the left edge again.
    for (const Vector2& line : wrapped.lines)
        EXPECT_NEAR(wrapped.quads[std::size_t(line.x)].x0, MinX(wrapped), 3.0f);
    const Laid broken = Lay("a\nb\nc", rect, TextAlignment::UpperLeft);
    EXPECT_EQ(broken.lines.size(), 3u);
    // A word longer than the rect stays whole on its own line.
    const Laid longWord = Lay("Razrezaem", {0, 0, 20, 200}, TextAlignment::UpperLeft);
    // Nine letters at size 20 cannot fit a width of 20, and there is no space to break at; a break
    // inside the word would give more lines.
    EXPECT_EQ(longWord.lines.size(), 1u);
}

TEST(TextLayout, AlignmentPlacesTheBlockInsideTheRect) {
    // The rect spans -100 to 100 and -50 to 50. As its corner is not at 0, a layout that ignores
    // the rect's position fails.
    const Rect rect{-100, -50, 200, 100};
    struct Case {
        TextAlignment a;
        float left, right;  // expected distance of the text from the rect's sides, -1: don't care
        int row;            // 0 top, 1 middle, 2 bottom
    };
    const Case cases[] = {{TextAlignment::UpperLeft, 0, -1, 0},
                          {TextAlignment::MiddleCenter, -1, -1, 1},
                          {TextAlignment::LowerRight, -1, 0, 2}};
    for (const Case& c : cases) {
        const Laid l = Lay("Level 20", rect, c.a);
        // Both are distances inwards from a side: text starting at x = -98 gives left = -98 -
        // (-100) = 2. The tolerance leaves room for the gap between a glyph's edge and the line's
        // start.
        const float left = MinX(l) - rect.x, right = rect.x + rect.width - MaxX(l);
        if (c.left >= 0) {
            EXPECT_NEAR(left, c.left, 3.0f) << int(c.a);
        }
        if (c.right >= 0) {
            EXPECT_NEAR(right, c.right, 3.0f) << int(c.a);
        }
        if (c.row == 1) {
            EXPECT_NEAR(left, right, 2.0f) << "centred";
        }
        // y grows upwards here, so the top is the largest y1 and the bottom the smallest y0. The
        // start values lie beyond any quad on the opposite side.
        float top = -1e9f, bottom = 1e9f;
        for (const auto& q : l.quads) {
            top = std::max(top, q.y1);
            bottom = std::min(bottom, q.y0);
        }
        // With this rect, above is 50 - top and below is bottom + 50; a negative value means that
        // the text sticks out.
        const float above = rect.y + rect.height - top, below = bottom - rect.y;
        EXPECT_GE(above, -0.5f);
        EXPECT_GE(below, -0.5f);
        if (c.row == 0) {
            EXPECT_LT(above, below);
        }
        if (c.row == 1) {
            EXPECT_NEAR(above, below, 6.0f);
        }
        if (c.row == 2) {
            EXPECT_GT(above, below);
        }
    }
}

TEST(TextLayout, RichRunsPlaceSpritesInlineAndUnknownLettersDrawAsQuestionMarks) {
    const std::vector<TextRun> runs = RichLabel::Parse("x3 <sprite=2> ok");
    const Laid l = Lay("", {0, 0, 400, 50}, TextAlignment::MiddleLeft, &runs);
    int sprites = 0;
    float spriteX = 0;
    for (const auto& q : l.quads)
        if (q.sprite >= 0) {
            // Quads of letters have a negative sprite, so only inline pictures are counted.
            ++sprites;
            EXPECT_EQ(q.sprite, 2);
            spriteX = q.x0;
        }
    EXPECT_EQ(sprites, 1);
    // Quads 0 and 1 are the 'x' and the '3', so the sprite must start to the right of the '3'.
    EXPECT_GT(spriteX, l.quads[1].x1) << "after the text before it";
    EXPECT_LT(spriteX, l.quads.back().x0) << "before the text after it";
    // A letter the font lacks (and a broken UTF-8 byte) shows the '?' glyph.
    const Laid q = Lay("?", {0, 0, 400, 50}, TextAlignment::MiddleLeft);
    const Laid missing = Lay("\xE4\xB8\x80\xFF", {0, 0, 400, 50}, TextAlignment::MiddleLeft);
    // The four bytes are two units: a complete three-byte character and 0xFF, which is never valid
    // in UTF-8. Each must give exactly one quad, and the indexing below needs both.
    ASSERT_EQ(missing.quads.size(), 2u);
    // The same left texture coordinate means the same glyph image as the '?' laid out above.
    EXPECT_FLOAT_EQ(missing.quads[0].u0, q.quads[0].u0);
    EXPECT_FLOAT_EQ(missing.quads[1].u0, q.quads[0].u0);
}

class SpriteSheets : public ::testing::Test {
protected:
    sg::test::TempDir folder{"sprites"};
    // Initialized from folder, so it must stay declared after it.
    std::filesystem::path dir = folder.Path();
    void SetUp() override {
        PixelImage image;
        image.width = 8;
        image.height = 4;
        image.rgba.assign(8 * 4 * 4, 255);
        WritePng(image, (dir / "a.png").string());
    }
    std::string Load(const std::string& json) {
        // The stream is a temporary, closed before the sheet is loaded.
        std::ofstream(dir / "a.json") << json;
        SpriteLibrary library;
        try {
            library.LoadSheet(dir / "a.json");
        } catch (const EngineError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(SpriteSheets, TheShippedSheetsLoadWithTheSpritesTheGameNames) {
    SpriteLibrary library;
    library.LoadFolder(SourceDir() / "content/sprites");
    for (const char* name :
         {"white", "circle", "ring", "rounded", "panel", "star", "coin", "hand", "joystick_ring"})
        EXPECT_NE(library.Find(name), nullptr) << name;
    const SpriteSheet* emoji = library.FindSheet("emoji");
    // Must stop the test, as the pointer is dereferenced next.
    ASSERT_NE(emoji, nullptr);
    EXPECT_EQ(emoji->sprites[0].name, "smile");
    const Sprite* rounded = library.Find("rounded");
    EXPECT_GT(rounded->border[0], 0) << "sliced panels keep their corners";
}

TEST_F(SpriteSheets, ABrokenLayoutNamesTheFileThePlaceAndWhatWasExpected) {
    // A sound layout loads first, so the errors below come from what each case changes.
    EXPECT_EQ(Load(R"({"image": "a.png", "sprites": [{"name": "x", "rect": [0, 0, 4, 4]}]})"), "");
    struct Case {
        const char* json;
        const char* pointer;
        const char* what;
    };
    // The image is 8x4, so a rect 9 wide leaves it by one pixel. The last case has borders of 3 +
    // 3 = 6 on a sprite 4 wide.
    const Case cases[] = {
        {"{", "/", "not valid JSON"},
        {R"({"sprites": []})", "/image", "image's file name"},
        {R"({"image": "none.png", "sprites": []})", "/image", "could not be read"},
        {R"({"image": "a.png", "sprites": [{"rect": [0, 0, 1, 1]}]})", "/sprites/0/name", "expected a name"},
        {R"({"image": "a.png", "sprites": [{"name": "x", "rect": [0, 0, 9, 1]}]})", "/sprites/0/rect",
         "inside the 8x4"},
        {R"({"image": "a.png", "sprites": [{"name": "x", "rect": [0, 0, 1]}]})", "/sprites/0/rect",
         "4 numbers"},
        {R"({"image": "a.png", "sprites": [{"name": "x", "rect": [0, 0, 4, 4], "border": [3, 0, 3, 0]}]})",
         "/sprites/0/border", "wider than the sprite"},
    };
    for (const Case& c : cases) {
        const std::string error = Load(c.json);
        EXPECT_NE(error.find("a.json"), std::string::npos) << error;
        // The colons on both sides make the match exact: "/sprites/0/rect" does not pass for a
        // message that points to "/sprites/0/rect/2".
        EXPECT_NE(error.find(std::string(": ") + c.pointer + ":"), std::string::npos) << error;
        EXPECT_NE(error.find(c.what), std::string::npos) << error;
    }
}

TEST(Pictures, ComparingCountsThePixelsBeyondTheToleranceAndRefusesOtherSizes) {
    PixelImage a;
    a.width = 4;
    a.height = 2;
    a.rgba.assign(4 * 2 * 4, 100);
    PixelImage b = a;
    b.At(0, 0)[0] = 110;  // within 10
    b.At(1, 1)[2] = 140;  // beyond
    // The tolerance is inclusive: the difference of 10 is not counted, the one of 40 is. That
    // leaves 1 pixel of 8, a share of 0.125.
    ImageDifference d = CompareImages(a, b, 10);
    EXPECT_TRUE(d.sameSize);
    EXPECT_EQ(d.maxChannelDifference, 40);
    EXPECT_EQ(d.differingPixels, 1);
    EXPECT_DOUBLE_EQ(d.differingShare, 1.0 / 8);
    PixelImage c = a;
    // 8x1 has as many pixels and bytes as 4x2, so only comparing the dimensions themselves can
    // tell them apart; the tolerance of 255 excuses every difference in colour.
    c.width = 8;
    c.height = 1;
    EXPECT_FALSE(CompareImages(a, c, 255).sameSize);
    // A PNG written and read back is the same picture, the top row first.
    const sg::test::TempDir dir{"pixels"};
    const std::string path = (dir.Path() / "b.png").string();
    // The two changed pixels are in different rows and columns, so swapped rows would show as
    // differences.
    WritePng(b, path);
    const PixelImage back = ReadPng(path);
    EXPECT_EQ(CompareImages(b, back, 0).differingPixels, 0);
    EXPECT_THROW(ReadPng(path + ".missing"), EngineError);
}

}  // namespace
