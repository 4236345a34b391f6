#pragma once
// One info line of the log for a level event ("Web laid: StandartWeb, length 2.50"), the one way
// the game's folders write them: the parts are joined in a buffer kept between events, so that
// the frame loop allocates nothing for a line once the buffer has grown to its longest. Numbers
// go in as Num(...). The texts are read by tests and by scripts/analytics-report.py: change a
// line's words only with both.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace silkgrove {

// A number as a log line writes it: an integer in full, or a float with `decimals` places.
class Num {
public:
    explicit Num(long long value) { Format("%lld", value); }
    Num(double value, int decimals) { Format("%.*f", decimals, value); }
    operator std::string_view() const { return {text, length}; }

private:
    template <class... Args>
    void Format(const char* format, Args... args) {
        const int n = std::snprintf(text, sizeof text, format, args...);
        length = n < 0 ? 0 : std::min(static_cast<std::size_t>(n), sizeof text - 1);
    }
    char text[48];
    std::size_t length = 0;
};

template <class... Parts>
void LogLine(const Parts&... parts) {
    static std::string line;
    line.clear();
    (line.append(std::string_view(parts)), ...);
    sg::Log::Info(line);
}

}  // namespace silkgrove
