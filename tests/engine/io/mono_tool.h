#pragma once
// Builds and runs the interop tool of tools/mono (the platform's own serializer, under Mono).
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "tests/support/command.h"

namespace sg::test {

class MonoTool {
public:
    // Compiles the tool into `outDir` unless an up-to-date build is there. Empty `Why()` on success.
    MonoTool(const std::filesystem::path& source, const std::filesystem::path& outDir) {
        auto mono = FindOnPath("mono");
        auto mcs = FindOnPath("mcs");
        if (!mono || !mcs) {
            why =
                "mono and mcs are not on PATH; install mono-runtime and mono-mcs to check save files against "
                "the "
                "platform's serializer";
            return;
        }
        monoPath = *mono;
        exePath = outDir / "Assembly-Foundation.exe";
        std::error_code ec;
        if (std::filesystem::exists(exePath, ec) &&
            std::filesystem::last_write_time(exePath, ec) >= std::filesystem::last_write_time(source, ec)) {
            return;
        }
        // Built in a folder of its own and moved in place, so parallel test processes never see half a file.
        auto work = outDir / ("build-" + std::to_string(::getpid()));
        std::filesystem::create_directories(work, ec);
        auto built = work / "Assembly-Foundation.exe";
        auto r = RunCommand(Quote(mcs->string()) + " -nologo -out:" + Quote(built.string()) + " " +
                            Quote(source.string()));
        if (r.exitCode != 0) {
            why = "mcs failed: " + r.out;
            return;
        }
        std::filesystem::rename(built, exePath, ec);
        if (ec) why = "cannot move the built tool into place: " + ec.message();
        std::filesystem::remove_all(work, ec);
    }

    const std::string& Why() const { return why; }
    CommandResult Run(const std::string& args) const {
        return RunCommand(Quote(monoPath.string()) + " " + Quote(exePath.string()) + " " + args);
    }

private:
    std::filesystem::path monoPath;
    std::filesystem::path exePath;
    std::string why;
};

}  // namespace sg::test
