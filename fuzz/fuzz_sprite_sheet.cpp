// Feeds arbitrary bytes to the sprite sheet reader: the input up to the first NUL is the layout
// file, the rest its image (image.png). Whatever is refused must be refused with EngineError; a
// sheet that loads must have every sprite inside its image.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/engine_error.h"
#include "engine/render/sprite_sheet.h"
#include "tests/support/temp_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const sg::test::TempDir temp("fuzz-sprites");  // removed when the run ends
    const std::filesystem::path& dir = temp.Path();
    const auto* end = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
    const std::size_t layout = end ? std::size_t(end - data) : size;
    std::ofstream(dir / "sheet.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(layout));
    const std::size_t image = end ? size - layout - 1 : 0;
    std::ofstream(dir / "image.png", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data + size - image), std::streamsize(image));
    try {
        sg::SpriteLibrary library;
        library.LoadSheet(dir / "sheet.json");
        for (const sg::SpriteSheet& sheet : library.Sheets())
            for (const sg::Sprite& s : sheet.sprites)
                if (s.x < 0 || s.y < 0 || s.x + s.width > sheet.image.width ||
                    s.y + s.height > sheet.image.height)
                    std::abort();
    } catch (const sg::EngineError&) {
    }
    return 0;
}
