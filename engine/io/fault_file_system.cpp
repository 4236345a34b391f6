/*
 * Wraps another file system and numbers each changing operation, so that one of them can be made
 * to fail. Operations report to Step before they reach the inner file system, which means a
 * failing one has no effect there, except for a write. The files handed out by Create report to
 * the same counter, so file and folder steps form one sequence.
 */
#include "engine/io/fault_file_system.h"

namespace sg {
namespace {

class FaultWritableFile : public WritableFile {
public:
    // Destroying the wrapper without Close just destroys the inner file and records no step.
    FaultWritableFile(FaultFileSystem& fs, std::unique_ptr<WritableFile> inner, std::string name)
        : fs_(fs), inner_(std::move(inner)), name_(std::move(name)) {}
    void Write(std::span<const std::uint8_t> bytes) override {
        try {
            fs_.Step("write " + name_);
        } catch (const InjectedCrash&) {
            // Half is rounded down: of 5 bytes, 2 are written before the crash goes on to the
            // caller.
            inner_->Write(bytes.first(bytes.size() / 2));
            throw;
        }
        inner_->Write(bytes);
    }
    void Sync() override {
        fs_.Step("sync " + name_);
        inner_->Sync();
    }
    void Close() override {
        fs_.Step("close " + name_);
        inner_->Close();
    }

private:
    FaultFileSystem& fs_;
    std::unique_ptr<WritableFile> inner_;
    std::string name_;
};

}  // namespace

void FaultFileSystem::Step(const std::string& what) {
    steps.push_back(what);
    // The step is already in the list, so its index is size - 1: FailAtStep(2) fails when the
    // third step is recorded.
    if (failAt_ >= 0 && static_cast<int>(steps.size()) - 1 == failAt_) {
        crashed_ = true;
        throw InjectedCrash("injected crash at step " + std::to_string(failAt_) + ": " + what);
    }
}

std::unique_ptr<WritableFile> FaultFileSystem::Create(const std::filesystem::path& path) {
    Step("create " + path.filename().string());
    return std::make_unique<FaultWritableFile>(*this, inner_.Create(path), path.filename().string());
}

void FaultFileSystem::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    Step("rename " + from.filename().string() + " " + to.filename().string());
    inner_.Rename(from, to);
}

void FaultFileSystem::Remove(const std::filesystem::path& path) {
    Step("delete " + path.filename().string());
    inner_.Remove(path);
}

void FaultFileSystem::SyncDirectory(const std::filesystem::path& folder) {
    Step("syncdir");
    inner_.SyncDirectory(folder);
}

void FaultFileSystem::CreateDirectories(const std::filesystem::path& folder) {
    Step("mkdir");
    inner_.CreateDirectories(folder);
}

}  // namespace sg
