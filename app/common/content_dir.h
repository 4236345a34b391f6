#pragma once
// Where the game's content folder is: SILKGROVE_CONTENT_DIR, else "content" beside the working
// folder, else the source tree's content folder the build came from.
#include <filesystem>

namespace silkgrove {

std::filesystem::path FindContentDir();

}  // namespace silkgrove
