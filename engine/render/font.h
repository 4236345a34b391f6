#pragma once
// A TrueType font made ready to draw: the glyphs of the Latin and Cyrillic alphabets (and a few
// signs) baked once as signed distance fields into one 8-bit atlas, so that one atlas draws
// every size sharply. Metrics are in pixels of the bake size; scale them by size / bakeSize().
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/rich_label.h"
#include "engine/ui/text.h"

namespace sg {

class Font {
public:
    struct Glyph {
        float advance = 0;
        // The glyph's quad relative to the pen on the baseline, y up (bake pixels).
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // Its place in the atlas, 0..1, v down from the atlas's first row.
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    };

    // Reads a font file and its atlas: from the bake file beside it (BakePath) when that holds
    // the atlas of this very font file and these bake settings, else baked now (slow: a tenth of
    // a second and more). Throws EngineError naming the file when it is no font.
    static std::unique_ptr<Font> Load(const std::string& path);
    // The same, always baking the atlas from the font file.
    static std::unique_ptr<Font> Bake(const std::string& path);
    // "<font file>.atlas": the baked glyphs and atlas of the font file, for Load.
    static std::string BakePath(const std::string& fontPath);
    // Writes this font's glyphs and atlas as the bake file of its font file; false when that fails.
    bool WriteBake(const std::string& fontPath) const;
    // The bake file beside the font was used (not baked at load).
    bool fromBakeFile() const { return fromBake; }
    // The atlas and glyph table equal another font's.
    bool SameAtlas(const Font& other) const;
    ~Font();

    // The glyph of a code point; code points the font lacks draw as '?'.
    const Glyph& Find(std::uint32_t codepoint) const;
    // Extra advance between two code points (bake pixels, usually negative or 0).
    float Kerning(std::uint32_t left, std::uint32_t right) const;

    float bakeSize() const { return bake; }
    float ascent() const { return ascender; }
    float descent() const { return descender; }  // below the baseline: negative
    float lineHeight() const { return ascender - descender + gap; }

    int atlasWidth() const { return width; }
    int atlasHeight() const { return height; }
    const std::vector<std::uint8_t>& atlas() const { return pixels; }
    // The distance field's value on a glyph's edge, 0..1 (inside is above it).
    static constexpr float kEdge = 0.5f;
    // Distance-field units (0..1) per bake pixel.
    float fieldPerPixel() const;

private:
    Font() = default;
    static std::unique_ptr<Font> Open(const std::string& path, bool useBake);
    bool ReadBake(const std::string& bakePath);
    void Generate(const std::string& path);
    struct Impl;
    std::unique_ptr<Impl> impl;
    float bake = 48;
    float ascender = 0, descender = 0, gap = 0;
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    std::vector<Glyph> glyphs;              // glyphs[0] is '?'
    std::vector<std::int32_t> directIndex;  // code points below its size; -1: not baked
    bool fromBake = false;
};

// One quad of laid-out text: a glyph or an inline sprite, in the label's local units (y up).
struct TextQuad {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // glyphs only
    int sprite = -1;                       // >= 0: picture of the label's sprite sheet
};

// Lays text out inside `rect` (local units, lower-left corner and size): lines broken at "\n"
// and, where a line is wider than the rect, at the last space before the edge; each line
// aligned, the block placed vertically by the alignment. `runs` (may be null) replaces `text`
// with a rich label's runs. Appends to `out`; `lines` is scratch space. Nothing is allocated once
// the vectors have grown to the text.
void LayoutText(const Font& font, std::string_view text, const std::vector<TextRun>* runs, float size,
                const Rect& rect, TextAlignment alignment, std::vector<TextQuad>& out,
                std::vector<Vector2>& lines);

// The next code point of UTF-8 text starting at `i`, which moves past it; broken bytes read as '?'.
std::uint32_t NextCodepoint(std::string_view text, std::size_t& i);

}  // namespace sg
