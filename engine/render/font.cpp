/*
 * Turns a TrueType font into a glyph table and one distance-field atlas, and lays text out as
 * quads that point into that atlas. Opening a font checks and parses its file first, then takes
 * the glyphs from a bake file whose key matches or generates them; both paths fill the same
 * tables, which Find reads. The reader and the writer of bake files must keep the same field
 * order. Layout feeds code points to a Writer, which places quads on lines starting at x 0, and a
 * second pass moves each line to its aligned place.
 */
#include "engine/render/font.h"

#if __has_include(<stb_truetype.h>)
#include <stb_truetype.h>
#else
#include <stb/stb_truetype.h>
#endif

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <type_traits>

#include "engine/core/bounded_file.h"
#include "engine/core/engine.h"
#include "engine/render/font_file.h"

namespace sg {

namespace {
// Bake pixels of the field's spread on each side of an edge.
constexpr int kPadding = 6;
constexpr unsigned char kOnEdge = 128;
// The field changes by 128 / 6, about 21.3, per bake pixel, so it falls from 128 on the edge to 0
// six pixels outside, just where the padding ends.
constexpr float kDistanceScale = 128.0f / kPadding;
constexpr int kAtlasWidth = 1024;
// Code points below this are looked up by index in directIndex, which covers the Latin and
// Cyrillic ranges baked here (up to 0x45F); the signs above it go into the sorted sparse list.
constexpr std::uint32_t kDirect = 0x500;
// The bake file: this tag, then the key, then the tables and the atlas (little-endian).
constexpr char kBakeTag[8] = {'S', 'G', 'A', 'T', 'L', 'A', 'S', '1'};

// What the atlas is made from: the font file's bytes and every bake setting. A bake file made
// from anything else is not used.
std::uint64_t BakeKey(const std::vector<unsigned char>& fontData, float bakeSize) {
    // 64-bit FNV-1a: each byte is xored in before the multiplication, so the order of the bytes
    // counts as well as their values.
    std::uint64_t h = 0xcbf29ce484222325ULL;
    auto mix = [&h](const void* data, std::size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 0x100000001b3ULL;
    };
    mix(fontData.data(), fontData.size());
    // Floats only, so the array has no padding bytes that could change the key from run to run. A
    // change to the code point list in Generate needs a new edition number here, or older bake
    // files would still match.
    const float settings[] = {bakeSize, float(kPadding), float(kOnEdge), kDistanceScale, float(kAtlasWidth),
                              float(kDirect), 2.0f /* the code point list's edition */};
    mix(settings, sizeof settings);
    return h;
}

void AddRange(std::vector<std::uint32_t>& list, std::uint32_t first, std::uint32_t last) {
    for (std::uint32_t c = first; c <= last; ++c) list.push_back(c);
}
}  // namespace

static_assert(std::is_trivially_copyable_v<Font::Glyph>, "glyphs are written to bake files as they are");

// The parser's info points into data, so data must stay alive and unchanged as long as the font is
// used, even when the atlas came from a bake file: Kerning still reads the font's own tables.
struct Font::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float scale = 1;
    std::vector<std::pair<std::uint32_t, std::int32_t>> sparse;  // sorted code point -> glyph
};

// Defined here because the unique_ptr can only destroy Impl where the type is complete.
Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& path) {
    return Open(path, true);
}

std::unique_ptr<Font> Font::Bake(const std::string& path) {
    return Open(path, false);
}

std::string Font::BakePath(const std::string& fontPath) {
    return fontPath + ".atlas";
}

std::unique_ptr<Font> Font::Open(const std::string& path, bool useBake) {
    std::unique_ptr<Font> font(new Font());
    font->impl = std::make_unique<Impl>();
    Impl& im = *font->impl;
    // Read through the bounded reader and checked before the parser sees it (font_file.h).
    im.data = ReadFontFile(path, font->bake);
    if (!stbtt_InitFont(&im.info, im.data.data(), 0))
        throw EngineError("Font: " + path + " is not a TrueType font");
    // Makes ascender minus descender equal the bake size: with 1900 and -500 font units at 48
    // pixels the scale is 48 / 2400 = 0.02, which gives 38 and -10.
    im.scale = stbtt_ScaleForPixelHeight(&im.info, font->bake);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&im.info, &asc, &desc, &gap);
    font->ascender = asc * im.scale;
    font->descender = desc * im.scale;
    font->gap = gap * im.scale;
    // A bake file that is missing, of another font or other settings, or damaged is passed over.
    if (!useBake || !font->ReadBake(BakePath(path))) font->Generate(path);
    return font;
}

