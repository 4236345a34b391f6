#pragma once
// The progress table as it is kept in the save file: the .NET generic dictionary from the
// framework's key enumeration to its entry struct, written by the .NET binary object serializer.
// This is the stream's structure only; what the keys mean and which values are valid is the
// progress store's business.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "engine/io/nrbf.h"

namespace sg {

// A boxed value as the table stores it: nothing (null), a 32-bit integer, a boolean, a string
// (UTF-8) or a 32-bit float. A value of any other type in a file reads as nothing.
using BoxedValue = std::variant<std::monostate, std::int32_t, bool, std::string, float>;

// "null", "5", "true", "1.5f", "\"text\"".
std::string DescribeBoxedValue(const BoxedValue& v);
// The string's length in UTF-16 code units (an invalid UTF-8 byte counts as one unit).
std::size_t Utf16Length(const std::string& utf8);

struct ProgressEntry {
    std::int32_t key = 0;  // the key enumeration's number
    BoxedValue v;
    std::int16_t s = 0;  // the value's check code
    bool operator==(const ProgressEntry&) const = default;
};

class ProgressTable {
public:
    // A file holds at most this many entries.
    static constexpr std::size_t kMaxEntries = 6;

    // Names as the stream spells them.
    static const char* const kLibrary;         // the framework assembly's identity
    static const char* const kDictionaryType;  // the root map's class
    static const char* const kPairType;        // one key/value pair
    static const char* const kComparerType;    // the key type's default equality comparer
    static const char* const kKeyType;
    static const char* const kEntryType;

    const ProgressEntry* Find(std::int32_t key) const;
    // Writes an entry the way the map does: an existing key keeps its place, a new key goes last;
    // both count as one modification, and the bucket count grows as the map's would.
    void Set(std::int32_t key, BoxedValue v, std::int16_t s);
    // Removes the key's entry if there is one (one modification); the others keep their order.
    void Erase(std::int32_t key);

    const std::vector<ProgressEntry>& Entries() const { return entries; }
    std::int32_t Version() const { return version; }    // the map's modification counter
    std::int32_t HashSize() const { return hashSize; }  // the map's bucket count, 0 until first write
    bool operator==(const ProgressTable&) const = default;

    nrbf::Graph ToGraph() const;
    // Throws nrbf::FormatError saying what is wrong when the graph is not such a map, holds more
    // than kMaxEntries pairs or holds a key twice.
    static ProgressTable FromGraph(const nrbf::Graph& graph);

    // The file's bytes: the same as nrbf::Write(ToGraph()), written directly (saving is on the
    // game's main thread). A table of more than kMaxEntries entries throws std::length_error
    // rather than making a file that would not read back.
    std::vector<std::uint8_t> Encode() const;
    // Reads a whole file. Throws nrbf::FormatError.
    static ProgressTable Decode(std::span<const std::uint8_t> bytes);

private:
    std::vector<ProgressEntry> entries;
    std::int32_t version = 0;
    std::int32_t hashSize = 0;
};

}  // namespace sg
