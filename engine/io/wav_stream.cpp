/*
 * Turns blocks of interleaved float samples into little-endian 16-bit PCM behind a RIFF header
 * whose sizes are only known at the end. The constructor writes that header with a data size of
 * zero, Append converts and writes each block while adding to a running sample count, and Close
 * converts the count to bytes and overwrites the header in place. The descriptor doubles as the
 * open flag: once it is -1, Append and Close return without doing anything.
 */
#include "engine/io/wav_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "engine/core/bounded_file.h"

namespace sg {
namespace {

constexpr std::size_t kHeaderBytes = 44;

// Stores the low byte first whatever the host's byte order, as RIFF requires: 0x1234 becomes 34
// 12.
void Put16(std::uint8_t* at, std::uint16_t v) {
    at[0] = std::uint8_t(v);
    at[1] = std::uint8_t(v >> 8);
}
void Put32(std::uint8_t* at, std::uint32_t v) {
    Put16(at, std::uint16_t(v));
    Put16(at + 2, std::uint16_t(v >> 16));
}

// The RIFF header of `dataBytes` bytes of 16-bit stereo at `rate`.
void Header(std::uint8_t* h, int rate, std::uint32_t dataBytes) {
    std::memcpy(h, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes, so the rest of the 44-byte header counts 36.
    Put32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put32(h + 16, 16);
    Put16(h + 20, 1);  // PCM
    Put16(h + 22, 2);  // stereo
    Put32(h + 24, std::uint32_t(rate));
    // Bytes per second: two channels of two bytes each, so a rate of 48000 gives 192000.
    Put32(h + 28, std::uint32_t(rate) * 4);
    Put16(h + 32, 4);
    Put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    Put32(h + 40, dataBytes);
}

}  // namespace

WavStream::WavStream(std::filesystem::path path, int rate) : file(std::move(path)) {
    if (std::string problem = WriteTargetProblem(file); !problem.empty())
        throw std::runtime_error(PrintableForMessage(file.string()) + " " + problem);
    // O_NONBLOCK makes opening a pipe that has no reader fail at once instead of waiting for one.
    fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot create " + PrintableForMessage(file.string()) + ": " +
                                 std::strerror(errno));
    struct stat st {};
    // Asks about the descriptor that was really opened, in case the name has come to mean
    // something else since the check above.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        fd = -1;
        throw std::runtime_error(PrintableForMessage(file.string()) + " is not a file that can be written");
    }
    std::uint8_t header[kHeaderBytes];
    Header(header, rate, 0);
    sampleRate = rate;
    WriteAll(header, sizeof header);
}

WavStream::~WavStream() {
    if (fd >= 0) ::close(fd);
}

void WavStream::WriteAll(const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        // A signal that arrives before any byte is written is no failure, so the same write is
        // tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            throw std::runtime_error("cannot write " + PrintableForMessage(file.string()) + ": " +
                                     std::strerror(errno));
        // write may take only part of the block; the loop goes on with the rest.
        p += n;
        size -= std::size_t(n);
    }
}

void WavStream::Append(std::span<const float> stereo) {
    if (fd < 0 || stereo.empty()) return;
    scratch.resize(stereo.size() * 2);
    for (std::size_t i = 0; i < stereo.size(); ++i) {
        const float s = stereo[i];
        const float c = s < -1 ? -1 : (s > 1 ? 1 : s);
        // The cast drops the fraction: 0.5 scales to 16383.5 and is stored as 16383. Full scale is
        // 32767 either way, so -1 gives -32767 and -32768 is not produced.
        Put16(&scratch[i * 2], static_cast<std::uint16_t>(static_cast<std::int16_t>(c * 32767.0f)));
    }
    WriteAll(scratch.data(), scratch.size());
    // Counts single channel values, not stereo pairs, and only after the whole block was written.
    samples += stereo.size();
}

void WavStream::Close() {
    if (fd < 0) return;
    // A WAV file counts its bytes in 32 bits: a longer mix keeps its samples, and the header says
    // as much as it can.
    const std::uint64_t bytes = samples * 2;
    // The cap is 4294967259, so the 36 that Header adds brings the RIFF size to at most 4294967295
    // without wrapping to a small number.
    const auto dataBytes = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(bytes, std::numeric_limits<std::uint32_t>::max() - 36));
    std::uint8_t header[kHeaderBytes];
    Header(header, sampleRate, dataBytes);
    const int f = fd;
    // Writes at offset 0 without moving the file position; a short write counts as a failure too.
    if (::pwrite(f, header, sizeof header, 0) != static_cast<ssize_t>(sizeof header)) {
        fd = -1;
        ::close(f);
        throw std::runtime_error("cannot write " + PrintableForMessage(file.string()) + ": " +
                                 std::strerror(errno));
    }
    // Cleared before closing, so that neither the destructor nor a second Close closes the same
    // number again, even if close reports an error.
    fd = -1;
    if (::close(f) != 0)
        throw std::runtime_error("cannot close " + PrintableForMessage(file.string()) + ": " +
                                 std::strerror(errno));
}

}  // namespace sg
