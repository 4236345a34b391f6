#pragma once
// The keys of content objects: a key beginning with "//" is a comment anywhere in a file; every
// other key of an object of a known shape must be one of that shape's keys.
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/content/content_error.h"

namespace sg {

inline bool IsCommentKey(std::string_view key) {
    return key.size() >= 2 && key[0] == '/' && key[1] == '/';
}

// Reports each key of `obj` (at `pointer` of `file`) that is neither a comment nor in `allowed`.
void CheckKeys(const nlohmann::json& obj, std::initializer_list<const char*> allowed, const std::string& file,
               const std::string& pointer, ContentProblems& problems);

// The members of `obj` that are not comments.
std::size_t CountNonCommentKeys(const nlohmann::json& obj);

// A name as authored (object, tag, layer, scene, template): not empty and without control
// characters (a NUL, a line break, an escape), which no message or path could show.
bool HasControlCharacter(std::string_view s);

// A template's name as written in files: the file templates/<name>.json, so no path ('/', '\\',
// ':', ".", ".."), no '#' (it separates a component from a path) and no control character.
bool IsTemplateName(std::string_view s);
// An object's name: not empty, no '/' or '#' (they separate paths), no control character.
bool IsObjectName(std::string_view s);

}  // namespace sg
