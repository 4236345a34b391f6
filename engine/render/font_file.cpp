/*
 * Checks fonts and sprite images before their decoders see them, and reports the problems of a
 * content folder. A font goes through FontCheck, which first proves that the tables lie inside the
 * file and then examines their contents in an order where later steps rely on earlier ones. An
 * image has its PNG chunks and its size checked before it is decoded to RGBA. Problems are phrases
 * such as "is too short for a font", which read on from a file name that the caller puts in front.
 */
#include "engine/render/font_file.h"

#if __has_include(<stb_image.h>)
#include <stb_image.h>
#else
#include <stb/stb_image.h>
#endif

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/engine_error.h"
#include "engine/render/font.h"
#include "engine/render/sprite_sheet.h"

namespace sg {

namespace {

// Big-endian reads inside `data`; a read past its end is nothing.
struct Bytes {
    std::span<const unsigned char> data;
    std::optional<std::uint32_t> U16(std::size_t at) const {
        // The position is compared first, so the subtraction cannot wrap, and no sum such as at +
        // 2 can overflow.
        if (at > data.size() || data.size() - at < 2) return std::nullopt;
        return std::uint32_t(data[at]) << 8 | data[at + 1];
    }
    std::optional<std::int32_t> S16(std::size_t at) const {
        auto u = U16(at);
        if (!u) return std::nullopt;
        // Passes through 16 bits to recover the sign: 0xFFFE becomes -2, not 65534.
        return std::int32_t(std::int16_t(std::uint16_t(*u)));
    }
    std::optional<std::uint32_t> U32(std::size_t at) const {
        if (at > data.size() || data.size() - at < 4) return std::nullopt;
        return std::uint32_t(data[at]) << 24 | std::uint32_t(data[at + 1]) << 16 |
               std::uint32_t(data[at + 2]) << 8 | data[at + 3];
    }
};

// A table's place, counted from the start of the file.
struct Table {
    std::size_t offset = 0, length = 0;
    bool present = false;
};

// Points of one simple glyph, and components of one composite glyph, beyond which a glyph is
// not drawn (a text glyph has a few dozen to a few hundred).
constexpr std::uint32_t kMaxGlyphPoints = 4096;
constexpr int kMaxComponents = 64;
// Bounds the recursion of Glyph: the glyph itself is depth 0, and a part at depth 9 is refused.
constexpr int kMaxComponentDepth = 8;
// A glyph's box, in bake pixels on a side: the atlas is 1024 pixels wide.
constexpr double kMaxGlyphPixels = 512;

// Each check returns an empty string when all is well. Reads that are dereferenced without a test
// rely on a length proved earlier, so a check must not be moved ahead of the one it depends on.
// The data is only viewed, and must outlive the object.
class FontCheck {
public:
    FontCheck(std::span<const unsigned char> data, float pixelHeight) : b{data}, pixelHeight(pixelHeight) {}

