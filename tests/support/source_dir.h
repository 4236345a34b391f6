#pragma once
// The repository's folder, where fixtures find content/ and reference files.
#include <cstdlib>
#include <filesystem>

namespace sg::test {

// $SILKGROVE_SOURCE_DIR (set by ctest), else the folder this tree was built from.
inline std::filesystem::path SourceDir() {
    if (const char* source = std::getenv("SILKGROVE_SOURCE_DIR")) return source;
    return SG_SOURCE_DIR;
}

}  // namespace sg::test
