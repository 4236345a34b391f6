#pragma once
// Problems found in content files. Every problem names the file, the JSON pointer of the value
// at fault (RFC 6901, "" for the whole document) and what was expected there.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"

namespace sg {

struct ContentProblem {
    std::string file;
    std::string pointer;
    std::string message;
    // "file: /pointer: message"
    std::string ToString() const;
};

// Collects the problems of one check or load.
class ContentProblems {
public:
    void Add(std::string file, std::string pointer, std::string message) {
        list.push_back({std::move(file), std::move(pointer), std::move(message)});
    }
    bool empty() const { return list.empty(); }
    std::size_t size() const { return list.size(); }
    const std::vector<ContentProblem>& All() const { return list; }
    void Append(const ContentProblems& other) {
        list.insert(list.end(), other.list.begin(), other.list.end());
    }

private:
    std::vector<ContentProblem> list;
};

// A content file that is wrong: the first problem in what(), every problem in problems().
class ContentError : public EngineError {
public:
    explicit ContentError(std::vector<ContentProblem> problems);
    const std::vector<ContentProblem>& problems() const { return all; }

private:
    std::vector<ContentProblem> all;
};

// Appends one reference token to a JSON pointer, escaping '~' and '/'.
std::string JsonPointerAppend(std::string_view pointer, std::string_view token);
std::string JsonPointerAppend(std::string_view pointer, std::size_t index);

}  // namespace sg
