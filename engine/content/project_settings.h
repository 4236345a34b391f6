#pragma once
// The project's settings, read from content/project.json: physics layers and which pairs of
// them collide, tags, the fixed step, the UI's reference resolution, the scene list in build
// order (index 0 is the start scene, the levels follow) and the game's own named settings.
//
// Other parts of the runtime (physics, UI) take what they need through appliers: a function
// added with ProjectSettings::AddApplier runs on every Apply, so this library needs none of them.
#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>

#include <string>
#include <string_view>
#include <vector>
#include "engine/core/bounded_file.h"

#include <nlohmann/json.hpp>

#include "engine/content/content_error.h"
#include "engine/core/math.h"

namespace sg {

class Engine;

struct ProjectSettings {
    // The file the settings came from (for messages).
    std::string file = "project.json";
    // Seconds of game time per fixed step; usually 0.02.
    float fixedTimestep = 0.02f;
    // Canvas units of the UI's reference screen (width, height); usually 1080 x 1920.
    Vector2 referenceResolution{1080, 1920};
    // Name of each of the 32 physics layers; an empty name is an unused layer.
    std::array<std::string, 32> layerNames{};
    // Row i has bit j set when layers i and j collide (symmetric; all set unless ignored).
    std::array<std::uint32_t, 32> collisionMasks{};
    // Tags objects may carry, besides "Untagged".
    std::vector<std::string> tags;
    // Scene names in build order; the file of scene "X" is scenes/X.json.
    std::vector<std::string> scenes;
    // Named values the game reads (an object).
    nlohmann::json gameSettings = nlohmann::json::object();

    ProjectSettings();

    // Layer number of `name`, or -1.
    int LayerIndex(std::string_view name) const;
    const std::string& LayerName(int layer) const;
    bool Collides(int layerA, int layerB) const;
    // Build index of the scene called `name`, or -1.
    int SceneIndex(std::string_view name) const;
    bool HasTag(std::string_view tag) const;

    // A game setting, or `fallback` when it is missing or of another type.
    int GameInt(std::string_view name, int fallback) const;
    float GameFloat(std::string_view name, float fallback) const;
    std::string GameString(std::string_view name, const std::string& fallback) const;

    // Reads a project file; problems are collected (the result is then partly default).
    static ProjectSettings Parse(const nlohmann::json& doc, const std::string& fileName,
                                 ContentProblems& problems);
    // Reads and checks the file; a wrong file throws ContentError.
    static ProjectSettings Load(const std::filesystem::path& file);
    // Writes the settings back as a project file.
    nlohmann::json ToJson() const;

    // Sets the engine's fixed step and runs every applier.
    void Apply(Engine& engine) const;
    using Applier = void (*)(Engine&, const ProjectSettings&);
    // Adds a function that Apply runs (adding the same one again is harmless).
    static void AddApplier(Applier applier);
    static const std::vector<Applier>& Appliers();

    // A rule that the code of this build sets for the project beyond the file's format (layers it
    // looks up by name, game settings it reads); each adds its problems. The validator runs every
    // check on a project file that reads without problems.
    using Check = void (*)(const ProjectSettings&, ContentProblems&);
    // Adds a check (adding the same one again is harmless).
    static void AddCheck(Check check);
    static const std::vector<Check>& Checks();
    // Runs every check.
    void RunChecks(ContentProblems& problems) const;
    // Adds a problem at /layers for each of `names` the project does not name.
    void RequireLayers(std::initializer_list<const char*> names, ContentProblems& problems) const;
};

// Reads a JSON file; malformed JSON or a missing file is a problem in `problems`, and the result
// is then null.
nlohmann::json ReadJsonFile(const std::filesystem::path& file, const std::string& displayName,
                            ContentProblems& problems, const FileKind& kind = file_kinds::kContent);
// The same for text already in memory (`name` names it in messages).
nlohmann::json ParseJsonText(const std::string& text, const std::string& name, ContentProblems& problems);

}  // namespace sg
