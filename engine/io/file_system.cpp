/*
 * Carries out the file operations with direct POSIX calls. Operations that change the disk throw
 * when a call fails, while Exists, ReadFile and CanWriteIn answer false or nothing. Create hands
 * its descriptor to a file object, which owns it until Close or destruction. The durable functions
 * work only through the FileSystem interface, so the same order of steps runs on any
 * implementation: contents are synced before a rename, the folder after it.
 */
#include "engine/io/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <system_error>

#include "engine/core/log.h"

namespace sg {
namespace {

// Takes the error code from errno, so a caller that has to clean up first must save errno and put
// it back, as SyncDirectory does.
[[noreturn]] void ThrowErrno(const char* what, const std::filesystem::path& path) {
    throw std::system_error(errno, std::generic_category(), std::string(what) + " " + path.string());
}

class PosixWritableFile : public WritableFile {
public:
    PosixWritableFile(int fd, std::filesystem::path path) : fd(fd), path(std::move(path)) {}
    // Reached with an open descriptor only when Close was not called; a close error is ignored
    // here, as a destructor must not throw.
    ~PosixWritableFile() override {
        if (fd >= 0) ::close(fd);
    }
    void Write(std::span<const std::uint8_t> bytes) override {
        std::size_t done = 0;
        // One call may take fewer bytes than offered: if 4096 of 10000 are taken, the next call
        // starts at offset 4096 with 5904 left.
        while (done < bytes.size()) {
            ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0) {
                // A signal interrupted the call before it wrote anything, so the same range is
                // tried again.
                if (errno == EINTR) continue;
                ThrowErrno("cannot write", path);
            }
            done += static_cast<std::size_t>(n);
        }
    }
    void Sync() override {
        if (::fsync(fd) != 0) ThrowErrno("cannot sync", path);
    }
    void Close() override {
        int closing = fd;
        // Cleared before closing, so that the destructor does not close the number again when this
        // throws; it could belong to another file by then.
        fd = -1;
        if (::close(closing) != 0) ThrowErrno("cannot close", path);
    }

private:
    int fd;
    std::filesystem::path path;
};

}  // namespace

bool PosixFileSystem::Exists(const std::filesystem::path& path) {
    struct stat st {};
    // lstat looks at the name itself, so a link whose target is gone still exists.
    return ::lstat(path.c_str(), &st) == 0;
}

std::optional<std::vector<std::uint8_t>> PosixFileSystem::ReadFile(const std::filesystem::path& path,
                                                                   std::size_t maxBytes) {
    // Non-blocking, so that opening a pipe or a device does not wait; only regular files are read.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    // Checks the opened descriptor rather than the name, so the answer is about the very file that
    // is read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[8192];
    while (true) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        // Tested before the chunk is added. With maxBytes 10000, a first chunk of 8192 and a
        // second of 1808 pass; a second of 1809 makes the whole read nothing.
        if (n < 0 || bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    ::close(fd);
    return bytes;
}

std::unique_ptr<WritableFile> PosixFileSystem::Create(const std::filesystem::path& path) {
    // Always a fresh file: whatever has the name goes first, and the new one is created
    // exclusively and never through a link, so that a link left in its place cannot make the
    // write land outside the folder.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) ThrowErrno("cannot replace", path);
    // O_EXCL makes this fail if the name was taken again after the unlink.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) ThrowErrno("cannot create", path);
    return std::make_unique<PosixWritableFile>(fd, path);
}

void PosixFileSystem::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0)
        ThrowErrno("cannot rename", from.string() + " to " + to.string());
}

void PosixFileSystem::Remove(const std::filesystem::path& path) {
    // A file that is already gone counts as deleted.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) ThrowErrno("cannot delete", path);
}

void PosixFileSystem::SyncDirectory(const std::filesystem::path& folder) {
    // The parent path of a bare file name is empty, which means the current folder.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) ThrowErrno("cannot open folder", folder);
    int rc = ::fsync(fd);
    // Saved because close may overwrite errno.
    int err = errno;
    ::close(fd);
    // Some file systems cannot sync a folder; their entries are as durable as they get.
    if (rc != 0 && err != EINVAL && err != ENOTSUP) {
        errno = err;
        ThrowErrno("cannot sync folder", folder);
    }
}

void PosixFileSystem::CreateDirectories(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) throw std::system_error(ec, "cannot create folder " + folder.string());
}

bool PosixFileSystem::CanWriteIn(const std::filesystem::path& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) {
        // A folder not made yet is writable when its nearest existing parent is.
        std::filesystem::path parent = folder.parent_path();
        // Ends the recursion: a root folder is its own parent.
        if (parent.empty() || parent == folder) return false;
        return CanWriteIn(parent);
    }
    // Adding an entry to a folder needs search permission as well as write permission.
    return S_ISDIR(st.st_mode) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

std::string PosixFileSystem::ClearFolderAt(const std::filesystem::path& path) {
    struct stat st {};
    // A link to a folder is not a folder to lstat and stays; Create unlinks it.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
    if (::rmdir(path.c_str()) == 0) return "removed the empty folder " + path.string();
    // POSIX allows either code for a folder that is not empty.
    if (errno != ENOTEMPTY && errno != EEXIST) ThrowErrno("cannot remove the folder", path);
    // Not ours to delete: it is kept under another name.
    for (int n = 1; n <= 100; ++n) {
        std::filesystem::path aside = path;
        aside += n == 1 ? std::string(".blocked") : ".blocked-" + std::to_string(n);
        struct stat taken {};
        // A taken name is skipped, because rename would silently replace an empty folder there.
        if (::lstat(aside.c_str(), &taken) == 0) continue;
        if (::rename(path.c_str(), aside.c_str()) != 0) ThrowErrno("cannot move the folder aside", path);
        return "moved the folder " + path.string() + " aside to " + aside.filename().string();
    }
    // The last lstat succeeded, so errno has to be set by hand for ThrowErrno.
    errno = EEXIST;
    ThrowErrno("cannot move the folder aside (every .blocked name is taken)", path);
}

PosixFileSystem& PosixFileSystem::Instance() {
    static PosixFileSystem fs;
    return fs;
}

namespace durable {

void WriteFile(FileSystem& fs, const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    // A folder at the scratch name would block every save.
    if (std::string done = fs.ClearFolderAt(path); !done.empty())
        Log::Warning("A folder stood where " + path.filename().string() + " is written: " + done);
    auto file = fs.Create(path);
    file->Write(bytes);
    // Must come before the caller's rename; otherwise a crash could leave the final name on a file
    // whose contents never reached the disk.
    file->Sync();
    file->Close();
    fs.SyncDirectory(path.parent_path());
}

void Rename(FileSystem& fs, const std::filesystem::path& from, const std::filesystem::path& to) {
    fs.Rename(from, to);
    // Syncs the folder of `to` only, which covers both names when they share a folder, as in
    // ReplaceFile.
    fs.SyncDirectory(to.parent_path());
}

void Remove(FileSystem& fs, const std::filesystem::path& path) {
    fs.Remove(path);
    fs.SyncDirectory(path.parent_path());
}

void ReplaceFile(FileSystem& fs, const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::filesystem::path temp = path;
    // Appended to the whole name, so "a.bin" gives "a.bin.tmp" in the same folder. A failure
    // before the rename leaves the old file as it was.
    temp += ".tmp";
    WriteFile(fs, temp, bytes);
    Rename(fs, temp, path);
}

}  // namespace durable
}  // namespace sg
