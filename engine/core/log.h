#pragma once
// The engine's log: plain sentences at three levels. By default lines go to stderr; a test can
// capture them with LogCapture, and the game adds a file sink.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sg {

// Debug lines are below the default minimum: they reach a sink, but not stderr unless asked for.
enum class LogLevel { Debug = -1, Info = 0, Warning = 1, Error = 2 };

struct LogLine {
    LogLevel level;
    std::string text;
};

// Receives every line written while it is installed.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view text) = 0;
};

// Sees every line written, at every level, beside whatever sink takes it (the game's level events
// are log lines, and the sound listens to them). Listeners must not write to the log.
class LogListener {
public:
    virtual ~LogListener() = default;
    virtual void Heard(LogLevel level, std::string_view text) = 0;
};

// Every line is made safe to print before anyone sees it: control bytes (NUL, escape sequences,
// line breaks) are shown as \xNN and a line longer than kMaxLineBytes is shortened, saying by how
// much; a NUL never cuts a line short.
class Log {
public:
    static constexpr std::size_t kMaxLineBytes = 4000;
    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Sinks are a stack: the most recently added one receives lines (and may forward them).
    static void PushSink(LogSink* sink);
    static void PopSink(LogSink* sink);
    // Listeners hear every line, in the order they were added; adding one twice adds it once.
    static void AddListener(LogListener* listener);
    static void RemoveListener(LogListener* listener);
    // Lines below this level are dropped before they reach a sink (stderr default: Info).
    static void SetMinimumLevel(LogLevel level);
};

// Collects every line written while it lives; nothing reaches stderr meanwhile.
class LogCapture : public LogSink {
public:
    LogCapture() { Log::PushSink(this); }
    ~LogCapture() override { Log::PopSink(this); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(LogLevel level, std::string_view text) override {
        lines.push_back({level, std::string(text)});
    }
    // True when some line contains `fragment` (at `level`, or at any level when none is given).
    bool Contains(std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    int Count(LogLevel level) const;

    std::vector<LogLine> lines;
};

}  // namespace sg
