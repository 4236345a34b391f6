#pragma once
// The wall clock, in UTC, as an input: the game reads dates only through it, and a test can set it.
#include <chrono>
#include <cstdint>

namespace sg {

class WallClock {
public:
    virtual ~WallClock() = default;
    // Seconds since 1970-01-01 00:00:00 UTC.
    virtual double NowUtcSeconds() const = 0;
};

class SystemWallClock : public WallClock {
public:
    double NowUtcSeconds() const override {
        using namespace std::chrono;
        return duration<double>(system_clock::now().time_since_epoch()).count();
    }
};

// A clock that stands still until told otherwise.
class ManualWallClock : public WallClock {
public:
    explicit ManualWallClock(double utcSeconds = 0) : now(utcSeconds) {}
    double NowUtcSeconds() const override { return now; }
    void Set(double utcSeconds) { now = utcSeconds; }
    void Advance(double seconds) { now += seconds; }

private:
    double now;
};

}  // namespace sg
