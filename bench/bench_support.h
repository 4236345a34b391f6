#pragma once
// What every benchmark that plays a scene sets up first, so that its figure depends on nothing an
// earlier benchmark (or an earlier run) left behind: the random generators seeded, and a data
// folder of its own, made empty and removed afterwards.
#include <unistd.h>

#include <cstdint>
#include <stdexcept>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/random.h"
#include "foundation/core/rand.h"

namespace bench {

// Seeds the engine's and the framework's random generators.
inline void SeedRandomness(std::uint64_t seed) {
    sg::Random::InitState(seed);
    Foundation::Rand::Seed(seed);
}

// A new, empty folder under the system's temporary folder, named after `name` and unique to this
// process and call; removed with everything in it when the object goes.
class TempFolder {
public:
    explicit TempFolder(const std::string& name) {
        std::string pattern = (std::filesystem::temp_directory_path() / ("silkgrove-bench-" + name + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make the temporary folder " + pattern);
        dir = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return dir; }

private:
    std::filesystem::path dir;
};

}  // namespace bench
