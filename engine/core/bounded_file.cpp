/*
 * Reads a regular file whole under a byte limit and makes raw text fit for a one-line message.
 * ReadBoundedFile opens, checks kind and size, then reads in chunks; a failure fills `problem` and
 * leaves `text` unset. WriteTargetProblem asks about a path's kind without opening it, sharing the
 * nouns of NotRegular.
 */
#include "engine/core/bounded_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace sg {
namespace {

// What a file that is not a regular one is, as a noun.
const char* NotRegular(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return nullptr;
}

}  // namespace

BoundedRead ReadBoundedFile(const std::filesystem::path& path, const FileKind& kind) {
    BoundedRead r;
    // Non-blocking, so that opening a pipe without a writer does not wait.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        r.problem =
            errno == ENOENT ? "does not exist" : std::string("is unreadable (") + std::strerror(errno) + ")";
        return r;
    }
    // Asks the open descriptor, not the path, so kind and size belong to the very file that is
    // read, even if the path is replaced meanwhile.
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // The message is built before close, which may change errno.
        r.problem = std::string("is unreadable (") + std::strerror(errno) + ")";
        ::close(fd);
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        const char* what = NotRegular(st.st_mode);
        r.problem = std::string("is ") + (what ? what : "not a regular file") + ", not a " + kind.name;
        ::close(fd);
        return r;
    }
    const std::string tooLarge = "is too large: a " + std::string(kind.name) + " may hold at most " +
                                 std::to_string(kind.maxBytes) + " bytes";
    // Exactly maxBytes is accepted: 4194304 bytes pass as a project file, 4194305 do not. Checking
    // first also bounds the reserve below.
    if (static_cast<std::uintmax_t>(st.st_size) > kind.maxBytes) {
        r.problem = tooLarge;
        ::close(fd);
        return r;
    }
    std::string text;
    text.reserve(static_cast<std::size_t>(st.st_size));
    char chunk[16384];
    while (true) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        // A signal interrupted the read before any data came, so it is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            r.problem = std::string("is unreadable (") + std::strerror(errno) + ")";
            ::close(fd);
            return r;
        }
        if (n == 0) break;
        // The file may grow while it is read: the limit holds for what is read, too.
        if (text.size() + static_cast<std::size_t>(n) > kind.maxBytes) {
            r.problem = tooLarge;
            ::close(fd);
            return r;
        }
        text.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    r.text = std::move(text);
    return r;
}

std::string WriteTargetProblem(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    if (S_ISREG(st.st_mode)) return {};
    const char* what = NotRegular(st.st_mode);
    return std::string("is ") + (what ? what : "not a regular file") + ", not a file that can be written";
}

// The limit counts what `out` already held. An escape is never split, so `out` can pass it by
// three: at 79 of 80, a newline's \x0a makes 83.
std::size_t AppendPrintable(std::string& out, std::string_view text, std::size_t maxChars) {
    std::size_t i = 0;
    for (; i < text.size() && out.size() < maxChars; ++i) {
        // Where char is signed, bytes from 0x80 up would be negative and wrongly escaped as
        // control bytes.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return i;
}

std::string PrintableForMessage(const std::string& text, std::size_t maxChars) {
    std::string out;
    // Compares bytes consumed, not output length, since escapes lengthen the output.
    if (AppendPrintable(out, text, maxChars) < text.size()) out += "...";
    return out;
}

}  // namespace sg
