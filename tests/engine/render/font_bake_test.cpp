// The font's atlas comes from the bake file beside the font: it must be the atlas a bake of the
// shipped font makes now, and a bake file that does not fit (another font, damaged) is passed
// over for a bake at load, never half used.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/render/font.h"
#include "tests/support/temp_dir.h"
#include "tests/engine/render/render_fixture.h"

using namespace sg;
using sg::test::SourceDir;

namespace {

const std::string kShipped = "content/fonts/DejaVuSans-Bold.ttf";

TEST(FontBake, TheShippedBakeFileIsTheAtlasOfTheShippedFont) {
    const std::string font = (SourceDir() / kShipped).string();
    const auto baked = Font::Bake(font);
    if (std::getenv("SILKGROVE_WRITE_FONT_BAKE")) ASSERT_TRUE(baked->WriteBake(font));
    const auto loaded = Font::Load(font);
    EXPECT_TRUE(loaded->fromBakeFile())
        << Font::BakePath(font) << " is missing or not of this font and these settings; write it again with "
        << "SILKGROVE_WRITE_FONT_BAKE=1 sg_engine_render_tests --gtest_filter=FontBake.*";
    EXPECT_TRUE(loaded->SameAtlas(*baked));
    EXPECT_FALSE(baked->fromBakeFile());
}

TEST(FontBake, ABakeFileThatDoesNotFitIsPassedOverForABakeAtLoad) {
    sg::test::TempDir dir;
    const std::filesystem::path shipped = SourceDir() / kShipped;
    const std::string font = (dir.Path() / "font.ttf").string();
    std::filesystem::copy_file(shipped, font);
    const auto reference = Font::Bake(font);
    ASSERT_TRUE(reference->WriteBake(font));
    const std::vector<std::uint8_t> good = sg::test::ReadBytes(Font::BakePath(font));
    ASSERT_GT(good.size(), 64u);
    ASSERT_TRUE(Font::Load(font)->fromBakeFile());

    const std::vector<std::pair<const char*, std::function<void(std::vector<std::uint8_t>&)>>> damages{
        {"cut short", [](auto& b) { b.resize(b.size() / 2); }},
        {"one byte too many", [](auto& b) { b.push_back(0); }},
        {"another tag", [](auto& b) { b[0] = 'X'; }},
        {"another font's key", [](auto& b) { b[8] ^= 0x55; }},
        {"an atlas taller than any", [](auto& b) { b[23] = 0x7F; }},
        // The first direct index (after the header and the glyph table) names no glyph.
        {"an index past the glyphs",
         [](auto& b) {
             std::int32_t glyphs = 0;
             std::memcpy(&glyphs, b.data() + 24, 4);
             const std::size_t at = 32 + std::size_t(glyphs) * sizeof(Font::Glyph) + 4 * 'A';
             const std::int32_t bad = glyphs + 5;
             std::memcpy(b.data() + at, &bad, 4);
         }},
        {"empty", [](auto& b) { b.clear(); }},
    };
    for (const auto& [name, damage] : damages) {
        SCOPED_TRACE(name);
        std::vector<std::uint8_t> bytes = good;
        damage(bytes);
        sg::test::WriteBytes(Font::BakePath(font), bytes);
        const auto f = Font::Load(font);
        EXPECT_FALSE(f->fromBakeFile());
        EXPECT_TRUE(f->SameAtlas(*reference));
    }
    // Another font file beside the same bake file: the key tells them apart.
    sg::test::WriteBytes(Font::BakePath(font), good);
    std::filesystem::copy_file(SourceDir() / "content/fonts/DejaVuSans.ttf", font,
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_FALSE(Font::Load(font)->fromBakeFile());
}

}  // namespace
