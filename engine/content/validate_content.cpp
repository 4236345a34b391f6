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
std::vector<std::filesystem::path> JsonFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return files;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}
}  // namespace

int ValidateContent(const std::filesystem::path& dir, std::ostream& out) {
    ContentProblems problems;
    ProjectSettings project;
    {
        ContentProblems p;
        nlohmann::json doc = ReadJsonFile(dir / "project.json", "project.json", p, file_kinds::kProject);
        if (p.empty()) project = ProjectSettings::Parse(doc, "project.json", p);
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
        if (!std::filesystem::is_regular_file(dir / "scenes" / (name + ".json"), ec))
            problems.Add("project.json", JsonPointerAppend("/scenes", i),
                         "scene \"" + name + "\" has no file; expected scenes/" + name + ".json");
    }
    for (const auto& f : JsonFiles(dir / "scenes"))
        SceneDocument::Read(store, f, "scenes/" + f.filename().string(), problems);
    for (const auto& f : JsonFiles(dir / "templates")) store.Checked(f.stem().string(), problems);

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
