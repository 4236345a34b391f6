// Feeds arbitrary bytes to the font check and, when the check passes them, to the glyph baker and
// the text layout. The check must pass every shipped font (the corpus) and whatever it passes
// must bake and lay out without a read outside the file; whatever it refuses must be refused
// with EngineError (anything else escaping is a crash).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/engine_error.h"
#include "engine/render/font.h"
#include "engine/render/font_file.h"
#include "tests/support/temp_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const sg::test::TempDir dir("fuzz-font");  // removed when the run ends
    static const std::string path = (dir.Path() / "font.ttf").string();
    if (!sg::FontDataProblem({data, size}, 48).empty()) return 0;
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    try {
        auto font = sg::Font::Load(path);
        std::vector<sg::TextQuad> quads;
        std::vector<sg::Vector2> lines;
        sg::LayoutText(*font, "AVAV To, \xd0\x96 Wy?", nullptr, 20, sg::Rect{0, 0, 200, 100},
                       sg::TextAlignment{}, quads, lines);
    } catch (const sg::EngineError&) {
    }
    return 0;
}
