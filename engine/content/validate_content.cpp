#include "engine/content/validate_content.h"

#include <algorithm>
#include <set>

#include "engine/content/project_settings.h"
#include "engine/content/scene_file.h"
#include "engine/content/template_store.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace sg {

namespace {
std::vector<SceneCheck>& SceneChecks() {
    static std::vector<SceneCheck> checks;
    return checks;
}
std::vector<FolderCheck>& FolderChecks() {
    static std::vector<FolderCheck> checks;
    return checks;
}

// The .json files of `folder` (`shown` in messages: "scenes"), in name order. An entry whose kind
// cannot be found out (a link in a loop or to nothing) is one problem, and the others go on.
std::vector<std::filesystem::path> JsonFiles(const std::filesystem::path& folder, const std::string& shown,
                                             ContentProblems& problems) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return files;
    for (auto it = std::filesystem::directory_iterator(folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (it->path().extension() != ".json") continue;
        std::error_code kind;
        const bool regular = it->is_regular_file(kind);
        if (kind) {
            problems.Add(shown + "/" + it->path().filename().string(), "",
                         "the file cannot be reached (" + kind.message() +
                             "; a link in a loop or to nothing?); expected a JSON file");
            continue;
        }
        if (regular) files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}
}  // namespace

void AddSceneCheck(SceneCheck check) {
    auto& checks = SceneChecks();
    if (std::find(checks.begin(), checks.end(), check) == checks.end()) checks.push_back(check);
}

void AddFolderCheck(FolderCheck check) {
    auto& checks = FolderChecks();
    if (std::find(checks.begin(), checks.end(), check) == checks.end()) checks.push_back(check);
}

int ValidateContent(const std::filesystem::path& dir, std::ostream& out) {
    ContentProblems problems;
    ProjectSettings project;
    {
        ContentProblems p;
        nlohmann::json doc = ReadJsonFile(dir / "project.json", "project.json", p, file_kinds::kProject);
        if (p.empty()) project = ProjectSettings::Parse(doc, "project.json", p);
        if (p.empty()) project.RunChecks(p);
        problems.Append(p);
    }
    // Scenes and templates are checked against the project's layers, tags and scene list: with
    // a wrong project file every use of them would be reported again, so it is reported alone.
    if (!problems.empty()) {
        for (const auto& p : problems.All()) out << p.ToString() << "\n";
        return static_cast<int>(problems.size());
    }
    Engine engine;
    TemplateStore store(engine, dir, project);

    std::set<std::string> listed;
    for (std::size_t i = 0; i < project.scenes.size(); ++i) {
        const std::string& name = project.scenes[i];
        listed.insert(name + ".json");
        std::error_code ec;
        const auto file = dir / "scenes" / (name + ".json");
        // a file that is there but cannot be reached is told once, below
        if (!std::filesystem::is_regular_file(file, ec) && !std::filesystem::is_symlink(file, ec))
            problems.Add("project.json", JsonPointerAppend("/scenes", i),
                         "scene \"" + name + "\" has no file; expected scenes/" + name + ".json");
    }
    // A scene whose files read fine is then held to the rules of the game.
    const auto readScene = [&](const std::filesystem::path& f, const std::string& shown) {
        auto document = SceneDocument::Read(store, f, shown, problems);
        if (!document) return;
        for (SceneCheck check : SceneChecks()) check(dir, document->description(), problems);
    };
    for (const auto& f : JsonFiles(dir / "scenes", "scenes", problems))
        readScene(f, "scenes/" + f.filename().string());
    // Showcases are scenes outside the build (silkgrove --scene NAME), checked like the others.
    for (const auto& f : JsonFiles(dir / "showcases", "showcases", problems))
        readScene(f, "showcases/" + f.filename().string());
    for (const auto& f : JsonFiles(dir / "templates", "templates", problems))
        store.Checked(f.stem().string(), problems);
    for (FolderCheck check : FolderChecks()) check(dir, problems);

    // A template's problems are found again by every file that uses it: each line once.
    std::set<std::string> printed;
    int count = 0;
    for (const auto& p : problems.All()) {
        std::string line = p.ToString();
        if (!printed.insert(line).second) continue;
        out << line << "\n";
        ++count;
    }
    return count;
}

}  // namespace sg
