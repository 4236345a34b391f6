#include "engine/io/png_file.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace sg {

namespace {

// A PNG file written while it is compressed: the signature, the header, the picture's rows in
// IDAT chunks of at most kChunkBytes, the end. The "up" filter (each byte less the one above;
// the first row as it is) costs a subtraction a byte and suits rendered frames, whose rows
// mostly repeat the row above. At zlib's fastest level a 1080 x 1920 frame takes 8-15 ms; the
// Paeth filter with a deeper search (stb's encoder) took about 60 ms for a file no smaller.
class PngStream {
public:
    static constexpr std::size_t kChunkBytes = 256 * 1024;
    static constexpr int kLevel = 1;

    explicit PngStream(const std::string& path) : file(std::fopen(path.c_str(), "wb"), &std::fclose) {}
    ~PngStream() {
        if (deflating) deflateEnd(&stream);
    }
    PngStream(const PngStream&) = delete;
    PngStream& operator=(const PngStream&) = delete;

    bool Write(int width, int height, const std::uint8_t* rgba) {
        if (!file || width <= 0 || height <= 0) return false;
        static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        Put(kSignature, sizeof kSignature);
        std::uint8_t header[13] = {};
        PutBigEndian(header, std::uint32_t(width));
        PutBigEndian(header + 4, std::uint32_t(height));
        header[8] = 8;  // bits per channel
        header[9] = 6;  // RGBA; compression, filter method and interlacing stay 0
        Chunk("IHDR", header, sizeof header);
        if (deflateInit(&stream, kLevel) != Z_OK) return false;
        deflating = true;
        out.resize(kChunkBytes);
        const std::size_t stride = std::size_t(width) * 4;
        std::vector<std::uint8_t> row(stride + 1);
        for (int y = 0; y < height && ok; ++y) {
            const std::uint8_t* pixels = rgba + std::size_t(y) * stride;
            if (y == 0) {
                row[0] = 0;  // none
                std::copy_n(pixels, stride, &row[1]);
            } else {
                row[0] = 2;  // up
                const std::uint8_t* above = pixels - stride;
                for (std::size_t i = 0; i < stride; ++i) row[i + 1] = std::uint8_t(pixels[i] - above[i]);
            }
            Deflate(row.data(), row.size(), y + 1 == height ? Z_FINISH : Z_NO_FLUSH);
        }
        Chunk("IEND", nullptr, 0);
        const bool closed = std::fclose(file.release()) == 0;
        return ok && closed;
    }

private:
    static void PutBigEndian(std::uint8_t* at, std::uint32_t v) {
        at[0] = std::uint8_t(v >> 24);
        at[1] = std::uint8_t(v >> 16);
        at[2] = std::uint8_t(v >> 8);
        at[3] = std::uint8_t(v);
    }
    void Put(const void* data, std::size_t size) {
        if (ok && size > 0 && std::fwrite(data, 1, size, file.get()) != size) ok = false;
    }
    // Length, type, data, and the CRC of type and data.
    void Chunk(const char (&type)[5], const std::uint8_t* data, std::size_t size) {
        std::uint8_t word[4];
        PutBigEndian(word, std::uint32_t(size));
        Put(word, 4);
        Put(type, 4);
        Put(data, size);
        uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
        if (size > 0) crc = crc32(crc, data, uInt(size));
        PutBigEndian(word, std::uint32_t(crc));
        Put(word, 4);
    }
    // Feeds one filtered row to the compressor; each full output buffer becomes an IDAT chunk,
    // and so does what is left at the end.
    void Deflate(std::uint8_t* data, std::size_t size, int flush) {
        stream.next_in = data;
        stream.avail_in = uInt(size);
        int result = Z_OK;
        do {
            stream.next_out = out.data() + filled;
            stream.avail_out = uInt(out.size() - filled);
            result = deflate(&stream, flush);
            if (result == Z_STREAM_ERROR) {
                ok = false;
                return;
            }
            filled = out.size() - stream.avail_out;
            if (filled == out.size() || (result == Z_STREAM_END && filled > 0)) {
                Chunk("IDAT", out.data(), filled);
                filled = 0;
            }
        } while (ok && (stream.avail_in > 0 || (flush == Z_FINISH && result != Z_STREAM_END)));
    }

    std::unique_ptr<std::FILE, decltype(&std::fclose)> file;
    z_stream stream{};
    bool deflating = false;
    bool ok = true;
    std::vector<std::uint8_t> out;
    std::size_t filled = 0;
};

}  // namespace

bool WritePngFile(const std::string& path, int width, int height, const std::uint8_t* rgba) {
    return PngStream(path).Write(width, height, rgba);
}

}  // namespace sg
