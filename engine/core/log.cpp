#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/bounded_file.h"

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

namespace {
// A line as it may reach a terminal or a file: control bytes (a NUL, an escape sequence, a line
// break that would forge another line) shown as \xNN, and at most kMaxLineBytes long. Empty when
// `text` is fine as it is, so that a clean line costs nothing.
std::string SafeLine(std::string_view text) {
    bool clean = text.size() <= Log::kMaxLineBytes;
    for (std::size_t i = 0; clean && i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        clean = c >= 0x20 && c != 0x7f;
    }
    if (clean) return {};
    std::string out;
    out.reserve(std::min(text.size(), Log::kMaxLineBytes) + 32);
    const std::size_t i = AppendPrintable(out, text, Log::kMaxLineBytes);
    if (i < text.size()) out += "... (" + std::to_string(text.size() - i) + " more bytes)";
    return out;
}
}  // namespace

void Log::Write(LogLevel level, std::string_view raw) {
    const std::string safe = SafeLine(raw);
    const std::string_view text = safe.empty() ? raw : std::string_view(safe);
    // By index: a listener may remove itself (or another) while hearing.
    auto& listeners = Listeners();
    for (std::size_t i = 0; i < listeners.size(); ++i) listeners[i]->Heard(level, text);
    auto& sinks = Sinks();
    if (!sinks.empty()) {
        sinks.back()->Write(level, text);
        return;
    }
    if (level < gMinimum) return;
    // Written whole: "%.*s" would stop at a NUL.
    std::fputs(Prefix(level), stderr);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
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
