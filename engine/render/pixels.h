#pragma once
// An RGBA picture of 8 bits per channel, rows from the top down (as PNG files store them), and
// what the renderer does with one: write it as PNG, read a PNG back, compare two pictures.
#include <cstdint>
#include <string>
#include <vector>

namespace sg {

struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, the top row first

    bool empty() const { return width <= 0 || height <= 0; }
    const std::uint8_t* At(int x, int y) const { return &rgba[(std::size_t(y) * width + x) * 4]; }
    std::uint8_t* At(int x, int y) { return &rgba[(std::size_t(y) * width + x) * 4]; }
};

// Writes `image` as a PNG file; throws EngineError naming the file when it cannot be written.
void WritePng(const PixelImage& image, const std::string& path);
// Reads a PNG file as RGBA; throws EngineError naming the file when it cannot be read.
PixelImage ReadPng(const std::string& path);

// How far two pictures of the same size are apart.
struct ImageDifference {
    bool sameSize = false;
    // The largest difference of one channel at one pixel, 0..255.
    int maxChannelDifference = 0;
    // Pixels where some channel differs by more than the tolerance, and their share of all pixels.
    std::int64_t differingPixels = 0;
    double differingShare = 0;
};
// Compares channel by channel; a pixel differs when one of its channels is more than
// `tolerance` (0..255) away from the other picture's.
ImageDifference CompareImages(const PixelImage& a, const PixelImage& b, int tolerance);

}  // namespace sg
