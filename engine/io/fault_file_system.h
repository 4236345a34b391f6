#pragma once
// A file system that passes every call to another one and can fail one chosen step the way a
// crash would: the step throws InjectedCrash and nothing after it runs. A failing write writes
// the first half of its bytes first, as an interrupted write can. Used by tests of saving.
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/io/file_system.h"

namespace sg {

class InjectedCrash : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class FaultFileSystem : public FileSystem {
public:
    explicit FaultFileSystem(FileSystem& inner) : inner(inner) {}

    // The 0-based index of the step that fails, counted from now; -1 (the default) fails none.
    void FailAtStep(int step) {
        failAt = step;
        crashed = false;
        steps.clear();
    }
    // Steps performed (or attempted, the failing one last) since FailAtStep, as "write DataMain.bin".
    std::vector<std::string> steps;
    bool Crashed() const { return crashed; }

    bool Exists(const std::filesystem::path& path) override { return inner.Exists(path); }
    std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& path,
                                                      std::size_t maxBytes) override {
        return inner.ReadFile(path, maxBytes);
    }
    std::unique_ptr<WritableFile> Create(const std::filesystem::path& path) override;
    void Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
    void Remove(const std::filesystem::path& path) override;
    void SyncDirectory(const std::filesystem::path& folder) override;
    void CreateDirectories(const std::filesystem::path& folder) override;
    bool CanWriteIn(const std::filesystem::path& folder) override { return inner.CanWriteIn(folder); }
    std::string ClearFolderAt(const std::filesystem::path& path) override {
        return inner.ClearFolderAt(path);
    }

    // Records the step; throws when it is the one chosen to fail.
    void Step(const std::string& what);

private:
    FileSystem& inner;
    int failAt = -1;
    bool crashed = false;
};

}  // namespace sg
