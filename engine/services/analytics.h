#pragma once
// The analytics events of a level: started with the level number as text, finished with a
// completed flag, a score and the level number as text. The game calls IAnalytics; the player's
// build binds the file sink, tests bind the recording one.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace sg {

class WallClock;
class Engine;

class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    virtual void GameStarted(std::string_view level) = 0;
    virtual void GameFinished(bool completed, float score, std::string_view level) = 0;
};

// Keeps every event in memory, in order.
class RecordingAnalytics : public IAnalytics {
public:
    struct Event {
        std::string name;  // "game_started" or "game_finished"
        std::string level;
        bool completed = false;  // game_finished only
        float score = 0;         // game_finished only
    };

    void GameStarted(std::string_view level) override;
    void GameFinished(bool completed, float score, std::string_view level) override;

    std::vector<Event> events;
};

// Appends one JSON object per event, one line each, to a file (analytics.jsonl in the data
// folder), with the wall-clock time of the event in UTC:
//   {"event":"game_started","level":"3","time":"2026-12-24T13:50:00.000Z"}
//   {"event":"game_finished","completed":true,"score":10,"level":"3","time":"..."}
// Each line reaches the file with one write of its own, so a crash loses at most the line being
// written. A file that cannot be opened or written is reported in the log once and the events
// are dropped: analytics never stops the game.
class AnalyticsFileSink : public IAnalytics {
public:
    // The file name in the data folder.
    static constexpr const char* kFileName = "analytics.jsonl";

    // Reads the time from `clock`, which must outlive the sink.
    AnalyticsFileSink(std::filesystem::path file, const WallClock& clock);
    // Reads the time from the engine's wall clock at each event (so a clock set later counts).
    AnalyticsFileSink(std::filesystem::path file, const Engine& engine);
    ~AnalyticsFileSink() override;
    AnalyticsFileSink(const AnalyticsFileSink&) = delete;
    AnalyticsFileSink& operator=(const AnalyticsFileSink&) = delete;

    void GameStarted(std::string_view level) override;
    void GameFinished(bool completed, float score, std::string_view level) override;

    const std::filesystem::path& path() const { return file; }

private:
    void Append(const std::string& line);
    double Now() const;

    std::filesystem::path file;
    const WallClock* clock = nullptr;
    const Engine* engine = nullptr;
    int fd = -1;
    bool failed = false;
};

// "2026-12-24T13:50:00.123Z" for seconds since 1970-01-01 00:00:00 UTC.
std::string FormatUtcTime(double utcSeconds);

}  // namespace sg
