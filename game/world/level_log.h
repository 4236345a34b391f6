#pragma once
// One info line of the log for a level event, built in a buffer kept between events, so that the
// frame loop allocates nothing for it once the buffer has grown to its longest line.
#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace silkgrove {

template <class... Parts>
void LogLine(const Parts&... parts) {
    static std::string line;
    line.clear();
    (line.append(std::string_view(parts)), ...);
    sg::Log::Info(line);
}

}  // namespace silkgrove
