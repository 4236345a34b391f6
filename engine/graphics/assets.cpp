/*
 * Maps names to meshes and materials and back through two process-wide tables, one for each kind.
 * A lookup by name settles the built-in forms as well: "primitive:" names go to the primitives,
 * and a colour name not yet in the table is parsed, made into a material and registered. NameOf
 * goes the other way and makes up a name for an asset that has none, so that a later Find can
 * reach it. Registered assets are kept alive by their table, while made-up names hold theirs
 * weakly.
 */
#include "engine/graphics/assets.h"

#include <charconv>
#include <cstdio>
#include <map>

#include "engine/core/engine.h"
#include "engine/graphics/primitives.h"

namespace sg {

namespace {

template <class T>
struct Table {
    struct Entry {
        std::shared_ptr<T> strong;  // registered assets
        std::weak_ptr<T> weak;      // generated names of assets given in code
    };
    std::map<std::string, Entry, std::less<>> entries;
    // Only counts up, so a made-up name whose asset has died finds nothing instead of a newer
    // asset.
    unsigned nextId = 1;

    std::shared_ptr<T> Find(std::string_view name) {
        auto it = entries.find(name);
        if (it == entries.end()) return nullptr;
        if (it->second.strong) return it->second.strong;
        return it->second.weak.lock();
    }
    std::string NameOf(const std::shared_ptr<T>& asset, const char* prefix) {
        if (!asset) return {};
        // Dead weak entries are dropped on the way to the match. The step forward sits in the body
        // because erase already returns the next entry.
        for (auto it = entries.begin(); it != entries.end();) {
            if (!it->second.strong && it->second.weak.expired()) {
                it = entries.erase(it);
                continue;
            }
            // The map is sorted, so an asset held under several names answers with the one that
            // sorts first.
            if (it->second.strong == asset || (!it->second.strong && it->second.weak.lock() == asset))
                return it->first;
            ++it;
        }
        std::string name = std::string(prefix) + "#" + std::to_string(nextId++);
        entries[name].weak = asset;
        return name;
    }
};

Table<Mesh>& Meshes() {
    static Table<Mesh> t;
    return t;
}
Table<Material>& Materials() {
    static Table<Material> t;
    return t;
}

// Two hex digits become 0..1: "80" is 128 / 255, about 0.502. The digits must use up all of `s`;
// on failure `out` keeps its value.
bool ParseHex(std::string_view s, float& out) {
    unsigned v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v, 16);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
    out = static_cast<float>(v) / 255.0f;
    return true;
}

}  // namespace

// Clearing the weak side matters when `mesh` is null: Find would otherwise fall through to an
// asset that had this name before.
void AssetLibrary::RegisterMesh(std::string name, std::shared_ptr<Mesh> mesh) {
    auto& e = Meshes().entries[std::move(name)];
    e.strong = std::move(mesh);
    e.weak.reset();
}

void AssetLibrary::RegisterMaterial(std::string name, std::shared_ptr<Material> material) {
    auto& e = Materials().entries[std::move(name)];
    e.strong = std::move(material);
    e.weak.reset();
}

std::shared_ptr<Mesh> AssetLibrary::FindMesh(std::string_view name) {
    if (name.empty()) return nullptr;
    constexpr std::string_view prefix = "primitive:";
    // Primitive names never reach the table, so a mesh registered under such a name is not found
    // by it.
    if (name.substr(0, prefix.size()) == prefix) return Primitives::ByName(name.substr(prefix.size()));
    return Meshes().Find(name);
}

std::shared_ptr<Material> AssetLibrary::FindMaterial(std::string_view name) {
    if (name.empty()) return nullptr;
    // The table comes first, so a material registered under a colour's name wins over parsing that
    // name.
    if (auto m = Materials().Find(name)) return m;
    Color c;
    std::string shader;
    if (!ParseColor(name, c, &shader)) return nullptr;
    auto m = std::make_shared<Material>(c, std::string(name));
    if (!shader.empty()) m->SetShader(shader);
    // The key is the exact spelling: "color:#FF0000" and "color:1,0,0" give two separate
    // materials.
    RegisterMaterial(std::string(name), m);
    return m;
}

std::shared_ptr<Mesh> AssetLibrary::RequireMesh(std::string_view name) {
    auto m = FindMesh(name);
    if (!m && !name.empty()) throw EngineError("no mesh named '" + std::string(name) + "'");
    return m;
}

std::shared_ptr<Material> AssetLibrary::RequireMaterial(std::string_view name) {
    auto m = FindMaterial(name);
    if (!m && !name.empty()) throw EngineError("no material named '" + std::string(name) + "'");
    return m;
}

std::string AssetLibrary::NameOf(const std::shared_ptr<Mesh>& mesh) {
    // The name alone proves nothing, since another mesh may carry it; it counts only if looking it
    // up gives this very mesh.
    if (mesh && mesh->name.rfind("primitive:", 0) == 0 && FindMesh(mesh->name) == mesh) return mesh->name;
    return Meshes().NameOf(mesh, "mesh");
}

std::string AssetLibrary::NameOf(const std::shared_ptr<Material>& material) {
    return Materials().NameOf(material, "material");
}

// `out` is written only on success, but `shader` may already be filled when the colour part is
// then refused.
bool AssetLibrary::ParseColor(std::string_view name, Color& out, std::string* shader) {
    constexpr std::string_view prefix = "color:";
    if (name.substr(0, prefix.size()) != prefix) return false;
    std::string_view body = name.substr(prefix.size());
    if (auto bar = body.find('|'); bar != std::string_view::npos) {
        std::string_view s = body.substr(bar + 1);
        Material::ShaderKind kind;
        if (!Material::ShaderKindOf(s, kind)) return false;
        if (shader) *shader = std::string(s);
        body = body.substr(0, bar);
    }
    Color c;
    if (!body.empty() && body[0] == '#') {
        body.remove_prefix(1);
        if (body.size() != 6 && body.size() != 8) return false;
        if (!ParseHex(body.substr(0, 2), c.r) || !ParseHex(body.substr(2, 2), c.g) ||
            !ParseHex(body.substr(4, 2), c.b))
            return false;
        if (body.size() == 8 && !ParseHex(body.substr(6, 2), c.a)) return false;
        out = c;
        return true;
    }
    float parts[4] = {0, 0, 0, 1};
    int count = 0;
    while (!body.empty() && count < 4) {
        std::size_t comma = body.find(',');
        // strtof needs a terminated string, which a view into the name is not.
        std::string piece(body.substr(0, comma));
        char* end = nullptr;
        float v = std::strtof(piece.c_str(), &end);
        if (piece.empty() || end != piece.c_str() + piece.size()) return false;
        parts[count++] = v;
        if (comma == std::string_view::npos) {
            body = {};
        } else {
            body.remove_prefix(comma + 1);
            // Without this, "1,0,0," would leave the loop with three numbers and pass.
            if (body.empty()) return false;
        }
    }
    // Text left over means a fifth number. With three, as in "1,0.5,0", alpha stays at the 1
    // preset in `parts`.
    if (!body.empty() || count < 3) return false;
    out = Color(parts[0], parts[1], parts[2], parts[3]);
    return true;
}

std::string AssetLibrary::ColorName(Color c) {
    // Adding 0.5 rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128, written 80. The clamp
    // keeps each channel to two digits.
    auto byte = [](float v) { return static_cast<unsigned>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
    char buf[32];
    std::snprintf(buf, sizeof buf, "color:#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return buf;
}

}  // namespace sg
