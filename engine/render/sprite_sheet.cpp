/*
 * Loads sprite sheets, each a JSON layout with an image beside it, and finds sprites and sheets by
 * name. LoadFolder passes the layouts to LoadSheet, which checks a sheet completely before
 * appending it, so a bad one leaves the library as it was before that sheet. Layout errors are
 * thrown as SpriteSheetError with the file and the place in the JSON. The lookups return pointers
 * into the library's own list, or null.
 */
#include "engine/render/sprite_sheet.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/render/font_file.h"

namespace sg {

namespace {
// Does not return, so the code after a failed check may rely on the value being good. An empty
// pointer stands for the whole document and is reported as "/".
[[noreturn]] void Bad(const std::filesystem::path& file, const std::string& pointer,
                      const std::string& what) {
    throw SpriteSheetError(file, pointer.empty() ? "/" : pointer, what);
}

// The last part of the pointer is also the key looked up in `j`: "/sprites/3/rect" reads "rect". A
// missing optional array gives zeros; one that is present must have exactly `count` numbers.
std::vector<float> Numbers(const std::filesystem::path& file, const nlohmann::json& j,
                           const std::string& pointer, std::size_t count, bool required) {
    if (!j.contains(pointer.substr(pointer.rfind('/') + 1))) {
        if (required) Bad(file, pointer, "missing; expected " + std::to_string(count) + " numbers");
        return std::vector<float>(count, 0.0f);
    }
    const auto& v = j.at(pointer.substr(pointer.rfind('/') + 1));
    if (!v.is_array() || v.size() != count)
        Bad(file, pointer, "expected an array of " + std::to_string(count) + " numbers");
    std::vector<float> out;
    for (std::size_t i = 0; i < count; ++i) {
        // Bounded, so that turning it into whole pixels cannot overflow.
        if (!v[i].is_number() || !(v[i].get<double>() >= 0 && v[i].get<double>() <= kMaxSpriteImageSide))
            Bad(file, pointer + "/" + std::to_string(i),
                "expected a number from 0 to " + std::to_string(kMaxSpriteImageSide));
        out.push_back(v[i].get<float>());
    }
    return out;
}
}  // namespace

void SpriteLibrary::LoadFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::vector<std::filesystem::path> layouts;
    // With the error code, a folder that cannot be opened gives no layouts instead of an
    // exception.
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") layouts.push_back(e.path());
    // Directory order is unspecified. Sorting fixes the sheet indices, and which sprite wins when
    // two sheets use the same name.
    std::sort(layouts.begin(), layouts.end());
    for (const auto& file : layouts) LoadSheet(file);
}

void SpriteLibrary::LoadSheet(const std::filesystem::path& file) {
    const BoundedRead read = ReadBoundedFile(file, file_kinds::kSpriteLayout);
    if (!read.text) Bad(file, "", read.problem);
    // Parses without exceptions; broken JSON comes back as a discarded value.
    nlohmann::json doc = nlohmann::json::parse(*read.text, nullptr, false);
    if (doc.is_discarded()) Bad(file, "", "not valid JSON");
    if (!doc.is_object()) Bad(file, "", "expected an object with \"image\" and \"sprites\"");
    if (!doc.contains("image") || !doc["image"].is_string())
        Bad(file, "/image", "expected the image's file name");
    if (!doc.contains("sprites") || !doc["sprites"].is_array())
        Bad(file, "/sprites", "expected an array of sprites");

    SpriteSheet sheet;
    // The layout's file name without its extension: icons.json is found by FindSheet as "icons".
    sheet.name = file.stem().string();
    // The image is a file beside the layout, never a path elsewhere.
    const std::string imageName = doc["image"].get<std::string>();
    if (std::string p = PlainFileNameProblem(imageName); !p.empty())
        Bad(file, "/image", "\"" + PrintableForMessage(imageName) + "\" " + p);
    const std::filesystem::path imagePath = file.parent_path() / imageName;
    try {
        sheet.image = ReadSpriteImage(imagePath);
    } catch (const EngineError& e) {
        Bad(file, "/image", PrintableForMessage(imageName) + " could not be read: " + e.what());
    }
    // The place the sheet will take when it is appended at the end. GlRenderer picks the sheet's
    // texture by this number.
    const int sheetIndex = int(sheets.size());
    const auto& list = doc["sprites"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = "/sprites/" + std::to_string(i);
        const auto& s = list[i];
        if (!s.is_object()) Bad(file, at, "expected an object with \"name\" and \"rect\"");
        if (!s.contains("name") || !s["name"].is_string() || s["name"].get<std::string>().empty())
            Bad(file, at + "/name", "expected a name");
        Sprite sprite;
        sprite.name = s["name"].get<std::string>();
        sprite.sheet = sheetIndex;
        const auto rect = Numbers(file, s, at + "/rect", 4, true);
        // Fractions are cut off before the check below, so a width of 0.5 becomes 0 and is
        // refused.
        sprite.x = int(rect[0]);
        sprite.y = int(rect[1]);
        sprite.width = int(rect[2]);
        sprite.height = int(rect[3]);
        if (sprite.width <= 0 || sprite.height <= 0 || sprite.x + sprite.width > sheet.image.width ||
            sprite.y + sprite.height > sheet.image.height)
            Bad(file, at + "/rect",
                "expected a rectangle of some size inside the " + std::to_string(sheet.image.width) + "x" +
                    std::to_string(sheet.image.height) + " image");
        // Left, bottom, right, top in pixels, as CollectImage reads them; without the entry the
        // sprite has no borders.
        const auto border = Numbers(file, s, at + "/border", 4, false);
        std::copy(border.begin(), border.end(), sprite.border);
        // Borders that exactly fill the sprite pass; they leave no middle part.
        if (sprite.border[0] + sprite.border[2] > sprite.width ||
            sprite.border[1] + sprite.border[3] > sprite.height)
            Bad(file, at + "/border", "the borders are wider than the sprite");
        // Pixels to shares of the image, with v0 at the sprite's top row. In an image 256 wide, x
        // 64 and width 32 give u0 0.25 and u1 0.375.
        sprite.u0 = float(sprite.x) / sheet.image.width;
        sprite.v0 = float(sprite.y) / sheet.image.height;
        sprite.u1 = float(sprite.x + sprite.width) / sheet.image.width;
        sprite.v1 = float(sprite.y + sprite.height) / sheet.image.height;
        sheet.sprites.push_back(std::move(sprite));
    }
    sheets.push_back(std::move(sheet));
}

// Searches the sheets in load order, so of two sprites with one name the first loaded is found. It
// goes through the whole list, which is why SpriteOf keeps its answers.
const Sprite* SpriteLibrary::Find(std::string_view name) const {
    for (const auto& sheet : sheets)
        for (const auto& s : sheet.sprites)
            if (s.name == name) return &s;
    return nullptr;
}

const SpriteSheet* SpriteLibrary::FindSheet(std::string_view name) const {
    const int i = SheetIndex(name);
    return i < 0 ? nullptr : &sheets[std::size_t(i)];
}

// Returns -1 for an unknown name, which FindSheet turns into null.
int SpriteLibrary::SheetIndex(std::string_view name) const {
    for (std::size_t i = 0; i < sheets.size(); ++i)
        if (sheets[i].name == name) return int(i);
    return -1;
}

}  // namespace sg
