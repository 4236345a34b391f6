// Feeds arbitrary text as a scene file to the content reader and the checks behind it, with a
// small content folder of templates beside it that the text may place. Whatever the checks
// accept is built into a scene. Every refusal must be a ContentError or a problem list; anything
// else escaping, a crash, a hang or a runaway allocation is a finding.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/content_error.h"
#include "engine/content/project_settings.h"
#include "engine/content/scene_file.h"
#include "engine/content/template_store.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "tests/support/temp_dir.h"

namespace {

// Templates the fuzzed scene may place: plain ones, one that places another, one that places itself.
const char* const kTemplates[][2] = {
    {"leaf", R"({"object": {"name": "Leaf", "components": [{"type": "Transform"}]}})"},
    {"branch", R"({"object": {"name": "Branch", "children": [{"template": "leaf"}, {"template": "leaf"}]}})"},
    {"loop", R"({"object": {"name": "Loop", "children": [{"template": "loop"}]}})"},
};

struct Setup {
    sg::test::TempDir temp{"fuzz-content"};  // removed when the run ends
    std::filesystem::path dir = temp.Path();
    sg::ProjectSettings project;
    sg::LogCapture quiet;  // the checks' warnings are not findings
    Setup() {
        sg::RegisterCoreComponents();
        std::filesystem::create_directories(dir / "templates");
        for (const auto& t : kTemplates)
            std::ofstream(dir / "templates" / (std::string(t[0]) + ".json")) << t[1];
        sg::ContentProblems problems;
        project = sg::ProjectSettings::Parse(nlohmann::json::parse(R"({"layers": {"Default": 0, "Tree": 8},
            "tags": ["Player"], "scenes": ["Fuzz"]})"),
                                             "project.json", problems);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup setup;
    setup.quiet.lines.clear();
    const std::string text(reinterpret_cast<const char*>(data), size);
    sg::Engine engine;
    sg::TemplateStore store(engine, setup.dir, setup.project);
    sg::ContentProblems problems;
    nlohmann::json doc = sg::ParseJsonText(text, "scenes/Fuzz.json", problems);
    if (doc.is_null()) return 0;
    try {
        auto scene = sg::SceneDocument::Parse(store, doc, "scenes/Fuzz.json", problems);
        if (scene) scene->Build("Fuzz", 1, true);
    } catch (const sg::ContentError&) {
    }
    return 0;
}
