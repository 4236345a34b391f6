/*
 * Looks the content folder up afresh on each call; an empty variable counts as unset, and a failed
 * file probe falls through instead of throwing.
 */
#include "app/common/content_dir.h"

#include <cstdlib>
#include <system_error>

namespace silkgrove {

std::filesystem::path FindContentDir() {
    if (const char* env = std::getenv("SILKGROVE_CONTENT_DIR"); env && *env) return env;
    std::error_code ec;
    if (std::filesystem::is_regular_file("content/project.json", ec)) return "content";
    return SILKGROVE_SOURCE_CONTENT_DIR;
}

}  // namespace silkgrove
