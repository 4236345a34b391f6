#pragma once
// The one way the executables read a whole file they are handed (project settings, scene and
// template files, pointer recordings, save-tool inputs): a regular file only, never more than a
// size limit of its kind, and no read that waits for an end that never comes. A pipe, a device,
// a socket or a folder is refused at once and named; a file beyond the limit is refused with
// the limit in the message.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sg {

// What a file is read as, with the largest size accepted for it.
struct FileKind {
    const char* name;      // "project file", "scene file", ...
    std::size_t maxBytes;  // larger files are refused
};

namespace file_kinds {
inline constexpr FileKind kProject{"project file", 4u << 20};
inline constexpr FileKind kContent{"content file", 64u << 20};
inline constexpr FileKind kRecording{"pointer recording", 256u << 20};
}  // namespace file_kinds

struct BoundedRead {
    std::optional<std::string> text;  // the whole file, when it could be read
    std::string problem;              // otherwise why not, one short sentence without the path
};

// Reads `path` whole when it is a regular file of at most kind.maxBytes.
BoundedRead ReadBoundedFile(const std::filesystem::path& path, const FileKind& kind);

// Why a file may not be created or replaced at `path` (a folder, a pipe, a device or a socket
// there); empty when it may.
std::string WriteTargetProblem(const std::filesystem::path& path);

// `text` fit for one line of a message: control bytes shown as \xNN, at most `maxChars` long
// (longer text ends in "...").
std::string PrintableForMessage(const std::string& text, std::size_t maxChars = 80);
// The escaping of PrintableForMessage (and of the log's lines): appends `text` to `out` with
// control bytes shown as \xNN until `out` holds `maxChars`; returns how many bytes of `text`
// went in.
std::size_t AppendPrintable(std::string& out, std::string_view text, std::size_t maxChars);

}  // namespace sg
