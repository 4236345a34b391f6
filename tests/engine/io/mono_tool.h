#pragma once
// Builds and runs the interop tool of tools/mono (the platform's own serializer, under Mono).
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>

namespace sg::test {

inline std::optional<std::filesystem::path> FindOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path) return std::nullopt;
    std::stringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        auto candidate = std::filesystem::path(dir.empty() ? "." : dir) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

inline std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

struct CommandResult {
    int exitCode = -1;
    std::string out;
};

// Runs a shell command; stderr goes to stdout.
inline CommandResult RunCommand(const std::string& command) {
    CommandResult r;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) r.out.append(buf, n);
    int status = ::pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class MonoTool {
public:
    // Compiles the tool into `outDir` unless an up-to-date build is there. Empty `Why()` on success.
    MonoTool(const std::filesystem::path& source, const std::filesystem::path& outDir) {
        auto mono = FindOnPath("mono");
        auto mcs = FindOnPath("mcs");
        if (!mono || !mcs) {
            why_ =
                "mono and mcs are not on PATH; install mono-runtime and mono-mcs to check save files against "
                "the "
                "platform's serializer";
            return;
        }
        mono_ = *mono;
        exe_ = outDir / "Assembly-Foundation.exe";
        std::error_code ec;
        if (std::filesystem::exists(exe_, ec) &&
            std::filesystem::last_write_time(exe_, ec) >= std::filesystem::last_write_time(source, ec)) {
            return;
        }
        // Built in a folder of its own and moved in place, so parallel test processes never see half a file.
        auto work = outDir / ("build-" + std::to_string(::getpid()));
        std::filesystem::create_directories(work, ec);
        auto built = work / "Assembly-Foundation.exe";
        auto r = RunCommand(Quote(mcs->string()) + " -nologo -out:" + Quote(built.string()) + " " +
                            Quote(source.string()));
        if (r.exitCode != 0) {
            why_ = "mcs failed: " + r.out;
            return;
        }
        std::filesystem::rename(built, exe_, ec);
        if (ec) why_ = "cannot move the built tool into place: " + ec.message();
        std::filesystem::remove_all(work, ec);
    }

    const std::string& Why() const { return why_; }
    CommandResult Run(const std::string& args) const {
        return RunCommand(Quote(mono_.string()) + " " + Quote(exe_.string()) + " " + args);
    }

private:
    std::filesystem::path mono_;
    std::filesystem::path exe_;
    std::string why_;
};

}  // namespace sg::test
