#pragma once
// The file operations that saving goes through. Every step that changes the disk (create, each
// write, flush, close, rename, delete, folder sync) is one call here, so a test can replace the
// real file system and make any single step fail as a crash would.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sg {

// A file opened for writing; closing it without Close() (for example during an exception) drops
// the handle without syncing.
class WritableFile {
public:
    virtual ~WritableFile() = default;
    virtual void Write(std::span<const std::uint8_t> bytes) = 0;
    // Flushes the file's contents to the storage device (fsync).
    virtual void Sync() = 0;
    virtual void Close() = 0;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    virtual bool Exists(const std::filesystem::path& path) = 0;
    // The whole file, or nothing when it does not exist or cannot be read. At most `maxBytes`
    // are read; a longer file reads as nothing.
    virtual std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& path,
                                                              std::size_t maxBytes) = 0;
    // Creates the file fresh, replacing one of the same name (a link of that name is replaced,
    // never written through).
    virtual std::unique_ptr<WritableFile> Create(const std::filesystem::path& path) = 0;
    // Replaces `to` if it exists.
    virtual void Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    virtual void Remove(const std::filesystem::path& path) = 0;
    // Makes the folder's entries (created, renamed, removed files) durable (fsync of the folder).
    virtual void SyncDirectory(const std::filesystem::path& folder) = 0;
    virtual void CreateDirectories(const std::filesystem::path& folder) = 0;
    // Whether files can be created in the folder (an existing folder that this process may write).
    // Answers true where it cannot tell.
    virtual bool CanWriteIn(const std::filesystem::path&) { return true; }
    // Takes a folder out of the way of a scratch file that is created and then renamed (the save's
    // DataMain_new.bin, a preference file's .tmp): an empty folder is removed, any other is renamed
    // to a free name beside it (NAME.blocked, NAME.blocked-2, ...). Returns what was done, as a
    // sentence for the log; empty when no folder stands there.
    virtual std::string ClearFolderAt(const std::filesystem::path&) { return {}; }
};

// The machine's file system through POSIX calls. Failures throw std::system_error naming the
// operation and the path.
class PosixFileSystem : public FileSystem {
public:
    bool Exists(const std::filesystem::path& path) override;
    std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& path,
                                                      std::size_t maxBytes) override;
    std::unique_ptr<WritableFile> Create(const std::filesystem::path& path) override;
    void Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
    void Remove(const std::filesystem::path& path) override;
    void SyncDirectory(const std::filesystem::path& folder) override;
    void CreateDirectories(const std::filesystem::path& folder) override;
    bool CanWriteIn(const std::filesystem::path& folder) override;
    std::string ClearFolderAt(const std::filesystem::path& path) override;

    // One shared instance for callers that need no other.
    static PosixFileSystem& Instance();
};

// Crash-safe steps built from the calls above. Each one leaves the folder synced, so the order of
// the steps is the order in which they reach the disk.
namespace durable {
// Creates `path` (replacing it), writes `bytes`, syncs and closes it, then syncs its folder. `path`
// is a scratch name that is renamed afterwards: a folder standing there is taken out of the way
// first (FileSystem::ClearFolderAt), with a warning in the log.
void WriteFile(FileSystem& fs, const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
void Rename(FileSystem& fs, const std::filesystem::path& from, const std::filesystem::path& to);
void Remove(FileSystem& fs, const std::filesystem::path& path);
// Writes `path` + ".tmp" durably and renames it over `path`: readers see the old or the new file.
void ReplaceFile(FileSystem& fs, const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
}  // namespace durable

}  // namespace sg
