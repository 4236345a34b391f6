// A ReparentOnAwake that would move its object under itself is refused in the file, before the
// scene is built (at wake-up it could only fail part way).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/content/project_settings.h"
#include "engine/content/scene_file.h"
#include "engine/content/template_store.h"
#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "foundation/core/reparent_on_awake.h"

namespace {

// One scene text to parse and where its refusal must point. The texts carry a %s where the common
// start of the component JSON goes in.
struct Case {
    const char* objects;  // the scene's root objects
    const char* pointer;  // of the refusal, or "" when the scene is fine
};

TEST(ReparentCheck, ANewParentThatIsTheObjectOrBelowItIsRefused) {
    sg::RegisterCoreComponents();
    sg::ComponentRegistry::Register<Foundation::ReparentOnAwake>();
    const char* reparent = R"("components": [{"type": "ReparentOnAwake", "fields": {"NewParent": )";
    const Case cases[] = {
        {R"([{"name": "A", %s"A"}}]}])", "/objects/0/components/0/fields/NewParent"},
        {R"([{"name": "A", %s"A/B/C"}}], "children": [{"name": "B", "children": [{"name": "C"}]}]}])",
         "/objects/0/components/0/fields/NewParent"},
        {R"([{"name": "A", "children": [{"name": "B", %s"A/B"}}]}]}])",
         "/objects/0/children/0/components/0/fields/NewParent"},
        {R"([{"name": "A", "children": [{"name": "B", %s"A"}}]}]}, {"name": "C"}])", ""},  // up: fine
        {R"([{"name": "A", %s"C"}}]}, {"name": "C"}])", ""},
        {R"([{"name": "A", %s"C"}}]}, {"name": "C", "children": [{"name": "A"}]}])", ""},  // another A
    };
    sg::Engine engine;
    sg::TemplateStore store(engine, std::filesystem::temp_directory_path() / "no-content",
                            sg::ProjectSettings{});
    for (const auto& c : cases) {
        std::string text = c.objects;
        text.replace(text.find("%s"), 2, reparent);
        sg::ContentProblems problems;
        auto doc = sg::SceneDocument::Parse(store, nlohmann::json::parse("{\"objects\": " + text + "}"),
                                            "scenes/Test.json", problems);
        if (!*c.pointer) {
            EXPECT_TRUE(problems.empty()) << text << ": " << problems.All().front().ToString();
            continue;
        }
        ASSERT_EQ(problems.size(), 1u) << text;
        EXPECT_EQ(problems.All()[0].pointer, c.pointer) << text;
        EXPECT_NE(problems.All()[0].message.find("outside the object's own tree"), std::string::npos)
            << problems.All()[0].message;
    }
}

}  // namespace
