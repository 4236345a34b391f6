/*
 * Formats the report line of a stuck level, bounding only its head by a buffer and appending the
 * reason whole.
 */
#include "game/autoplay/soft_lock.h"

#include <cstdio>

namespace silkgrove {

std::string SoftLock::Line() const {
    char head[160];
    std::snprintf(head, sizeof head, "level %d soft lock at %.2f s: the spider stood at (%.2f, %.2f) %s; ",
                  level, seconds, body.x, body.y, where.c_str());
    return std::string(head) + "for 20 s no input had an effect and nothing grew: " + why;
}

}  // namespace silkgrove
