/*
 * Delivers each log line to the registered listeners first and then to a single destination: the
 * newest sink on the stack, or stderr when the stack is empty. The minimum level is consulted only
 * on the stderr path, so listeners and sinks receive lines of any level. Sinks and listeners are
 * kept as raw pointers that are never deleted here, so an object must unregister before it dies,
 * as LogCapture does in its destructor.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>

namespace sg {
namespace {
// A function-local static is built on first use, so other static constructors may already log or
// register.
std::vector<LogSink*>& Sinks() {
    static std::vector<LogSink*> sinks;
    return sinks;
}
std::vector<LogListener*>& Listeners() {
    static std::vector<LogListener*> listeners;
    return listeners;
}
LogLevel gMinimum = LogLevel::Info;
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug: ";
        case LogLevel::Info:
            return "";
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
    }
    // Reached only by a value matching no enumerator; it prints without a prefix.
    return "";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    // By index: a listener may remove itself (or another) while hearing.
    auto& listeners = Listeners();
    for (std::size_t i = 0; i < listeners.size(); ++i) listeners[i]->Heard(level, text);
    auto& sinks = Sinks();
    if (!sinks.empty()) {
        sinks.back()->Write(level, text);
        return;
    }
    if (level < gMinimum) return;
    // The view need not end in a null character, so its length is passed as the precision.
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
}

void Log::PushSink(LogSink* sink) {
    Sinks().push_back(sink);
}
void Log::PopSink(LogSink* sink) {
    auto& sinks = Sinks();
    // Searches from the newest end; sinks may leave in any order, and an unknown one is ignored.
    auto it = std::find(sinks.rbegin(), sinks.rend(), sink);
    // base() points one past a reverse iterator's element, hence the std::next.
    if (it != sinks.rend()) sinks.erase(std::next(it).base());
}
void Log::AddListener(LogListener* listener) {
    auto& listeners = Listeners();
    if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}
void Log::RemoveListener(LogListener* listener) {
    auto& listeners = Listeners();
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}
void Log::SetMinimumLevel(LogLevel level) {
    gMinimum = level;
}

bool LogCapture::Contains(std::string_view fragment) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
}
bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    return std::any_of(lines.begin(), lines.end(), [&](const LogLine& l) {
        return l.level == level && l.text.find(fragment) != std::string::npos;
    });
}
int LogCapture::Count(LogLevel level) const {
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const LogLine& l) { return l.level == level; }));
}

}  // namespace sg
