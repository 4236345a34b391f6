/*
 * Counts disk-changing calls by sending each through Step before it is forwarded to the inner file
 * system. Files made by Create are wrapped, so their writes, syncs and closes share one numbering
 * with renames, deletes and folder calls. Lookups and reads are not counted.
 */
#include "engine/io/fault_file_system.h"

namespace sg {
namespace {

class FaultWritableFile : public WritableFile {
public:
    FaultWritableFile(FaultFileSystem& fs, std::unique_ptr<WritableFile> inner, std::string name)
        : fs(fs), inner(std::move(inner)), name(std::move(name)) {}
    void Write(std::span<const std::uint8_t> bytes) override {
        try {
            fs.Step("write " + name);
        } catch (const InjectedCrash&) {
            // Goes straight to the inner file, so it adds no step. The half is rounded down: 5
            // bytes leave 2, a single byte leaves none.
            inner->Write(bytes.first(bytes.size() / 2));
            throw;
        }
        inner->Write(bytes);
    }
    void Sync() override {
        fs.Step("sync " + name);
        inner->Sync();
    }
    void Close() override {
        fs.Step("close " + name);
        inner->Close();
    }

private:
    FaultFileSystem& fs;
    std::unique_ptr<WritableFile> inner;
    std::string name;
};

}  // namespace

void FaultFileSystem::Step(const std::string& what) {
    steps.push_back(what);
    // The step is already recorded, so its index is the size less one: with failAt 2 the third
    // step throws.
    if (failAt >= 0 && static_cast<int>(steps.size()) - 1 == failAt) {
        crashed = true;
        throw InjectedCrash("injected crash at step " + std::to_string(failAt) + ": " + what);
    }
}

std::unique_ptr<WritableFile> FaultFileSystem::Create(const std::filesystem::path& path) {
    Step("create " + path.filename().string());
    // The wrapper keeps a reference to this object, which must outlive the file.
    return std::make_unique<FaultWritableFile>(*this, inner.Create(path), path.filename().string());
}

void FaultFileSystem::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    Step("rename " + from.filename().string() + " " + to.filename().string());
    inner.Rename(from, to);
}

void FaultFileSystem::Remove(const std::filesystem::path& path) {
    Step("delete " + path.filename().string());
    inner.Remove(path);
}

void FaultFileSystem::SyncDirectory(const std::filesystem::path& folder) {
    Step("syncdir");
    inner.SyncDirectory(folder);
}

void FaultFileSystem::CreateDirectories(const std::filesystem::path& folder) {
    Step("mkdir");
    inner.CreateDirectories(folder);
}

}  // namespace sg