    std::string Run() {
        auto version = b.U32(0);
        if (!version) return "is too short for a font";
        if (*version == 0x74746366u) return "is a font collection; only single TrueType fonts are read";
        if (*version == 0x4F54544Fu) return "holds CFF outlines; only TrueType outlines are read";
        if (*version != 0x00010000u && *version != 0x74727565u) return "is not a TrueType font";
        auto count = b.U16(4);
        // The directory is a 12-byte header and 16 bytes for each table, so 10 tables need 172
        // bytes. This makes the reads in the loop below certain to succeed.
        if (!count || 12 + std::size_t(*count) * 16 > b.data.size())
            return "has a table directory past its end";
        for (std::uint32_t i = 0; i < *count; ++i) {
            const std::size_t at = 12 + std::size_t(i) * 16;
            const std::uint32_t tag = *b.U32(at);
            const std::size_t offset = *b.U32(at + 8), length = *b.U32(at + 12);
            // The length is compared with what is left after the offset, rather than adding the
            // two, so large values cannot wrap round.
            if (offset > b.data.size() || length > b.data.size() - offset)
                return "has a table (" + TagText(tag) + ") past its end";
            // The first table of a tag is the one read.
            Table* t = Find(tag);
            if (t && !t->present) *t = Table{offset, length, true};
        }
        // 'GPOS' and 'kern' are not among these, since a font may do without kerning.
        for (const auto& [tag, table] : Needed())
            if (!table->present) return "lacks its '" + std::string(tag) + "' table";
        // Comes first because it sets locFormat, numGlyphs and scale, which the glyph checks use.
        if (std::string p = Header(); !p.empty()) return p;
        if (std::string p = Glyphs(); !p.empty()) return p;
        if (std::string p = CharacterMap(); !p.empty()) return p;
        if (std::string p = Positioning(); !p.empty()) return p;
        return {};
    }

private:
    static std::string TagText(std::uint32_t tag) {
        std::string s;
        for (int shift = 24; shift >= 0; shift -= 8) {
            const char c = char((tag >> shift) & 0xff);
            // Unprintable bytes become '?', so that a damaged tag can still be shown in a message.
            s += c >= 0x20 && c < 0x7f ? c : '?';
        }
        return s;
    }
    // Packs four characters in the order they have in the file, to compare with U32; t must hold
    // at least four.
    static constexpr std::uint32_t Tag(const char* t) {
        return std::uint32_t(std::uint8_t(t[0])) << 24 | std::uint32_t(std::uint8_t(t[1])) << 16 |
               std::uint32_t(std::uint8_t(t[2])) << 8 | std::uint8_t(t[3]);
    }
    Table* Find(std::uint32_t tag) {
        for (auto& [name, table] : All())
            if (Tag(name) == tag) return table;
        return nullptr;
    }
    // The pointers lead to this object's own members, so filling a table through them fills the
    // member.
    std::vector<std::pair<const char*, Table*>> Needed() {
        return {{"cmap", &cmap}, {"head", &head}, {"hhea", &hhea}, {"hmtx", &hmtx},
                {"loca", &loca}, {"glyf", &glyf}, {"maxp", &maxp}};
    }
    std::vector<std::pair<const char*, Table*>> All() {
        auto all = Needed();
        all.push_back({"GPOS", &gpos});
        all.push_back({"kern", &kern});
        return all;
    }

    std::string Header() {
        // The lengths asked for here reach past the last field read below: bytes 50 and 51 of
        // 'head', 34 and 35 of 'hhea', 4 and 5 of 'maxp'.
        if (head.length < 54) return "has a 'head' table too short";
        if (hhea.length < 36) return "has an 'hhea' table too short";
        if (maxp.length < 6) return "has a 'maxp' table too short";
        locFormat = *b.U16(head.offset + 50);
        if (locFormat > 1) return "has an unknown glyph location format";
        numGlyphs = *b.U16(maxp.offset + 4);
        if (numGlyphs == 0) return "has no glyphs";
        const std::int32_t ascent = *b.S16(hhea.offset + 4), descent = *b.S16(hhea.offset + 6);
        // Tested before the division; an ascent equal to the descent would divide by zero.
        if (ascent - descent <= 0) return "has a line height of 0 or less";
        // Pixels per font unit, as the baker scales: 48 pixels over 1900 - (-500) units is 0.02.
        scale = double(pixelHeight) / double(ascent - descent);
        const std::uint32_t longMetrics = *b.U16(hhea.offset + 34);
        if (longMetrics == 0 || std::size_t(longMetrics) * 4 > hmtx.length)
            return "has horizontal metrics ('hmtx') that do not fit their table";
        // There is one more location than there are glyphs, since the last one ends the last
        // glyph: 100 glyphs in the short format need 101 * 2 = 202 bytes.
        const std::size_t entry = locFormat == 0 ? 2 : 4;
        if ((std::size_t(numGlyphs) + 1) * entry > loca.length)
            return "has glyph locations ('loca') for fewer glyphs than it holds";
        return {};
    }

