// What the first offscreen frame pays for outside the renderer: one 1080 x 1920 frame written as
// a PNG file, by the PNG writer of the screenshots and, for comparison, by stb's encoder as the
// screenshots were written before (one filter, its lowest level); the default font read with
// its atlas from the bake file. Each writes into a temporary folder of its own.
#include <benchmark/benchmark.h>

#if __has_include(<stb_image_write.h>)
#include <stb_image_write.h>
#else
#include <stb/stb_image_write.h>
#endif

#include <filesystem>
#include <random>
#include <string>

#include "app/common/content_dir.h"
#include "bench/bench_support.h"
#include "engine/render/font.h"
#include "engine/render/pixels.h"

namespace {

// A frame as the game draws them: a sky's vertical gradient, flat-shaded shapes with edges
// at every angle, and a band of fine detail (leaves, text) that no filter predicts. Seeded.
sg::PixelImage Frame() {
    sg::PixelImage image;
    image.width = 1080;
    image.height = 1920;
    image.rgba.resize(std::size_t(image.width) * image.height * 4);
    std::mt19937 random(7);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            std::uint8_t* p = image.At(x, y);
            p[0] = std::uint8_t(60 - y / 64);
            p[1] = std::uint8_t(90 - y / 48);
            p[2] = std::uint8_t(140 - y / 40);
            p[3] = 255;
            const int dx = x - 540, dy = y - 1100;
            if (dx * dx + dy * dy < 300 * 300) {  // a trunk's round top
                p[0] = std::uint8_t(110 + (dx + dy) / 20);
                p[1] = std::uint8_t(70 + dx / 30);
                p[2] = 40;
            }
            if (y > 1500 && y < 1580 && (x + y) % 7 < 3) {  // detail
                const std::uint32_t r = random();
                p[0] = std::uint8_t(40 + (r & 15));
                p[1] = std::uint8_t(120 + ((r >> 8) & 15));
                p[2] = std::uint8_t(30 + ((r >> 16) & 15));
            }
        }
    return image;
}

void BM_WritePngFrame(benchmark::State& state) {
    const sg::PixelImage frame = Frame();
    bench::TempFolder folder("bench-png");
    const std::string path = (folder.Path() / "frame.png").string();
    for (auto _ : state) sg::WritePng(frame, path);
    state.counters["bytes"] = double(std::filesystem::file_size(path));
}
BENCHMARK(BM_WritePngFrame)->Unit(benchmark::kMillisecond);

void BM_WritePngFrameStb(benchmark::State& state) {
    const sg::PixelImage frame = Frame();
    bench::TempFolder folder("bench-png");
    const std::string path = (folder.Path() / "frame.png").string();
    stbi_write_force_png_filter = 4;  // Paeth
    stbi_write_png_compression_level = 5;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            stbi_write_png(path.c_str(), frame.width, frame.height, 4, frame.rgba.data(), frame.width * 4));
    state.counters["bytes"] = double(std::filesystem::file_size(path));
}
BENCHMARK(BM_WritePngFrameStb)->Unit(benchmark::kMillisecond);

void BM_LoadDefaultFont(benchmark::State& state) {
    const std::string path = (silkgrove::FindContentDir() / "fonts" / "DejaVuSans-Bold.ttf").string();
    for (auto _ : state) benchmark::DoNotOptimize(sg::Font::Load(path));
}
BENCHMARK(BM_LoadDefaultFont)->Unit(benchmark::kMillisecond);

}  // namespace
