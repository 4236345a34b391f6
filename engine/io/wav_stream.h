#pragma once
// A 16-bit stereo PCM WAV file written as the sound is made (the game's --audio-out): the header
// first, the samples appended block by block, the sizes in the header set when it is closed. So a
// long run keeps no more than one block of the mix in memory. The file is created fresh; a folder,
// a pipe, a device or a socket at its name is refused, and the file is never opened to wait for a
// reader.
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace sg {

class WavStream {
public:
    // Creates `path` (replacing a regular file of that name). Throws std::runtime_error naming the
    // file and what is wrong.
    WavStream(std::filesystem::path path, int sampleRate);
    // Closes without setting the sizes when Close() was not called (an error path).
    ~WavStream();
    WavStream(const WavStream&) = delete;
    WavStream& operator=(const WavStream&) = delete;

    // Appends interleaved stereo samples (-1..1, beyond clipped). Nothing is allocated once the
    // scratch buffer has grown to the largest block.
    void Append(std::span<const float> stereo);
    // Sets the sizes in the header and closes the file. Throws on a failed write.
    void Close();

    std::uint64_t SampleCount() const { return samples; }
    const std::filesystem::path& path() const { return file; }

private:
    void WriteAll(const void* data, std::size_t size);

    std::filesystem::path file;
    int fd = -1;
    int sampleRate = 0;
    std::uint64_t samples = 0;
    std::vector<std::uint8_t> scratch;  // grows once, then reused
};

}  // namespace sg