    // Where glyph `g` lies in 'glyf': [begin, end), both checked.
    std::optional<std::pair<std::size_t, std::size_t>> GlyphRange(std::uint32_t g) const {
        // The short format stores half the offset, so a stored 150 means byte 300. Header has
        // proved that entries up to numGlyphs exist, so g must be below numGlyphs.
        auto at = [&](std::uint32_t i) -> std::size_t {
            return locFormat == 0 ? std::size_t(*b.U16(loca.offset + i * 2)) * 2
                                  : std::size_t(*b.U32(loca.offset + i * 4));
        };
        const std::size_t begin = at(g), end = at(g + 1);
        if (begin > end || end > glyf.length) return std::nullopt;
        return std::make_pair(glyf.offset + begin, glyf.offset + end);
    }

    // Walks every glyph of the font, not just those that get baked. The state kept for each lets a
    // part shared by many composites be examined only once.
    std::string Glyphs() {
        state.assign(numGlyphs, 0);
        for (std::uint32_t g = 0; g < numGlyphs; ++g)
            if (std::string p = Glyph(g, 0); !p.empty()) return p;
        return {};
    }

    // 0: not seen, 1: being walked (a composite that reaches it again is made of itself), 2: fine.
    std::string Glyph(std::uint32_t g, int depth) {
        // Part numbers come straight from the file, so this test must come before state is
        // indexed.
        if (g >= numGlyphs) return "has a composite glyph made of a glyph it does not hold";
        if (state[g] == 2) return {};
        if (state[g] == 1) return "has a composite glyph made of itself";
        if (depth > kMaxComponentDepth) return "has composite glyphs nested too deep";
        auto range = GlyphRange(g);
        if (!range) return "has glyph " + std::to_string(g) + " outside its 'glyf' table";
        const auto [begin, end] = *range;
        // Equal locations mean a glyph without an outline, such as a space, and are no error.
        if (begin == end) {
            state[g] = 2;
            return {};
        }
        // The header is the contour count and the four sides of the box, two bytes each.
        if (end - begin < 10) return "has glyph " + std::to_string(g) + " too short for its header";
        const std::int32_t contours = *b.S16(begin);
        const std::int32_t x0 = *b.S16(begin + 2), y0 = *b.S16(begin + 4), x1 = *b.S16(begin + 6),
                           y1 = *b.S16(begin + 8);
        if (x1 < x0 || y1 < y0) return "has glyph " + std::to_string(g) + " with an inside-out box";
        // At a scale of 0.02 the limit is reached at 25600 font units. With the field's padding on
        // both sides, such a glyph still fits a row of the atlas.
        if ((x1 - x0) * scale > kMaxGlyphPixels || (y1 - y0) * scale > kMaxGlyphPixels)
            return "has glyph " + std::to_string(g) + " too large to draw";
        // A count of 0 or more is a simple glyph; a negative one marks a composite.
        if (contours >= 0) {
            if (contours > 0) {
                // Where the last contour's end point is stored: with 3 contours they lie at 10, 12
                // and 14 bytes after begin, so this is begin + 14.
                const std::size_t lastEnd = begin + 10 + std::size_t(contours) * 2 - 2;
                if (lastEnd + 2 > end) return "has glyph " + std::to_string(g) + " past its end";
                // End points are point numbers counted from 0, so the last one plus 1 is the
                // number of points.
                if (*b.U16(lastEnd) + 1 > kMaxGlyphPoints)
                    return "has glyph " + std::to_string(g) + " with too many points";
                // Each contour ends after the one before it.
                for (std::size_t c = begin + 12; c <= lastEnd; c += 2)
                    if (*b.U16(c) <= *b.U16(c - 2))
                        return "has glyph " + std::to_string(g) + " with contours out of order";
            }
            state[g] = 2;
            return {};
        }
        // Marked before its parts are walked, so that a part leading back here is recognised as a
        // loop.
        state[g] = 1;
        std::size_t at = begin + 10;
        for (int n = 0;; ++n) {
            if (n >= kMaxComponents) return "has glyph " + std::to_string(g) + " with too many parts";
            if (at + 4 > end) return "has glyph " + std::to_string(g) + " past its end";
            const std::uint32_t flags = *b.U16(at);
            const std::uint32_t part = *b.U16(at + 2);
            // Bit 1 makes the two arguments 16-bit instead of 8-bit; bits 8, 64 and 128 add one,
            // two or four 16-bit scale values. Flags of 33 thus take 4 + 4 = 8 bytes, and bit 32
            // says that another part follows.
            at += 4 + ((flags & 1) ? 4 : 2);
            at += (flags & 8) ? 2 : (flags & 64) ? 4 : (flags & 128) ? 8 : 0;
            if (at > end) return "has glyph " + std::to_string(g) + " past its end";
            if (std::string p = Glyph(part, depth + 1); !p.empty()) return p;
            if (!(flags & 32)) break;
        }
        state[g] = 2;
        return {};
    }

