// Feeds arbitrary bytes to the binary-format reader and the progress-table decoder. Whatever
// they accept must write back and read again to the same thing; whatever they refuse must be
// refused with FormatError (anything else escaping is a crash).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/io/nrbf.h"
#include "engine/io/progress_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    try {
        sg::nrbf::Graph g = sg::nrbf::Read(bytes);
        std::vector<std::uint8_t> written = sg::nrbf::Write(g);
        if (sg::nrbf::Write(sg::nrbf::Read(written)) != written) std::abort();
    } catch (const sg::nrbf::FormatError&) {
    }
    try {
        sg::ProgressTable t = sg::ProgressTable::Decode(bytes);
        std::vector<std::uint8_t> encoded = t.Encode();
        if (!(sg::ProgressTable::Decode(encoded) == t)) std::abort();
        if (sg::nrbf::Write(t.ToGraph()) != encoded) std::abort();
    } catch (const sg::nrbf::FormatError&) {
    }
    return 0;
}
