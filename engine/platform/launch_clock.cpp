#include "engine/platform/launch_clock.h"

#include <chrono>

namespace sg {

namespace {
// Made before the program's other static objects (101 is the first priority a program may use).
#if defined(__GNUC__)
__attribute__((init_priority(101)))
#endif
const std::chrono::steady_clock::time_point launched = std::chrono::steady_clock::now();
}  // namespace

double MillisecondsSinceLaunch() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - launched).count();
}

}  // namespace sg