    std::string CharacterMap() {
        // Offsets in the character map count from the start of its table, so reads go through a
        // view of that table alone.
        const Bytes c{b.data.subspan(cmap.offset, cmap.length)};
        auto count = c.U16(2);
        if (!count || 4 + std::size_t(*count) * 8 > cmap.length)
            return "has a character map ('cmap') past its end";
        for (std::uint32_t i = 0; i < *count; ++i) {
            // Each record has 8 bytes after a 4-byte header, and its last four are the subtable's
            // offset.
            const std::size_t sub = *c.U32(4 + i * 8 + 4);
            auto format = c.U16(sub);
            if (!format) return "has a character map ('cmap') past its end";
            // The formats whose groups are counted in 32 bits; the others reach no further than
            // 16-bit offsets do.
            if (*format == 12 || *format == 13) {
                auto groups = c.U32(sub + 12);
                // The format was read at sub, so sub lies inside the table and the subtraction
                // cannot wrap. The product is taken in 64 bits, because a 32-bit count times 12
                // can exceed 32 bits.
                if (!groups || std::uint64_t(*groups) * 12 + 16 > cmap.length - sub)
                    return "has a character map ('cmap') past its end";
            }
        }
        return {};
    }

    // Pair positioning by classes multiplies two 16-bit counts: its table must hold them.
    std::string Positioning() {
        if (!gpos.present) return {};
        const Bytes p{b.data.subspan(gpos.offset, gpos.length)};
        if (p.U16(0) != 1u || p.U16(2) != 0u) return {};  // a version the baker does not read
        auto listAt = p.U16(8);
        if (!listAt) return "has a 'GPOS' table too short";
        auto lookups = p.U16(*listAt);
        if (!lookups) return {};
        for (std::uint32_t i = 0; i < *lookups; ++i) {
            auto lookupAt = p.U16(*listAt + 2 + i * 2);
            if (!lookupAt) return "has a 'GPOS' table past its end";
            // Offsets are relative to the structure that holds them: the lookup's to the list, and
            // below that the subtable's to the lookup.
            const std::size_t lookup = std::size_t(*listAt) + *lookupAt;
            auto type = p.U16(lookup), subtables = p.U16(lookup + 4);
            if (!type || !subtables) return "has a 'GPOS' table past its end";
            // Only pair adjustment (type 2), and of it only the class-based format 2, holds the
            // class matrix measured below.
            if (*type != 2) continue;
            for (std::uint32_t s = 0; s < *subtables; ++s) {
                auto subAt = p.U16(lookup + 6 + s * 2);
                if (!subAt) return "has a 'GPOS' table past its end";
                const std::size_t sub = lookup + *subAt;
                auto format = p.U16(sub);
                if (!format) return "has a 'GPOS' table past its end";
                if (*format != 2) continue;
                auto class1 = p.U16(sub + 12), class2 = p.U16(sub + 14);
                // The matrix has two bytes for each pair of classes. Two counts of 65535 would
                // make about 8.6 billion bytes, more than 32 bits hold, hence the 64-bit product.
                if (!class1 || !class2 || sub + 16 + std::uint64_t(*class1) * *class2 * 2 > gpos.length)
                    return "has pair positions ('GPOS') past its end";
            }
        }
        return {};
    }

