/*
 * Turns level start and finish events into records, either kept in a vector or written as JSON
 * lines to a file. For the file, each event method builds its complete line first, with text
 * escaped, the score formatted and the current time added, then hands it to Append. Append opens
 * the file at the first event and keeps the descriptor for later ones. The first open or write
 * failure sets a flag that drops every later event, so the log gets one warning.
 */
#include "engine/services/analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/core/bounded_file.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace sg {
namespace {

// A JSON string literal of `text` (quotes, backslashes and control characters escaped).
std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
                    out += buf;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    return out;
}

// A number as JSON writes it: integral values without a fraction, others with up to 9 digits.
std::string Number(float value) {
    // JSON has no literal for NaN or infinity.
    if (!std::isfinite(value)) return "null";
    char buf[32];
    // 10 gives "10" and 0.1f gives "0.100000001"; nine significant digits are enough to read the
    // same float back. The limit keeps the fixed form short enough for buf.
    if (value == std::floor(value) && std::fabs(value) < 1e15f)
        std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(value));
    else
        std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(value));
    return buf;
}

}  // namespace

std::string FormatUtcTime(double utcSeconds) {
    double whole = std::floor(utcSeconds);
    int millis = static_cast<int>(std::lround((utcSeconds - whole) * 1000.0));
    // Rounding can reach a full second: 1.9996 gives whole 1 and millis 1000, carried to 2 and 0.
    // Because of floor, times before 1970 also get a non-negative fraction: -0.25 is -1 plus 750
    // ms.
    if (millis >= 1000) {
        whole += 1;
        millis -= 1000;
    }
    const std::time_t t = static_cast<std::time_t>(whole);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[80];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
    return buf;
}

void RecordingAnalytics::GameStarted(std::string_view level) {
    // The level is copied, since the view may not outlive the call; completed and score keep their
    // defaults.
    events.push_back(Event{"game_started", std::string(level)});
}

void RecordingAnalytics::GameFinished(bool completed, float score, std::string_view level) {
    events.push_back(Event{"game_finished", std::string(level), completed, score});
}

AnalyticsFileSink::AnalyticsFileSink(std::filesystem::path path, const WallClock& wallClock)
    : file(std::move(path)), clock(&wallClock) {}

// Only the pointer is kept, so the engine must still exist whenever an event is recorded.
AnalyticsFileSink::AnalyticsFileSink(std::filesystem::path path, const Engine& owner)
    : file(std::move(path)), engine(&owner) {}

AnalyticsFileSink::~AnalyticsFileSink() {
    if (fd >= 0) ::close(fd);
}

double AnalyticsFileSink::Now() const {
    // Each constructor sets one of the two pointers, so clock is non-null whenever engine is null.
    if (engine) return engine->wallClock().NowUtcSeconds();
    return clock->NowUtcSeconds();
}

void AnalyticsFileSink::GameStarted(std::string_view level) {
    Append("{\"event\":\"game_started\",\"level\":" + Quoted(level) +
           ",\"time\":" + Quoted(FormatUtcTime(Now())) + "}\n");
}

void AnalyticsFileSink::GameFinished(bool completed, float score, std::string_view level) {
    Append(std::string("{\"event\":\"game_finished\",\"completed\":") + (completed ? "true" : "false") +
           ",\"score\":" + Number(score) + ",\"level\":" + Quoted(level) +
           ",\"time\":" + Quoted(FormatUtcTime(Now())) + "}\n");
}

void AnalyticsFileSink::Append(const std::string& line) {
    if (failed) return;
    if (fd < 0) {
        // As the save steps open their files: never through a link (it could lead out of the data
        // folder), never waiting for a pipe's reader, and only a regular file is written.
        fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
        if (fd < 0) {
            // Saved first because lstat below may overwrite errno.
            const int err = errno;
            struct stat st {};
            const bool link = ::lstat(file.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
            failed = true;
            Log::Warning("analytics: cannot open " + file.string() + ": " +
                         (link           ? std::string("it is a link, which is not followed")
                          : err == ENXIO ? std::string("it is a pipe")
                                         : std::string(std::strerror(err))) +
                         "; events are not recorded");
            return;
        }
        struct stat st {};
        // A pipe that already has a reader opens without error, so the type is checked on the open
        // descriptor itself.
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            fd = -1;
            failed = true;
            Log::Warning("analytics: cannot write " + file.string() + ": " + WriteTargetProblem(file) +
                         "; events are not recorded");
            return;
        }
    }
    // One write per line: an append of the whole line, or (after a crash) at most this line lost.
    std::size_t done = 0;
    // A write may take only part of the line: if 60 of 90 bytes go out, the next pass sends the
    // remaining 30 from offset 60. An interrupted call is retried from the same offset.
    while (done < line.size()) {
        const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failed = true;
            Log::Warning("analytics: cannot write " + file.string() + ": " + std::strerror(errno) +
                         "; events are not recorded");
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace sg
