/*
 * Turns content problems into one-line texts and builds the JSON pointers that locate them.
 * ToString formats a problem and passes it through Printable; Summary uses that text for the
 * exception's message.
 */
#include "engine/content/content_error.h"

namespace sg {
namespace {
std::string Summary(const std::vector<ContentProblem>& problems) {
    if (problems.empty()) return "content error";
    // With three problems the text is the first one followed by "(and 2 more problems)".
    std::string s = problems.front().ToString();
    if (problems.size() > 1) s += " (and " + std::to_string(problems.size() - 1) + " more problems)";
    return s;
}

// Control characters and bytes that are not UTF-8 (a file's own bytes quoted by a parse error, a
// name with a line break) are written as escapes, so that a problem stays one line of text.
std::string Printable(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    auto escape = [&](unsigned char b) {
        out += "\\x";
        out += hex[b >> 4];
        out += hex[b & 15];
    };
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x20 || b == 0x7F) {
            escape(b);
            ++i;
            continue;
        }
        // The lead byte gives the sequence length; 0 marks a byte that cannot start one.
        std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        // Refuses a sequence cut off by the end of the string, the overlong leads 0xC0 and 0xC1,
        // and leads above 0xF4.
        bool ok = n > 0 && i + n <= s.size() && !(n > 1 && b < 0xC2) && !(n == 4 && b > 0xF4);
        for (std::size_t k = 1; ok && k < n; ++k) ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
        if (!ok) {
            escape(b);
            ++i;
            continue;
        }
        out.append(s, i, n);
        i += n;
    }
    return out;
}
}  // namespace

std::string ContentProblem::ToString() const {
    return Printable(file + ": " + (pointer.empty() ? std::string("(document)") : pointer) + ": " + message);
}

// The base is initialised first, so Summary reads the list before it is moved into `all`.
ContentError::ContentError(std::vector<ContentProblem> problems)
    : EngineError(Summary(problems)), all(std::move(problems)) {}

// The token "a/b~c" becomes "a~1b~0c".
std::string JsonPointerAppend(std::string_view pointer, std::string_view token) {
    std::string s(pointer);
    s += '/';
    for (char c : token) {
        if (c == '~') {
            s += "~0";
        } else if (c == '/') {
            s += "~1";
        } else {
            s += c;
        }
    }
    return s;
}

std::string JsonPointerAppend(std::string_view pointer, std::size_t index) {
    return std::string(pointer) + "/" + std::to_string(index);
}

}  // namespace sg
