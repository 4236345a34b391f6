#include "engine/render/pixels.h"

#if __has_include(<stb_image.h>)
#include <stb_image.h>
#else
#include <stb/stb_image.h>
#endif
#if __has_include(<stb_image_write.h>)
#include <stb_image_write.h>
#else
#include <stb/stb_image_write.h>
#endif

#include <cstdlib>

#include "engine/core/bounded_file.h"
#include "engine/core/engine.h"
#if SG_PNG_ZLIB
#include "engine/io/png_file.h"
#endif

namespace sg {

#if !SG_PNG_ZLIB
namespace {
constexpr int kPngFilter = 4;  // Paeth
constexpr int kPngLevel = 5;   // stb's floor: lower levels are taken as 5
}  // namespace
#endif

void WritePng(const PixelImage& image, const std::string& path) {
    if (image.empty()) throw EngineError("WritePng: " + path + ": the picture is empty");
    // Opened for writing, a pipe would hold the game until something reads it.
    if (std::string problem = WriteTargetProblem(path); !problem.empty())
        throw EngineError("WritePng: " + PrintableForMessage(path) + " " + problem);
#if SG_PNG_ZLIB
    if (!WritePngFile(path, image.width, image.height, image.rgba.data()))
        throw EngineError("WritePng: " + path + " could not be written");
#else
    // One filter for every row and stb's shortest match search: trying all five filters per row
    // and searching deeper cost most of a screenshot's time, for a file a few per cent smaller.
    stbi_write_force_png_filter = kPngFilter;
    stbi_write_png_compression_level = kPngLevel;
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4))
        throw EngineError("WritePng: " + path + " could not be written");
#endif
}

PixelImage ReadPng(const std::string& path) {
    int w = 0, h = 0, n = 0;
    // The final 4 makes stb expand any channel layout to RGBA; `n` receives the file's own channel
    // count and is not used.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        const char* why = stbi_failure_reason();
        throw EngineError("ReadPng: " + path + " could not be read: " + (why ? why : "unknown reason"));
    }
    PixelImage image;
    image.width = w;
    image.height = h;
    image.rgba.assign(data, data + std::size_t(w) * h * 4);
    stbi_image_free(data);
    return image;
}

ImageDifference CompareImages(const PixelImage& a, const PixelImage& b, int tolerance) {
    ImageDifference d;
    d.sameSize = a.width == b.width && a.height == b.height && a.rgba.size() == b.rgba.size();
    if (!d.sameSize) {
        // Pictures of different shape get the worst values, but differingPixels stays 0.
        d.maxChannelDifference = 255;
        d.differingShare = 1;
        return d;
    }
    const std::size_t pixels = std::size_t(a.width) * a.height;
    for (std::size_t p = 0; p < pixels; ++p) {
        int worst = 0;
        for (int c = 0; c < 4; ++c)
            worst = std::max(worst, std::abs(int(a.rgba[p * 4 + c]) - int(b.rgba[p * 4 + c])));
        d.maxChannelDifference = std::max(d.maxChannelDifference, worst);
        // With a tolerance of 2, channel differences of 0, 2, 1, 0 do not count and 0, 3, 1, 0 do.
        // The maximum above ignores the tolerance.
        if (worst > tolerance) ++d.differingPixels;
    }
    d.differingShare = pixels ? double(d.differingPixels) / double(pixels) : 0;
    return d;
}

}  // namespace sg
