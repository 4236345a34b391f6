#include "engine/content/content_error.h"

namespace sg {
namespace {
std::string Summary(const std::vector<ContentProblem>& problems) {
    if (problems.empty()) return "content error";
    std::string s = problems.front().ToString();
    if (problems.size() > 1) s += " (and " + std::to_string(problems.size() - 1) + " more problems)";
    return s;
}
}  // namespace

std::string ContentProblem::ToString() const {
    return file + ": " + (pointer.empty() ? std::string("(document)") : pointer) + ": " + message;
}

ContentError::ContentError(std::vector<ContentProblem> problems) : EngineError(Summary(problems)), all(std::move(problems)) {}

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