    Bytes b;
    float pixelHeight;
    Table cmap, head, hhea, hmtx, loca, glyf, maxp, gpos, kern;
    // Set by Header and only read afterwards.
    std::uint32_t locFormat = 0, numGlyphs = 0;
    double scale = 1;
    std::vector<std::uint8_t> state;
};

}  // namespace

// Returns an empty string for a font that passes. The pixel height matters because the limit on a
// glyph's box is in pixels.
std::string FontDataProblem(std::span<const unsigned char> data, float pixelHeight) {
    return FontCheck(data, pixelHeight).Run();
}

// Throws EngineError, naming the path, when the file cannot be read or fails the check. The result
// is longer than the file by kFontTail zero bytes, so its size is not the file's size; a read
// running a little past the font's end finds zeros there.
std::vector<unsigned char> ReadFontFile(const std::filesystem::path& path, float pixelHeight) {
    BoundedRead r = ReadBoundedFile(path, file_kinds::kFont);
    if (!r.text) throw EngineError("Font: " + path.string() + " " + r.problem);
    const auto* bytes = reinterpret_cast<const unsigned char*>(r.text->data());
    std::string problem = FontDataProblem({bytes, r.text->size()}, pixelHeight);
    if (!problem.empty()) throw EngineError("Font: " + path.string() + " " + problem);
    std::vector<unsigned char> data;
    // Room for the tail is reserved at once, so adding it does not copy the font again.
    data.reserve(r.text->size() + kFontTail);
    data.assign(bytes, bytes + r.text->size());
    data.resize(r.text->size() + kFontTail, 0);
    return data;
}

namespace {
// The chunks of a PNG file lie inside it, and none of its image data chunks is empty (the decoder
// copies an empty one from nowhere). Other formats are left to the decoder.
void CheckPngChunks(std::span<const unsigned char> bytes) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Without the PNG signature the bytes are some other format, and there are no chunks to walk.
    if (bytes.size() < 8 || !std::equal(kSignature, kSignature + 8, bytes.begin())) return;
    const Bytes b{bytes};
    for (std::size_t at = 8; at < bytes.size();) {
        auto length = b.U32(at), type = b.U32(at + 4);
        // A chunk is a 4-byte length, a 4-byte type, its data and a 4-byte checksum. Reading the
        // type proves that 8 bytes are there, so the subtractions cannot wrap.
        if (!length || !type || *length > bytes.size() - at - 8 || bytes.size() - at - 8 - *length < 4)
            throw EngineError("is a PNG file with a chunk past its end");
        if (*type == 0x49444154u && *length == 0)
            throw EngineError("is a PNG file with an empty image data chunk");
        if (*type == 0x49454E44u) return;  // IEND
        // The 12 bytes around the data and the data itself: a first chunk with 13 bytes of data
        // starts at 8 and the next one at 33.
        at += 12 + std::size_t(*length);
    }
}
}  // namespace

