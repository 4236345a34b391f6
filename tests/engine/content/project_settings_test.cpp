/*
 * Exercises the project settings from JSON to engine: Parse turns a document into settings and
 * collects problems with their pointers, ToJson writes them back, and Apply sets the fixed step on
 * an engine and then runs the registered appliers. Load reads a file instead and throws when it
 * cannot be parsed. The tests start from the shared good project and change one thing at a time,
 * so a reported problem can be traced to that change. An applier defined here records its calls in
 * two globals, which the test using it resets before applying.
 */
#include <gtest/gtest.h>

#include "content_fixture.h"

using namespace sg;
using namespace sg::test;

namespace {

int gApplied = 0;
float gAppliedStep = 0;
// Reads the step from the engine and not from the settings, so the recorded value also shows that
// the step was already set when appliers ran.
void CountApply(Engine& e, const ProjectSettings&) {
    ++gApplied;
    gAppliedStep = e.time().fixedDeltaTime;
}

TEST(ProjectSettings, ReadsLayersMatrixTagsScenesAndGameSettings) {
    ContentProblems problems;
    ProjectSettings p = ProjectSettings::Parse(ProjectJson(), "project.json", problems);
    ASSERT_TRUE(problems.empty()) << problems.All().front().ToString();
    EXPECT_EQ(p.LayerIndex("Tree"), 8);
    // An unknown name gives -1, which is never a valid layer since those run from 0 to 31.
    EXPECT_EQ(p.LayerIndex("Nope"), -1);
    EXPECT_EQ(p.LayerName(11), "FlyingObject");
    EXPECT_FALSE(p.Collides(10, 10));
    EXPECT_FALSE(p.Collides(8, 11));
    // The ignored pair is asked in both orders, because the matrix has to be symmetric.
    EXPECT_FALSE(p.Collides(11, 8));
    EXPECT_TRUE(p.Collides(8, 9));
    EXPECT_TRUE(p.HasTag("Player"));
    EXPECT_TRUE(p.HasTag("Untagged"));
    EXPECT_FALSE(p.HasTag("Enemy"));
    EXPECT_EQ(p.SceneIndex("Start"), 0);
    EXPECT_EQ(p.SceneIndex("Level2"), 2);
    // Scenes are looked up by name alone; the path of a listed scene is not a name.
    EXPECT_EQ(p.SceneIndex("scenes/Level2.json"), -1);
    EXPECT_EQ(p.GameInt("checkBase", 0), 1234);
    EXPECT_EQ(p.GameInt("name", 9), 9);  // wrong type: the fallback
    EXPECT_EQ(p.GameString("name", ""), "silk");

    // written back and read again it is the same project
    ContentProblems again;
    // A separate problem list is used for the second reading, so a complaint about the written
    // form cannot be mixed up with one about the original.
    ProjectSettings q = ProjectSettings::Parse(p.ToJson(), "p2.json", again);
    ASSERT_TRUE(again.empty());
    EXPECT_EQ(q.layerNames, p.layerNames);
    EXPECT_EQ(q.collisionMasks, p.collisionMasks);
    EXPECT_EQ(q.scenes, p.scenes);
    EXPECT_EQ(q.tags, p.tags);
}

TEST(ProjectSettings, ApplySetsTheFixedStepAndRunsEveryApplierOnce) {
    ContentProblems problems;
    nlohmann::json doc = ProjectJson();
    doc["fixedTimestep"] = 0.01;
    ProjectSettings p = ProjectSettings::Parse(doc, "project.json", problems);
    ProjectSettings::AddApplier(&CountApply);
    // Added twice on purpose: the count of 1 below shows that the same function is registered
    // once.
    ProjectSettings::AddApplier(&CountApply);
    Engine engine;
    gApplied = 0;
    p.Apply(engine);
    EXPECT_EQ(gApplied, 1);
    EXPECT_FLOAT_EQ(gAppliedStep, 0.01f);
}

TEST(ProjectSettings, RefusesWrongSettingsWithTheirPointers) {
    // The patch is a JSON merge patch: objects are merged key by key and arrays are replaced
    // whole. {"layers": {"Tree": 32}} would keep the other layers, while {"scenes": []} leaves no
    // scene at all.
    struct Case {
        const char* patch;  // merged into the good project
        const char* pointer;
        const char* expected;
    };
    // Some numbers are fine as doubles but not as the floats they end up in, so they are refused
    // by range. A duplicate is reported at the later entry: "Start" listed twice is a problem at
    // /scenes/1.
    const Case cases[] = {
        {R"({"fixedTimestep": 0})", "/fixedTimestep", "above 0"},
        {R"({"fixedTimestep": 1e-300})", "/fixedTimestep", "at least 0.0001"},  // 0 as a float
        {R"({"referenceResolution": [1e300, 1920]})", "/referenceResolution",
         "pixels from 1"},  // no float holds it
        {R"({"referenceResolution": [1080, 1e-300]})", "/referenceResolution", "pixels from 1"},
        {R"({"layers": {"Default": 0, "Tree": 32}})", "/layers/Tree", "0 to 31"},
        {R"({"layers": {"Default": 0, "Tree": 0}})", "/layers/Tree",
         "already named \"Default\"; expected one name per layer"},
        {R"({"collisionMatrix": {"ignore": [["Tree", "Leaf"]]}})", "/collisionMatrix/ignore/0/1",
         "layer named in /layers"},
        {R"({"scenes": []})", "/scenes", "non-empty array"},
        {R"({"scenes": ["Start", "../secret"]})", "/scenes/1", "scene name"},
        {R"({"scenes": ["Start", "Start"]})", "/scenes/1", "listed twice; expected each scene once"},
        {R"({"tags": ["Player", 3]})", "/tags/1", "tag name"},
        {R"({"tags": ["Player", "Player"]})", "/tags/1", "listed twice; expected each tag once"},
        {R"({"tags": ["Player", "Boss\u0007"]})", "/tags/1", "without control characters"},
        {R"({"layers": {"Default": 0, "Tr\nee": 8}})", "/layers/Tr\nee", "control characters"},
        {R"({"colour": 1})", "/colour", "unknown key"},
    };
    for (const auto& c : cases) {
        nlohmann::json doc = ProjectJson();
        doc.merge_patch(nlohmann::json::parse(c.patch));
        ContentProblems problems;
        ProjectSettings::Parse(doc, "project.json", problems);
        ASSERT_FALSE(problems.empty()) << c.patch;
        // Only the first problem is compared, since one patch may upset other settings that refer
        // to what it changed. The fatal check above makes sure there is a first one.
        const auto& p = problems.All().front();
        EXPECT_EQ(p.file, "project.json");
        EXPECT_EQ(p.pointer, c.pointer) << c.patch;
        EXPECT_NE(p.message.find(c.expected), std::string::npos) << c.patch << " -> " << p.message;
    }
}

TEST(ProjectSettings, CommentKeysAreIgnoredAmongTheLayers) {
    nlohmann::json doc = ProjectJson();
    // The value is a text where a layer number is expected, so it would be refused if the key were
    // not skipped.
    doc["layers"]["// 8"] = "the tree's branches";
    ContentProblems problems;
    ProjectSettings p = ProjectSettings::Parse(doc, "project.json", problems);
    EXPECT_TRUE(problems.empty()) << problems.All().front().ToString();
    EXPECT_EQ(p.LayerIndex("Tree"), 8);
    EXPECT_EQ(p.LayerIndex("// 8"), -1);
}

TEST(ProjectSettings, LoadOfAMalformedFileThrowsNamingTheFile) {
    ContentDir dir;
    // Cut off after the comma, so neither the array nor the object is closed. Load takes no
    // problem list and reports this by throwing.
    dir.Write("project.json", "{\"scenes\": [\"Start\",");
    try {
        ProjectSettings::Load(dir.root / "project.json");
        FAIL() << "no error";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("project.json"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("malformed JSON"), std::string::npos);
    }
}

}  // namespace