namespace {
// Bounds-checked reading of a bake file held in memory.
struct BakeReader {
    const std::string& bytes;
    // Stays at or below bytes.size(), so the subtraction that gives the bytes left cannot wrap.
    std::size_t at = 0;
    // Once false it stays false and later reads fail too, so a run of Get calls needs only one
    // test at its end.
    bool ok = true;
    template <class T>
    T Get() {
        T v{};
        if (!ok || bytes.size() - at < sizeof v) {
            ok = false;
            return v;
        }
        // Copied rather than cast, since the position in the file need not be aligned for T.
        std::memcpy(&v, bytes.data() + at, sizeof v);
        at += sizeof v;
        return v;
    }
    bool Take(void* out, std::size_t n) {
        if (!ok || bytes.size() - at < n) return ok = false;
        std::memcpy(out, bytes.data() + at, n);
        at += n;
        return true;
    }
};
template <class T>
void Put(std::string& out, const T& v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}
}  // namespace

bool Font::ReadBake(const std::string& bakePath) {
    // A regular file of bounded size only: anything else is no bake file.
    static constexpr FileKind kBakeFile{"font bake file", 16u << 20};
    const BoundedRead read = ReadBoundedFile(bakePath, kBakeFile);
    if (!read.text) return false;
    const std::string& bytes = *read.text;
    BakeReader r{bytes};
    char tag[sizeof kBakeTag];
    if (!r.Take(tag, sizeof tag) || std::memcmp(tag, kBakeTag, sizeof tag) != 0) return false;
    if (r.Get<std::uint64_t>() != BakeKey(impl->data, bake)) return false;
    // The same order as in WriteBake. After a short read Get returns zeros, and the test of r.ok
    // below comes before any count is used as a size.
    const auto w = r.Get<std::int32_t>(), h = r.Get<std::int32_t>();
    const auto glyphCount = r.Get<std::int32_t>(), sparseCount = r.Get<std::int32_t>();
    // Tested before the vectors are sized, so a damaged count cannot ask for more than 65536
    // glyphs or a 1024 by 16384 atlas.
    if (!r.ok || w != kAtlasWidth || h <= 0 || h > 16384 || glyphCount <= 0 || glyphCount > 65536 ||
        sparseCount < 0 || sparseCount > glyphCount)
        return false;
    std::vector<Glyph> g(static_cast<std::size_t>(glyphCount));
    std::vector<std::int32_t> direct(kDirect);
    std::vector<std::pair<std::uint32_t, std::int32_t>> sparse(static_cast<std::size_t>(sparseCount));
    std::vector<std::uint8_t> atlas(std::size_t(w) * std::size_t(h));
    if (!r.Take(g.data(), g.size() * sizeof(Glyph)) || !r.Take(direct.data(), direct.size() * sizeof(std::int32_t)))
        return false;
    for (auto& e : sparse) {
        e.first = r.Get<std::uint32_t>();
        e.second = r.Get<std::int32_t>();
    }
    // Bytes left over after the atlas mean that the counts do not describe this file, so it is
    // refused as well.
    if (!r.Take(atlas.data(), atlas.size()) || r.at != bytes.size()) return false;
    // Every index must name a glyph: a damaged table never reaches Find.
    for (std::int32_t i : direct)
        if (i < -1 || i >= glyphCount) return false;
    for (const auto& e : sparse)
        if (e.second < 0 || e.second >= glyphCount || e.first < kDirect) return false;
    // Find searches this list by halves, which needs it in order.
    if (!std::is_sorted(sparse.begin(), sparse.end())) return false;
    // Members change only from here on, after the last check. A false return above leaves the
    // tables empty, as Generate needs, because it appends to glyphs and sparse.
    width = w;
    height = h;
    glyphs = std::move(g);
    directIndex = std::move(direct);
    impl->sparse = std::move(sparse);
    pixels = std::move(atlas);
    fromBake = true;
    return true;
}

