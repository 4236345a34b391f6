/*
 * Splits a reference at its first '#', reading the component type and index behind it before the
 * template name and object path in front. A fault returns early, leaving the path and template
 * fields at their defaults, so callers must check the result before using them.
 */
#include "engine/content/content_reference.h"

namespace sg {

namespace {
// The n of "TypeName[n]": decimal digits only, below a billion.
bool ParseComponentIndex(std::string_view digits, int& n) {
    // Nine digits reach 999999999 at most, which fits a 32-bit int, so the sum below can't
    // overflow.
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    n = 0;
    for (char c : digits) n = n * 10 + (c - '0');
    return true;
}
}  // namespace

ReferenceFault ParseContentReference(std::string_view text, ContentReference& out) {
    out = {};
    std::string_view path = text;
    if (const std::size_t hash = text.find('#'); hash != std::string_view::npos) {
        out.hasType = true;
        path = text.substr(0, hash);
        std::string_view type = text.substr(hash + 1);
        if (const std::size_t open = type.find('['); open != std::string_view::npos) {
            // For "Web[2]" the digits are "2". Testing the last character first also rejects
            // "Web[", whose digit length would wrap below zero.
            if (type.back() != ']' || !ParseComponentIndex(type.substr(open + 1, type.size() - open - 2), out.index))
                return ReferenceFault::BadIndex;
            type = type.substr(0, open);
        }
        out.type = std::string(type);
        if (type.empty()) return ReferenceFault::EmptyType;
    }
    constexpr std::string_view kTemplate = "template:";
    if (path.substr(0, kTemplate.size()) == kTemplate) {
        out.toTemplate = true;
        const std::string_view rest = path.substr(kTemplate.size());
        const std::size_t slash = rest.find('/');
        // Without a slash the length is npos, so the whole rest is the name; "web/Leg/Tip" gives
        // "web" and the path "Leg/Tip".
        out.templateName = std::string(rest.substr(0, slash));
        if (slash != std::string_view::npos) {
            out.belowTemplateRoot = true;
            out.path = std::string(rest.substr(slash + 1));
        }
    } else {
        out.path = std::string(path);
    }
    return ReferenceFault::None;
}

}  // namespace sg
