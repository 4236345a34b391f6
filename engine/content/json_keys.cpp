/*
 * Reports unexpected keys of JSON objects and tests authored names for characters that paths and
 * references reserve.
 */
#include "engine/content/json_keys.h"

namespace sg {

// `obj` must be an object, since key() throws for an array element; callers test that first. Each
// unexpected key becomes a problem of its own.
void CheckKeys(const nlohmann::json& obj, std::initializer_list<const char*> allowed, const std::string& file,
               const std::string& pointer, ContentProblems& problems) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        if (IsCommentKey(it.key())) continue;
        bool ok = false;
        for (const char* a : allowed) ok = ok || it.key() == a;
        if (ok) continue;
        std::string list;
        for (const char* a : allowed) list += std::string(list.empty() ? "" : ", ") + a;
        problems.Add(file, JsonPointerAppend(pointer, it.key()),
                     "unknown key \"" + it.key() + "\"; expected one of " + list);
    }
}

std::size_t CountNonCommentKeys(const nlohmann::json& obj) {
    std::size_t n = 0;
    for (auto it = obj.begin(); it != obj.end(); ++it)
        if (!IsCommentKey(it.key())) ++n;
    return n;
}

bool HasControlCharacter(std::string_view s) {
    // The cast matters where char is signed: the bytes of a UTF-8 letter such as "é" (0xC3 0xA9)
    // would be negative there and count as control characters.
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
    return false;
}

bool IsTemplateName(std::string_view s) {
    if (s.empty() || s == "." || s == ".." || HasControlCharacter(s)) return false;
    for (char c : s)
        if (c == '/' || c == '\\' || c == ':' || c == '#') return false;
    return true;
}

bool IsObjectName(std::string_view s) {
    return !s.empty() && s.find('/') == std::string_view::npos && s.find('#') == std::string_view::npos &&
           !HasControlCharacter(s);
}

}  // namespace sg