bool Font::WriteBake(const std::string& fontPath) const {
    std::string out;
    out.append(kBakeTag, sizeof kBakeTag);
    Put(out, BakeKey(impl->data, bake));
    Put(out, std::int32_t(width));
    Put(out, std::int32_t(height));
    Put(out, std::int32_t(glyphs.size()));
    Put(out, std::int32_t(impl->sparse.size()));
    // The raw bytes of Glyph are the file format. A change to its members needs a new tag or key,
    // since the key covers only the font's bytes and the settings.
    out.append(reinterpret_cast<const char*>(glyphs.data()), glyphs.size() * sizeof(Glyph));
    out.append(reinterpret_cast<const char*>(directIndex.data()), directIndex.size() * sizeof(std::int32_t));
    for (const auto& e : impl->sparse) {
        Put(out, e.first);
        Put(out, e.second);
    }
    out.append(reinterpret_cast<const char*>(pixels.data()), pixels.size());
    std::ofstream f(BakePath(fontPath), std::ios::binary | std::ios::trunc);
    f.write(out.data(), std::streamsize(out.size()));
    // Flushed before the state is tested, so a failed open, write or flush gives false.
    return bool(f.flush());
}

bool Font::SameAtlas(const Font& o) const {
    if (width != o.width || height != o.height || pixels != o.pixels || directIndex != o.directIndex ||
        impl->sparse != o.impl->sparse || glyphs.size() != o.glyphs.size())
        return false;
    // Compares bit by bit; the glyph counts were found equal above, so it stays inside both
    // tables.
    return std::memcmp(glyphs.data(), o.glyphs.data(), glyphs.size() * sizeof(Glyph)) == 0;
}

void Font::Generate(const std::string& path) {
    Font* font = this;
    Impl& im = *impl;

    // Listed first so that, in a font that has it, '?' becomes glyph 0, the one Find falls back
    // to.
    std::vector<std::uint32_t> codepoints{'?'};
    AddRange(codepoints, 32, 126);
    AddRange(codepoints, 160, 383);      // Latin-1 and Latin Extended-A
    AddRange(codepoints, 0x400, 0x45F);  // Cyrillic
    for (std::uint32_t c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u, 0x2190u,
                            0x2191u, 0x2192u, 0x2193u, 0x2605u, 0x2606u, 0x2665u, 0x2713u, 0x00D7u})
        codepoints.push_back(c);

    font->directIndex.assign(kDirect, -1);
    // The next free place in the atlas. Glyphs fill rows from left to right, with one pixel left
    // free at the border and between neighbours.
    int x = 1, y = 1, rowHeight = 0;
    struct Placed {
        unsigned char* bitmap;
        int w, h, x, y;
    };
    std::vector<Placed> placed;
    for (std::uint32_t cp : codepoints) {
        // Skips a code point that is already baked, such as 0xD7, which lies in the Latin-1 range
        // and is listed again among the signs.
        if (cp != '?' && cp < kDirect && font->directIndex[cp] >= 0) continue;
        const int glyphIndex = stbtt_FindGlyphIndex(&im.info, int(cp));
        // Glyph index 0 means that the font has no such character. Both spaces are kept even then,
        // because text needs their advance.
        if (glyphIndex == 0 && cp != ' ' && cp != 160) continue;  // the font lacks it
        Glyph g;
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&im.info, glyphIndex, &advance, &bearing);
        g.advance = advance * im.scale;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* bitmap = stbtt_GetGlyphSDF(&im.info, im.scale, glyphIndex, kPadding, kOnEdge,
                                                  kDistanceScale, &w, &h, &xoff, &yoff);
        // A glyph without an outline, such as a space, has no bitmap: its quad stays zero-sized
        // and only its advance counts.
        if (bitmap) {
            // With x at 1000 a bitmap 30 wide would need 1031 columns, so it starts a new row
            // below the tallest glyph of this one.
            if (x + w + 1 > kAtlasWidth) {
                x = 1;
                y += rowHeight + 1;
                rowHeight = 0;
            }
            placed.push_back({bitmap, w, h, x, y});
            // The offsets run from the pen to the bitmap's top-left corner with y down, so y
            // changes sign: yoff -40 and h 52 give y1 = 40 and y0 = -12.
            g.x0 = float(xoff);
            g.x1 = float(xoff + w);
            g.y1 = float(-yoff);
            g.y0 = float(-(yoff + h));
            // Atlas pixels for now; they are divided by the atlas size at the end, once its height
            // is known.
            g.u0 = float(x);
            g.v0 = float(y);
            g.u1 = float(x + w);
            g.v1 = float(y + h);
            x += w + 1;
            rowHeight = std::max(rowHeight, h);
        }
        const auto index = std::int32_t(font->glyphs.size());
        font->glyphs.push_back(g);
        // '?' gets no entry here: its -1 sends Find to glyph 0.
        if (cp < kDirect && cp != '?')
            font->directIndex[cp] = index;
        else if (cp >= kDirect)
            im.sparse.emplace_back(cp, index);
    }
    if (font->glyphs.empty()) throw EngineError("Font: " + path + " has no '?' glyph");
    // Doubled until the last row and its border fit: 300 rows needed give a height of 512.
    int height = 64;
    while (height < y + rowHeight + 1) height *= 2;
    font->width = kAtlasWidth;
    font->height = height;
    // Zero is the field's value far outside a glyph, so the gaps between glyphs draw nothing.
    font->pixels.assign(std::size_t(kAtlasWidth) * height, 0);
    for (const Placed& p : placed) {
        // Row by row, because a bitmap's rows are p.w bytes apart and the atlas's are kAtlasWidth
        // apart.
        for (int r = 0; r < p.h; ++r)
            std::memcpy(&font->pixels[std::size_t(p.y + r) * kAtlasWidth + p.x], p.bitmap + r * p.w, p.w);
        stbtt_FreeSDF(p.bitmap, nullptr);
    }
    for (Glyph& g : font->glyphs) {
        g.u0 /= kAtlasWidth;
        g.u1 /= kAtlasWidth;
        g.v0 /= height;
        g.v1 /= height;
    }
    std::sort(im.sparse.begin(), im.sparse.end());
}

