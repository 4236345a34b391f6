// Screenshots written as PNG files: what a decoder that follows the format reads back is the
// very picture (every channel, alpha included), in a file whose chunks all check out, and a file
// that cannot be written is reported, a full disk included.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/io/png_file.h"
#include "tests/support/temp_dir.h"

namespace sg::test {
namespace {

std::uint32_t BigEndian(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 | b[at + 3];
}

int Paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

struct Decoded {
    std::string problem;  // empty when the file is a well-formed 8-bit RGBA PNG
    int width = 0, height = 0;
    int idatChunks = 0;
    std::vector<std::uint8_t> rgba;
};

// A decoder of what the format says, for 8-bit RGBA without interlacing: checks the signature,
// every chunk's CRC, the header, that IEND comes last, inflates the IDAT data and undoes each
// row's filter (all five kinds).
Decoded Decode(const std::vector<std::uint8_t>& file) {
    Decoded d;
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (file.size() < 8 || std::memcmp(file.data(), kSignature, 8) != 0) return d.problem = "no signature", d;
    std::vector<std::uint8_t> compressed;
    std::size_t at = 8;
    bool ended = false;
    while (at < file.size()) {
        if (ended) return d.problem = "bytes after IEND", d;
        if (file.size() - at < 12) return d.problem = "a chunk cut short", d;
        const std::uint32_t length = BigEndian(file, at);
        if (file.size() - at - 12 < length) return d.problem = "a chunk longer than the file", d;
        const std::string type(reinterpret_cast<const char*>(&file[at + 4]), 4);
        const std::uint8_t* data = &file[at + 8];
        const uLong crc = crc32(crc32(0, &file[at + 4], 4), data, length);
        if (crc != BigEndian(file, at + 8 + length)) return d.problem = "bad CRC in " + type, d;
        if (at == 8 && type != "IHDR") return d.problem = "the first chunk is " + type, d;
        if (type == "IHDR") {
            if (length != 13) return d.problem = "IHDR of " + std::to_string(length) + " bytes", d;
            d.width = int(BigEndian(file, at + 8));
            d.height = int(BigEndian(file, at + 12));
            if (data[8] != 8 || data[9] != 6 || data[10] != 0 || data[11] != 0 || data[12] != 0)
                return d.problem = "not 8-bit RGBA without interlacing", d;
        } else if (type == "IDAT") {
            compressed.insert(compressed.end(), data, data + length);
            ++d.idatChunks;
        } else if (type == "IEND") {
            if (length != 0) return d.problem = "IEND with data", d;
            ended = true;
        }
        at += 12 + length;
    }
    if (!ended) return d.problem = "no IEND", d;
    const std::size_t stride = std::size_t(d.width) * 4;
    std::vector<std::uint8_t> raw((stride + 1) * d.height + 1);  // one byte more: too much data shows
    uLongf rawSize = raw.size();
    if (uncompress(raw.data(), &rawSize, compressed.data(), compressed.size()) != Z_OK)
        return d.problem = "the IDAT data does not inflate", d;
    if (rawSize != (stride + 1) * d.height) return d.problem = "IDAT holds " + std::to_string(rawSize) + " bytes", d;
    d.rgba.assign(stride * d.height, 0);
    for (int y = 0; y < d.height; ++y) {
        const std::uint8_t filter = raw[(stride + 1) * y];
        const std::uint8_t* in = &raw[(stride + 1) * y + 1];
        std::uint8_t* row = &d.rgba[stride * y];
        const std::uint8_t* up = y > 0 ? row - stride : nullptr;
        for (std::size_t i = 0; i < stride; ++i) {
            const int a = i >= 4 ? row[i - 4] : 0, b = up ? up[i] : 0, c = up && i >= 4 ? up[i - 4] : 0;
            int predicted = 0;
            switch (filter) {
                case 0: predicted = 0; break;
                case 1: predicted = a; break;
                case 2: predicted = b; break;
                case 3: predicted = (a + b) / 2; break;
                case 4: predicted = Paeth(a, b, c); break;
                default: return d.problem = "filter " + std::to_string(filter) + " in row " + std::to_string(y), d;
            }
            row[i] = std::uint8_t(in[i] + predicted);
        }
    }
    return d;
}

// A picture no filter predicts: noise in every channel (alpha too), over a gradient.
std::vector<std::uint8_t> Picture(int width, int height, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> rgba(std::size_t(width) * height * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = std::uint8_t((i / 4 % std::size_t(width)) * 3 + (random() & 31));
    return rgba;
}

TEST(PngFile, DecodesToTheSamePictureAtEverySize) {
    struct Case {
        int width, height;
    };
    // One pixel; one column (every row filtered against the one above); a frame whose data
    // spans several IDAT chunks.
    for (const Case c : {Case{1, 1}, Case{1, 300}, Case{613, 397}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        TempDir dir("png");
        const std::string path = (dir.Path() / "frame.png").string();
        const std::vector<std::uint8_t> picture = Picture(c.width, c.height, 5u + std::uint32_t(c.height));
        ASSERT_TRUE(WritePngFile(path, c.width, c.height, picture.data()));
        const Decoded d = Decode(ReadBytes(path));
        ASSERT_EQ(d.problem, "");
        EXPECT_EQ(d.width, c.width);
        EXPECT_EQ(d.height, c.height);
        EXPECT_TRUE(d.rgba == picture);
        if (picture.size() > 1000000) {
            EXPECT_GT(d.idatChunks, 1);
        }
    }
}

TEST(PngFile, AFileThatCannotBeWrittenIsReported) {
    TempDir dir("png");
    const std::vector<std::uint8_t> picture = Picture(64, 48, 1);
    EXPECT_FALSE(WritePngFile((dir.Path() / "none" / "frame.png").string(), 64, 48, picture.data()));
    EXPECT_FALSE(WritePngFile(dir.Path().string(), 64, 48, picture.data())) << "a folder";
    // Every write to /dev/full fails as on a full disk, at the latest when the file is closed.
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_FALSE(WritePngFile("/dev/full", 64, 48, picture.data())) << "a full disk";
    }
}

}  // namespace
}  // namespace sg::test
