#pragma once
// How the renderer reads the files under content/fonts and content/sprites: through the bounded
// reader (a regular file of at most its kind's size; a folder, a pipe or a device refused by
// name), and checked before a parser sees them. A font must be a plain TrueType font whose tables
// the glyph baker reads lie inside the file and hold nothing that sends it elsewhere (no glyph
// made of itself, no glyph thousands of pixels wide); a sprite image's size is read from its
// header and bounded before it is decoded, so a small file that would unpack into gigabytes is
// refused. A sprite sheet's image and a text's font are names of files in their folder, never
// paths.
#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/content_error.h"
#include "engine/core/bounded_file.h"
#include "engine/render/pixels.h"

namespace sg {

namespace file_kinds {
inline constexpr FileKind kFont{"font file", 16u << 20};
inline constexpr FileKind kSpriteLayout{"sprite sheet layout", 1u << 20};
inline constexpr FileKind kSpriteImage{"sprite image", 32u << 20};
}  // namespace file_kinds

// The largest sprite image decoded: pixels on a side, and pixels in all (64 MiB of RGBA).
inline constexpr int kMaxSpriteImageSide = 8192;
inline constexpr long long kMaxSpriteImagePixels = 16ll << 20;

// Zero bytes kept after a font's data. The glyph baker follows 16-bit offsets inside tables
// without knowing where the file ends; with every 32-bit offset checked, whatever such an offset
// reaches lies within the file or this tail.
inline constexpr std::size_t kFontTail = 4u << 20;

// Why `data` is no font the baker can read at `pixelHeight` (bake pixels per line), in one
// sentence without the path; empty when it is one.
std::string FontDataProblem(std::span<const unsigned char> data, float pixelHeight);

// Reads and checks a font file: its bytes followed by kFontTail zero bytes. Throws EngineError
// ("Font: PATH is a pipe, not a font file") when it is no readable font.
std::vector<unsigned char> ReadFontFile(const std::filesystem::path& path, float pixelHeight);

// Decodes PNG bytes (what ReadSpriteImage read) as RGBA after checking the size in the header.
// Throws EngineError with a sentence without the path.
PixelImage DecodeSpriteImage(std::span<const unsigned char> bytes);
// Reads a sprite image through the bounded reader and decodes it. Throws EngineError naming why
// (without the path: the caller names the layout file and its pointer).
PixelImage ReadSpriteImage(const std::filesystem::path& path);

// Checks what the renderer reads of the content folder `dir`, for the content validator: every
// font of fonts/ loads, and every sprite sheet of sprites/ reads (its layout parses, its image
// decodes, every rectangle lies inside it). One problem per file, named relative to `dir`.
void CheckContentAssets(const std::filesystem::path& dir, ContentProblems& problems);

// Why `name` cannot name a file in a content folder (empty, a path, "." or "..", control bytes);
// empty when it can.
std::string PlainFileNameProblem(std::string_view name);

}  // namespace sg
