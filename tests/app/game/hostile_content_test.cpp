// The content validator reads what the game reads: a level it passes is one the game can load and
// play to its end, and what it refuses it names by file and JSON pointer. Each case spoils one
// thing of a copy of a shipped level (or of its fonts and sprites) and runs --validate-content.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <string>

#include "tests/support/command.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using sg::test::Quote;

class HostileContentTest : public ::testing::Test {
public:
    sg::test::TempDir dir;
    fs::path Content() const { return dir.Path() / "content"; }

    // A content folder holding the shipped templates, fonts and sprites, the start scene and one
    // level, Level1.
    void SetUp() override {
        const fs::path shipped = SG_CONTENT;
        fs::create_directories(Content() / "scenes");
        for (const char* folder : {"templates", "fonts", "sprites"})
            fs::copy(shipped / folder, Content() / folder, fs::copy_options::recursive);
        json project = json::parse(std::ifstream(shipped / "project.json"), nullptr, true, true);
        project["scenes"] = json::array({"Start", "Level1"});
        fs::copy(shipped / "scenes" / "Start.json", Content() / "scenes" / "Start.json");
        std::ofstream(Content() / "project.json") << project.dump(2);
        level = json::parse(std::ifstream(shipped / "scenes" / "Level1.json"), nullptr, true, true);
    }
    sg::test::CommandResult Validate() {
        std::ofstream(Content() / "scenes" / "Level1.json") << level.dump(2);
        return sg::test::RunCommand("timeout 120 " + Quote(SG_GAME) + " --validate-content " +
                                    Quote(Content().string()));
    }
    // The index of the root object named `name`.
    std::size_t Root(const std::string& name) const {
        for (std::size_t i = 0; i < level["objects"].size(); ++i)
            if (level["objects"][i].value("name", "") == name) return i;
        ADD_FAILURE() << "no root " << name;
        return 0;
    }
    json level;
};

TEST_F(HostileContentTest, TheCopiedLevelIsValid) {
    auto r = Validate();
    EXPECT_EQ(r.exitCode, 0) << r.out;
}

TEST_F(HostileContentTest, ALevelTheGameCouldNotPlayIsRefusedByFileAndPointer) {
    struct Case {
        const char* what;
        std::function<void(HostileContentTest&)> spoil;
        std::string line;  // the start of the line expected ("file: /pointer: message")
    };
    const Case cases[] = {
        {"no spline path", [](HostileContentTest& t) { t.level["objects"].erase(t.Root("Paths")); },
         "scenes/Level1.json: /objects/1/components/7: the spawner needs a spline path"},
        {"no fly template",
         [](HostileContentTest& t) {
             auto& elements = t.level["objects"][t.Root("Elements")]["children"];
             elements.erase(elements.begin());
         },
         "scenes/Level1.json: /objects/1/components/7: the spawner spawns Fly, but no active element "
         "template"},
        {"two spiders",
         [](HostileContentTest& t) {
             json second = t.level["objects"][t.Root("SpiderPlace")];
             second["name"] = "SpiderPlace2";
             t.level["objects"].push_back(second);
         },
         "a second spider; a level has one"},
        {"no spider",
         [](HostileContentTest& t) {
             t.level["objects"].erase(t.Root("SpiderPlace"));
             // what referred to the spider's objects (the level's camera) refers to nothing now
             for (auto& o : t.level["objects"])
                 if (o.contains("components"))
                     for (auto& c : o["components"])
                         if (c.contains("fields"))
                             for (auto& [key, value] : c["fields"].items())
                                 if (value.is_string() &&
                                     value.get<std::string>().rfind("SpiderPlace/", 0) == 0)
                                     value = nullptr;
         },
         "scenes/Level1.json: /objects/1/components/6: a level with a tree needs a spider"},
        {"no progress store",
         [](HostileContentTest& t) {
             auto& services = t.level["objects"][t.Root("Services")]["components"];
             for (std::size_t i = 0; i < services.size(); ++i)
                 if (services[i]["type"] == "DataMainManager") services.erase(i);
         },
         "reads the progress, but the scene has no progress store"},
        {"two progress stores",
         [](HostileContentTest& t) {
             t.level["objects"][t.Root("Level")]["components"].push_back({{"type", "DataMainManager"}});
         },
         "scenes/Level1.json: /objects/1/components/8: a second progress store"},
        {"a font named by a path",
         [](HostileContentTest& t) {
             t.level["objects"].push_back(
                 {{"name", "Label"},
                  {"components",
                   json::array({{{"type", "RectTransform"}},
                                {{"type", "Text"}, {"fields", {{"font", "../../etc/passwd"}}}}})}});
         },
         "/components/1: field \"font\": expected the name of a font of fonts/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Content());
        SetUp();
        c.spoil(*this);
        auto r = Validate();
        EXPECT_EQ(r.exitCode, 1) << r.out;
        EXPECT_NE(r.out.find(c.line), std::string::npos) << r.out;
    }
}

TEST_F(HostileContentTest, BrokenFontsAndSpriteSheetsAreRefusedByFileAndPointer) {
    std::ofstream(Content() / "fonts" / "Broken.ttf") << std::string(3000, '\x5a');
    json sheet = json::parse(std::ifstream(Content() / "sprites" / "ui.json"));
    sheet["sprites"][2]["rect"] = {0, 0, 100000, 4};
    std::ofstream(Content() / "sprites" / "ui.json") << sheet.dump();
    std::ofstream(Content() / "sprites" / "far.json") << R"({"image": "../../secret.png", "sprites": []})";
    auto r = Validate();
    EXPECT_EQ(r.exitCode, 1) << r.out;
    for (const char* line : {"fonts/Broken.ttf: (document): the font is not a TrueType font",
                             "sprites/ui.json: /sprites/2/rect/2: expected a number from 0 to 8192",
                             "sprites/far.json: /image: \"../../secret.png\" is a path"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
}

// A level that cannot be loaded leaves nothing to play: a run without a window (the autoplayer's,
// a CI's, a balance run's) stops with its own exit code and the reason, instead of running on the
// start scene until it is killed.
TEST_F(HostileContentTest, AHeadlessRunStopsWhenItsLevelCannotBeLoaded) {
    std::ofstream(Content() / "scenes" / "Level1.json") << "{ \"objects\": [ ";
    const sg::test::TempDir data{"failed-load"};
    auto r = sg::test::RunCommand("SILKGROVE_CONTENT_DIR=" + Quote(Content().string()) + " timeout 60 " +
                                  Quote(SG_GAME) + " --headless --autoplay --levels 1 --frames 20000 --data-dir " +
                                  Quote(data.Path().string()));
    EXPECT_EQ(r.exitCode, 4) << r.out;
    EXPECT_NE(r.out.find("Scene Level1 was not loaded: scenes/Level1.json"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("the run stops: a scene could not be loaded"), std::string::npos) << r.out;
    // It stops at the failed load (about a second into the start scene), not at the frame limit.
    const std::size_t ran = r.out.find("silkgrove: ran ");
    ASSERT_NE(ran, std::string::npos) << r.out;
    EXPECT_LT(std::stoi(r.out.substr(ran + 15)), 600) << r.out;
}

}  // namespace