// Throws EngineError without a file name, which is left to the caller to add. The size test comes
// first because the decoder takes the length as an int.
PixelImage DecodeSpriteImage(std::span<const unsigned char> bytes) {
    if (bytes.size() > std::size_t(INT_MAX)) throw EngineError("is too large");
    CheckPngChunks(bytes);
    const auto length = int(bytes.size());
    int w = 0, h = 0, n = 0;
    // Reads only the image's header, so the limits on its size are applied before memory for the
    // pixels is allocated.
    if (!stbi_info_from_memory(bytes.data(), length, &w, &h, &n)) {
        const char* why = stbi_failure_reason();
        throw EngineError(std::string("is no image that can be read (") + (why ? why : "unknown reason") +
                          ")");
    }
    if (w <= 0 || h <= 0 || w > kMaxSpriteImageSide || h > kMaxSpriteImageSide ||
        (long long)w * h > kMaxSpriteImagePixels)
        throw EngineError("is " + std::to_string(w) + "x" + std::to_string(h) +
                          " pixels; a sprite image may have at most " + std::to_string(kMaxSpriteImageSide) +
                          " on a side and " + std::to_string(kMaxSpriteImagePixels) + " in all");
    // The final 4 asks for RGBA whatever the file holds; n still reports the file's own channel
    // count and is not used.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), length, &w, &h, &n, 4);
    if (!data) {
        const char* why = stbi_failure_reason();
        throw EngineError(std::string("cannot be decoded (") + (why ? why : "unknown reason") + ")");
    }
    PixelImage image;
    image.width = w;
    image.height = h;
    // Copied into the image's own vector, since the decoder's buffer has to be given back through
    // stbi_image_free.
    image.rgba.assign(data, data + std::size_t(w) * h * 4);
    stbi_image_free(data);
    return image;
}

PixelImage ReadSpriteImage(const std::filesystem::path& path) {
    BoundedRead r = ReadBoundedFile(path, file_kinds::kSpriteImage);
    if (!r.text) throw EngineError(r.problem);
    return DecodeSpriteImage({reinterpret_cast<const unsigned char*>(r.text->data()), r.text->size()});
}

// Loads each font and sprite sheet and gathers the problems instead of stopping at the first. Only
// the exception types caught here become problems; others reach the caller.
void CheckContentAssets(const std::filesystem::path& dir, ContentProblems& problems) {
    // The files of one folder with an extension, in name order; a link that leads nowhere is
    // one of them (and its problem is told).
    const auto filesOf = [](const std::filesystem::path& folder, const char* extension) {
        std::vector<std::filesystem::path> files;
        // With an error code a missing folder yields an empty list instead of an exception.
        std::error_code ec;
        for (auto it = std::filesystem::directory_iterator(folder, ec);
             !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
            if (it->path().extension() == extension) files.push_back(it->path());
        // Directory order is unspecified; sorting makes the problems come in the same order each
        // time.
        std::sort(files.begin(), files.end());
        return files;
    };
    for (const auto& file : filesOf(dir / "fonts", ".ttf")) {
        try {
            Font::Load(file.string());
        } catch (const EngineError& e) {
            std::string what = e.what();
            // "Font: PATH is ...": the path is the problem's file.
            const std::string prefix = "Font: " + file.string() + " ";
            // A message "Font: PATH lacks its 'cmap' table" becomes "the font lacks its 'cmap'
            // table". One without this prefix is kept whole.
            if (what.rfind(prefix, 0) == 0) what = what.substr(prefix.size());
            problems.Add("fonts/" + file.filename().string(), "", "the font " + what);
        }
    }
    for (const auto& file : filesOf(dir / "sprites", ".json")) {
        try {
            // A new library for each sheet, so that one sheet cannot affect the check of another.
            SpriteLibrary library;
            library.LoadSheet(file);
        } catch (const SpriteSheetError& e) {
            // The pointer "/" stands for the whole file and is passed on as an empty place.
            problems.Add("sprites/" + file.filename().string(), e.pointer == "/" ? "" : e.pointer, e.problem);
        }
    }
}

// Returns an empty string when the name can be used as a plain file name. Both kinds of slash are
// refused on every platform, so the same content is judged alike everywhere.
std::string PlainFileNameProblem(std::string_view name) {
    if (name.empty()) return "is empty";
    if (name == "." || name == "..") return "is not a file name";
    // Taken as unsigned, since bytes of 0x80 and above, as in UTF-8 names, could otherwise be
    // negative and count as control characters.
    for (unsigned char c : name) {
        if (c == '/' || c == '\\') return "is a path; expected the name of a file in its folder";
        if (c < 0x20 || c == 0x7f) return "holds control characters";
    }
    return {};
}

}  // namespace sg
