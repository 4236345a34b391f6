#pragma once
// What every benchmark that plays a scene sets up first, so that its figure depends on nothing an
// earlier benchmark (or an earlier run) left behind: the random generators seeded, and a data
// folder of its own, made empty and removed afterwards; and a log that keeps quiet meanwhile.
#include <cstdint>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "foundation/core/rand.h"
#include "tests/support/temp_dir.h"

namespace bench {

// Seeds the engine's and the framework's random generators.
inline void SeedRandomness(std::uint64_t seed) {
    sg::Random::InitState(seed);
    Foundation::Rand::Seed(seed);
}

// A new, empty folder under the system's temporary folder, removed with everything in it when the
// object goes: the tests' own.
using TempFolder = sg::test::TempDir;

// While it lives, the log's lines go nowhere (level events would be written to stderr and timed).
class QuietLog : public sg::LogSink {
public:
    QuietLog() { sg::Log::PushSink(this); }
    ~QuietLog() override { sg::Log::PopSink(this); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
    void Write(sg::LogLevel, std::string_view) override {}
};

}  // namespace bench