const Font::Glyph& Font::Find(std::uint32_t cp) const {
    if (cp < kDirect) {
        const std::int32_t i = directIndex[cp];
        return glyphs[i >= 0 ? std::size_t(i) : 0];
    }
    const auto& sparse = impl->sparse;
    // Paired with -1, the code point sorts before its own entry, whose index is 0 or more, so the
    // search stops at that entry if there is one.
    auto it = std::lower_bound(sparse.begin(), sparse.end(), std::make_pair(cp, std::int32_t(-1)));
    return glyphs[it != sparse.end() && it->first == cp ? std::size_t(it->second) : 0];
}

// Works on the font's tables in font units, then scales to bake pixels.
float Font::Kerning(std::uint32_t left, std::uint32_t right) const {
    return float(stbtt_GetCodepointKernAdvance(&impl->info, int(left), int(right))) * impl->scale;
}

float Font::fieldPerPixel() const {
    return kDistanceScale / 255.0f;
}

// Needs i < s.size(). Each call consumes at least one byte, so a loop over broken text still ends.
std::uint32_t NextCodepoint(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80) return b0;
    int more = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
    if (more < 0) return '?';
    // Keeps the lead byte's payload: 0xD0 0x96 gives 0x10, then 0x10 << 6 | 0x16 = 0x416.
    std::uint32_t cp = b0 & (0x3F >> more);
    for (int k = 0; k < more; ++k) {
        // The offending byte is not consumed; the next call reads it as the start of a character.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return '?';
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

namespace {
// Lines are kept as (first quad index, width) pairs in a Vector2 list to reuse one scratch type.
struct Writer {
    const Font& font;
    float scale;
    float size;
    float maxWidth;
    std::vector<TextQuad>& out;
    std::vector<Vector2>& lines;
    std::size_t lineStart;
    float pen = 0;
    std::uint32_t previous = 0;
    // The last break opportunity on the current line: the quad index after the space and the pen
    // there, and the pen before the space (the line's width if it breaks there).
    std::size_t breakQuad = 0;
    float breakPen = 0, breakWidth = 0;
    bool hasBreak = false;

    // Closes the current line at the given width. Clearing previous keeps kerning from reaching
    // across the line break.
    void EndLine(float width) {
        lines.push_back({float(lineStart), width});
        lineStart = out.size();
        pen = 0;
        previous = 0;
        hasBreak = false;
    }
    // Runs after a glyph or sprite is added and moves what follows the last space to a new line.
    // With maxWidth 100, breakWidth 50, breakPen 56 and pen 110, the old line is 50 wide, the
    // moved quads shift left by 56 and the pen becomes 54. A word without a space before it on its
    // line stays whole and overflows.
    void Wrap() {
        if (maxWidth <= 0 || pen <= maxWidth || !hasBreak) return;
        const std::size_t moveFrom = breakQuad;
        const float shift = breakPen;
        const float width = breakWidth;
        const float newPen = pen - shift;
        lines.push_back({float(lineStart), width});
        lineStart = moveFrom;
        for (std::size_t q = moveFrom; q < out.size(); ++q) {
            out[q].x0 -= shift;
            out[q].x1 -= shift;
        }
        pen = newPen;
        hasBreak = false;
    }
    void Glyph(std::uint32_t cp) {
        if (cp == '\n') {
            EndLine(pen);
            return;
        }
        if (previous) pen += font.Kerning(previous, cp) * scale;
        const Font::Glyph& g = font.Find(cp);
        // A space adds no quad and does not wrap by itself; it only records where the line may
        // break.
        if (cp == ' ') {
            breakWidth = pen;
            pen += g.advance * scale;
            breakPen = pen;
            breakQuad = out.size();
            hasBreak = true;
            previous = cp;
            return;
        }
        if (g.x1 > g.x0) {
            TextQuad q;
            q.x0 = pen + g.x0 * scale;
            q.x1 = pen + g.x1 * scale;
            q.y0 = g.y0 * scale;
            q.y1 = g.y1 * scale;
            q.u0 = g.u0;
            q.v0 = g.v0;
            q.u1 = g.u1;
            q.v1 = g.v1;
            out.push_back(q);
        }
        pen += g.advance * scale;
        previous = cp;
        Wrap();
    }
    // At size 40 the picture is 46 units square with 2 free on each side, so the pen moves by 50.
    // It starts below the baseline, by three quarters of the descent.
    void Sprite(int index) {
        const float s = size * 1.15f;
        TextQuad q;
        q.x0 = pen + size * 0.05f;
        q.x1 = q.x0 + s;
        q.y0 = font.descent() * scale * 0.75f;
        q.y1 = q.y0 + s;
        q.sprite = index;
        out.push_back(q);
        pen += s + size * 0.1f;
        previous = 0;
        Wrap();
    }
};
}  // namespace

void LayoutText(const Font& font, std::string_view text, const std::vector<TextRun>* runs, float size,
                const Rect& rect, TextAlignment alignment, std::vector<TextQuad>& out,
                std::vector<Vector2>& lines) {
    lines.clear();
    // Quads already in out belong to the caller and are not moved.
    const std::size_t first = out.size();
    Writer w{font, size / font.bakeSize(), size, rect.width, out, lines, first};
    auto writeText = [&](std::string_view s) {
        for (std::size_t i = 0; i < s.size();) w.Glyph(NextCodepoint(s, i));
    };
    if (runs) {
        for (const TextRun& r : *runs)
            if (r.kind == TextRun::Kind::Sprite)
                w.Sprite(r.spriteIndex);
            else
                writeText(r.text);
    } else {
        writeText(text);
    }
    // Closes the last line, even an empty one, so lines holds at least one entry from here on.
    w.EndLine(w.pen);

    const float scale = size / font.bakeSize();
    const float lineHeight = font.lineHeight() * scale;
    const float blockHeight = lineHeight * float(lines.size());
    // Alignment 5, for example, is column 2 and row 1: right, middle.
    const int column = int(alignment) % 3;  // left, centre, right
    const int row = int(alignment) / 3;     // upper, middle, lower
    // The top edge of the block, y up. In the middle row a rect 100 high with a block of 40 puts
    // it at 70, leaving 30 above and 30 below.
    const float top = row == 0   ? rect.y + rect.height
                      : row == 1 ? rect.y + (rect.height + blockHeight) * 0.5f
                                 : rect.y + blockHeight;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const auto begin = std::size_t(lines[l].x);
        // The quads of a line are contiguous, so a line ends where the next one begins.
        const std::size_t end = l + 1 < lines.size() ? std::size_t(lines[l + 1].x) : out.size();
        const float width = lines[l].y;
        const float dx = rect.x + (column == 0   ? 0
                                   : column == 1 ? (rect.width - width) * 0.5f
                                                 : rect.width - width);
        // The baseline of line l: the first lies one ascent below the top, each further one a line
        // height lower.
        const float dy = top - font.ascent() * scale - lineHeight * float(l);
        for (std::size_t q = begin; q < end; ++q) {
            out[q].x0 += dx;
            out[q].x1 += dx;
            out[q].y0 += dy;
            out[q].y1 += dy;
        }
    }
}

}  // namespace sg
