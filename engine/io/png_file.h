#pragma once
// Writes an RGBA picture as a PNG file, fast: the rows are filtered by their difference to the
// row above and deflated by zlib at its fastest level as they go, in IDAT chunks of bounded
// size, so the file is never held whole in memory. Built where zlib is (SG_PNG_ZLIB is then
// defined for whoever links this library); the renderer's screenshots go through it.
#include <cstdint>
#include <string>

namespace sg {

// `rgba`: width * height * 4 bytes, the top row first. False when the file cannot be opened or
// a write to it fails (a full disk); the caller names the file in its message.
bool WritePngFile(const std::string& path, int width, int height, const std::uint8_t* rgba);

}  // namespace sg
