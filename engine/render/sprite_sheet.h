#pragma once
// The pictures under content/sprites: each sheet is a PNG with a layout file of the same name
// beside it (ui.png and ui.json), which lists the sheet's sprites in order:
//   {"image": "ui.png", "sprites": [{"name": "circle", "rect": [x, y, w, h], "border": [l, b, r, t]}]}
// rect is in pixels with y down from the image's top row; border is the pixels on each side that
// nine-sliced drawing keeps unscaled. A sprite's index is its place in the list (a rich label's
// "<sprite=N>"); an Image finds a sprite by its name, in any sheet (sheets in name order).
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine_error.h"
#include "engine/render/pixels.h"

namespace sg {

struct Sprite {
    std::string name;
    int sheet = -1;  // index into SpriteLibrary::Sheets()
    // Pixels in the sheet, y down.
    int x = 0, y = 0, width = 0, height = 0;
    // Pixels kept unscaled when sliced: left, bottom, right, top.
    float border[4] = {0, 0, 0, 0};
    // Texture coordinates 0..1, v down (u0, v0 the top-left corner).
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

struct SpriteSheet {
    std::string name;  // the layout file's name without ".json"
    PixelImage image;
    std::vector<Sprite> sprites;
};

// A layout file that is wrong: the file, the JSON pointer ("/" for the whole file) and what was
// expected, also together in what().
class SpriteSheetError : public EngineError {
public:
    SpriteSheetError(std::filesystem::path file, std::string pointer, std::string problem)
        : EngineError("sprites: " + file.string() + ": " + pointer + ": " + problem),
          file(std::move(file)),
          pointer(std::move(pointer)),
          problem(std::move(problem)) {}
    std::filesystem::path file;
    std::string pointer;
    std::string problem;
};

class SpriteLibrary {
public:
    // Reads every layout file in `folder` and its image. A broken layout is an EngineError naming
    // the file, the JSON pointer and what was expected; a missing folder gives an empty library.
    void LoadFolder(const std::filesystem::path& folder);
    // Reads one sheet from its layout file.
    void LoadSheet(const std::filesystem::path& layoutFile);

    const std::vector<SpriteSheet>& Sheets() const { return sheets; }
    // The first sprite of that name, or nullptr.
    const Sprite* Find(std::string_view name) const;
    // The sheet of that name, or nullptr.
    const SpriteSheet* FindSheet(std::string_view name) const;
    int SheetIndex(std::string_view name) const;

private:
    std::vector<SpriteSheet> sheets;
};

}  // namespace sg
