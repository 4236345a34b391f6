/*
 * Splits label text into plain and sprite runs in one pass, and keeps the result until the text
 * differs from the copy it was parsed from.
 */
#include "engine/ui/rich_label.h"

#include <charconv>

namespace sg {

namespace {
// Reads "<sprite=N>" or "<sprite index=N>" at the start of `s`; returns the tag's length or 0.
std::size_t SpriteTag(std::string_view s, int& index) {
    // For "<sprite=12>" the index is 12 and the length 11, closing bracket included.
    for (std::string_view open : {std::string_view("<sprite="), std::string_view("<sprite index=")}) {
        if (s.substr(0, open.size()) != open) continue;
        const char* first = s.data() + open.size();
        const char* last = s.data() + s.size();
        int v = 0;
        auto r = std::from_chars(first, last, v);
        // A number that is missing, negative or too large for int makes the whole tag plain text.
        // The end test must precede the read of *r.ptr.
        if (r.ec != std::errc() || v < 0 || r.ptr == last || *r.ptr != '>') return 0;
        index = v;
        return static_cast<std::size_t>(r.ptr - s.data()) + 1;
    }
    return 0;
}
}  // namespace

std::vector<TextRun> RichLabel::Parse(std::string_view text) {
    std::vector<TextRun> out;
    std::string plain;
    std::size_t i = 0;
    while (i < text.size()) {
        int index = -1;
        std::size_t len = text[i] == '<' ? SpriteTag(text.substr(i), index) : 0;
        // Advances one character, so a tag can still start right after a stray '<'.
        if (len == 0) {
            plain.push_back(text[i++]);
            continue;
        }
        if (!plain.empty()) {
            out.push_back({TextRun::Kind::Text, std::move(plain), -1});
            plain.clear();
        }
        out.push_back({TextRun::Kind::Sprite, {}, index});
        i += len;
    }
    if (!plain.empty()) out.push_back({TextRun::Kind::Text, std::move(plain), -1});
    return out;
}

const std::vector<TextRun>& RichLabel::Runs() const {
    // Comparing the text catches direct writes to the public member as well as SetText.
    if (!parsed || parsedText != text) {
        runs = Parse(text);
        parsedText = text;
        parsed = true;
    }
    return runs;
}

void RichLabel::Fields(FieldVisitor& v) {
    Text::Fields(v);
    v.Field("spriteSheet", spriteSheet);
}

}  // namespace sg
