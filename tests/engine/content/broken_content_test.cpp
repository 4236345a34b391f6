// Wrong content files: each is refused with a message naming the file, the JSON pointer and what
// was expected, and the scene that was open stays as it was.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>

#include "content_fixture.h"
#include "engine/content/scene_file.h"
#include "engine/content/scene_loader.h"
#include "engine/content/validate_content.h"

using namespace sg;
using namespace sg::test;

namespace {

// A sound scene with one object, loaded first as the scene that must survive. It also fills the
// files of scenes that have to be present and faultless but don't matter to a test.
const char* kStart = R"({"objects": [{"name": "Keeper", "components": [{"type": "Everything"}]}]})";

// The root carries one Everything and has a single child, Wing, that lists no components. The rows
// below lean on that: "Wing#Target" finds no Target on the child, and "template:fly/Leg" finds no
// child of that name.
const char* kGoodTemplate = R"({"object": {"name": "Fly", "components": [{"type": "Everything"}],
  "children": [{"name": "Wing"}]}})";

// Joins n copies of s; n of zero or less gives an empty string.
std::string Repeated(const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}
// Nested far beyond any real scene: walking it recursively would overflow the stack.
const std::string kDeepObjects =
    R"({"objects": [)" + Repeated(R"({"name": "A", "children": [)", 100000) + Repeated("]}", 100000) + "]}";
// The same depth reached inside a field's value instead of through child objects. The brackets
// balance, as the braces do above, so the text is well-formed JSON and depth is the only thing to
// refuse. Both strings must stay above kCases, which keeps views into their buffers, and must live
// as long as it does.
const std::string kDeepValue =
    R"({"objects": [{"name": "A", "components": [{"type": "Everything", "fields": {"steps": )" +
    Repeated("[", 100000) + Repeated("]", 100000) + "}}]}]}";
using namespace std::string_view_literals;

// One row of the table: what goes into the folder and the one problem that has to come out. The
// problem is described in three parts because file and pointer are compared exactly, while the
// message is only searched for a fragment.
struct BrokenCase {
    // Shown in failure messages and also turned into the test's name, so two rows must not become
    // equal once their spaces and signs are replaced by underscores.
    const char* what;
    // A view and not a C string because it carries its length: the row with a NUL byte goes on
    // after that byte, and a C string would end there.
    std::string_view scene;  // scenes/Level1.json
    // With nullptr here nothing more is written and extraText is not read.
    const char* extraFile;   // an extra file (may be nullptr) ...
    const char* extraText;   // ... and its text
    // Not always the scene: when the fault lies in a template that the scene uses, the template's
    // file is named.
    const char* file;        // expected: the file named in the problem
    // An empty pointer stands for the document as a whole, used where the text could not be read
    // far enough to have places in it.
    const char* pointer;     // expected: the JSON pointer
    const char* expected;    // expected: a fragment of the message
};

// Numbers to know before changing a row: 1e400 is too big even for a double, so the parser stops
// and the pointer is empty, while 1e39 fits a double but not a float and is refused at its field.
// 3000000000 passes the int limit of 2147483647. Mode has the values 0, 5 and 7, so 3 has no name.
// {"objects": []} is 15 characters long, which puts the NUL at column 16. Speed is limited to 0 to
// 100, hence -1 and 101.
const BrokenCase kCases[] = {
    {"malformed JSON", R"({"objects": [ {"name": "A" ]})", nullptr, nullptr, "scenes/Level1.json", "",
     "malformed JSON"},
    {"number beyond any float",
     R"({"objects": [{"name": "A", "components": [{"type": "Everything", "fields": {"speed": 1e400}}]}]})",
     nullptr, nullptr, "scenes/Level1.json", "", "number overflow parsing '1e400'"},
    {"objects nested too deep", kDeepObjects, nullptr, nullptr, "scenes/Level1.json", "",
     "nested deeper than 256 levels"},
    {"value nested too deep", kDeepValue, nullptr, nullptr, "scenes/Level1.json", "",
     "nested deeper than 256 levels"},
    {"NUL byte before more text", "{\"objects\": []}\0{\"objects\": 5}"sv, nullptr, nullptr,
     "scenes/Level1.json", "", "a NUL byte at line 1, column 16"},
    {"key written twice",
     R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Everything", "// n": 1, "// n": 2,
        "fields": {"count": 1, "speed": 2, "count": 3}}]}]})",
     nullptr, nullptr, "scenes/Level1.json", "/objects/1/components/0/fields/count", "written twice"},
    {"no object list", R"({"things": []})", nullptr, nullptr, "scenes/Level1.json", "/objects",
     "array of the scene's root objects"},
    {"unknown component type", R"({"objects": [{"name": "A", "components": [{"type": "Flyer"}]}]})", nullptr,
     nullptr, "scenes/Level1.json", "/objects/0/components/0/type", "unknown component type \"Flyer\""},
    {"field of the wrong type",
     R"({"objects": [{"name": "A", "components": [{"type": "Everything", "fields": {"count": "seven"}}]}]})",
     nullptr, nullptr, "scenes/Level1.json", "/objects/0/components/0/fields/count", "expected an integer"},
    {"vector of the wrong size",
     R"({"objects": [{"name": "A", "components": [{"type": "Everything", "fields": {"offset": [1, 2]}}]}]})",
     nullptr, nullptr, "scenes/Level1.json", "/objects/0/components/0/fields/offset", "expected a Vector3"},
    {"reference that leads nowhere",
     R"({"objects": [{"name": "A", "components": [{"type": "Everything", "fields": {"object": "A/Nope"}}]}]})",
     nullptr, nullptr, "scenes/Level1.json", "/objects/0/components/0/fields/object",
     "nothing at \"A/Nope\""},
    {"path that names two objects",
     R"({"objects": [{"name": "A", "components": [{"type": "Everything", "fields": {"object": "A/X"}}],
        "children": [{"name": "X"}, {"name": "X"}]}]})",
     nullptr, nullptr, "scenes/Level1.json", "/objects/0/components/0/fields/object", "names two objects"},
    {"reference to a component that does not fit",
     R"({"objects": [{"name": "A", "components": [{"type": "Other"}, {"type": "Everything", "fields": {"target": "A#Other"}}]}]})",
     nullptr, nullptr, "scenes/Level1.json", "/objects/0/components/1/fields/target", "does not fit"},
    {"unknown field",
     R"({"objects": [{"name": "A", "components": [{"type": "Everything", "fields": {"cuont": 1}}]}]})",
     nullptr, nullptr, "scenes/Level1.json", "/objects/0/components/0/fields/cuont",
     "unknown field \"cuont\" of Everything"},
    {"wrong enum name",
     R"({"objects": [{"name": "A", "components": [{"type": "Everything", "fields": {"mode": "Run"}}]}]})",
     nullptr, nullptr, "scenes/Level1.json", "/objects/0/components/0/fields/mode",
     "expected one of Idle, Walk, Jump"},
    {"enum value that is no name's",
     R"({"objects": [{"name": "A", "components": [{"type": "Everything", "fields": {"mode": 3}}]}]})",
     nullptr, nullptr, "scenes/Level1.json", "/objects/0/components/0/fields/mode",
     "3 is none of their values"},
    {"integer out of range",
     R"({"objects": [{"name": "A", "components": [{"type": "Everything", "fields": {"count": 3000000000}}]}]})",
     nullptr, nullptr, "scenes/Level1.json", "/objects/0/components/0/fields/count", "out of range"},
    {"float out of range",
     R"({"objects": [{"name": "A", "components": [{"type": "Everything", "fields": {"speed": 1e39}}]}]})",
     nullptr, nullptr, "scenes/Level1.json", "/objects/0/components/0/fields/speed", "out of range"},
    {"value outside the component's limits",
     R"({"objects": [{"name": "A", "components": [{"type": "Everything", "fields": {"speed": -1}}]}]})",
     nullptr, nullptr, "scenes/Level1.json", "/objects/0/components/0/fields/speed",
     "field \"speed\" of Everything: expected a value from 0 to 100"},
    {"override outside the component's limits",
     R"({"objects": [{"template": "fly", "overrides": {"#Everything": {"speed": 101}}}]})",
     "templates/fly.json", kGoodTemplate, "scenes/Level1.json", "/objects/0/overrides/#Everything/speed",
     "out of range"},
    {"layer mask with an unknown layer",
     R"({"objects": [{"name": "A", "components": [{"type": "Everything", "fields": {"mask": ["Tree", "Sky"]}}]}]})",
     nullptr, nullptr, "scenes/Level1.json", "/objects/0/components/0/fields/mask", "not \"Sky\""},
    {"unknown layer", R"({"objects": [{"name": "A", "layer": "Sky"}]})", nullptr, nullptr,
     "scenes/Level1.json", "/objects/0/layer", "project's layers"},
    {"unknown tag", R"({"objects": [{"name": "A", "tag": "Boss"}]})", nullptr, nullptr, "scenes/Level1.json",
     "/objects/0/tag", "project's tags"},
    {"unknown object key", R"({"objects": [{"name": "A", "colour": "red"}]})", nullptr, nullptr,
     "scenes/Level1.json", "/objects/0/colour", "unknown key \"colour\""},
    {"name with a slash", R"({"objects": [{"name": "A/B"}]})", nullptr, nullptr, "scenes/Level1.json",
     "/objects/0/name", "without '/'"},
    {"name with a control character", R"({"objects": [{"name": "A\u001b[2J"}]})", nullptr, nullptr,
     "scenes/Level1.json", "/objects/0/name", "control characters"},
    {"template name with a NUL", R"({"objects": [{"template": "fly\u0000.json"}]})", "templates/fly.json",
     kGoodTemplate, "scenes/Level1.json", "/objects/0/template", "control characters"},
    {"template name that is a path", R"({"objects": [{"template": "..\\templates\\fly"}]})",
     "templates/fly.json", kGoodTemplate, "scenes/Level1.json", "/objects/0/template", "without '/'"},
    {"template reference with a NUL",
     R"({"objects": [{"name": "A", "components": [{"type": "Everything", "fields": {"object": "template:fly\u0000x"}}]}]})",
     "templates/fly.json", kGoodTemplate, "scenes/Level1.json", "/objects/0/components/0/fields/object",
     "no template"},
    {"kept child", R"({"objects": [{"name": "A", "children": [{"name": "B", "keepAcrossScenes": true}]}]})",
     nullptr, nullptr, "scenes/Level1.json", "/objects/0/children/0/keepAcrossScenes",
     "only on a root object"},
    {"missing template", R"({"objects": [{"template": "ghost"}]})", nullptr, nullptr, "scenes/Level1.json",
     "/objects/0/template", "no template \"ghost\""},
    {"override of a component the template lacks",
     R"({"objects": [{"template": "fly", "overrides": {"Wing#Target": {"id": 1}}}]})", "templates/fly.json",
     kGoodTemplate, "scenes/Level1.json", "/objects/0/overrides/Wing#Target", "has no Target"},
    {"override of a component number that is no number",
     R"({"objects": [{"template": "fly", "overrides": {"#Everything[x]": {"count": 2}}}]})",
     "templates/fly.json", kGoodTemplate, "scenes/Level1.json", "/objects/0/overrides/#Everything[x]",
     "#TypeName[n]"},
    {"reference to a component number beyond any object",
     R"({"objects": [{"name": "A", "components": [{"type": "Everything", "fields": {"target": "A#Target[99999999999]"}}]}]})",
     nullptr, nullptr, "scenes/Level1.json", "/objects/0/components/0/fields/target", "#TypeName[n]"},
    {"wrong field in an override",
     R"({"objects": [{"template": "fly", "overrides": {"#Everything": {"count": 1.5}}}]})",
     "templates/fly.json", kGoodTemplate, "scenes/Level1.json", "/objects/0/overrides/#Everything/count",
     "expected an integer"},
    {"wrong template file used by the scene", R"({"objects": [{"template": "fly"}]})", "templates/fly.json",
     R"({"object": {"name": "Fly", "components": [{"type": "Everything", "fields": {"speed": "fast"}}]}})",
     "templates/fly.json", "/object/components/0/fields/speed", "expected a number"},
    {"template reference that leads nowhere",
     R"({"objects": [{"name": "A", "components": [{"type": "Everything", "fields": {"object": "template:fly/Leg"}}]}]})",
     "templates/fly.json", kGoodTemplate, "scenes/Level1.json", "/objects/0/components/0/fields/object",
     "nothing at"},
    {"template that contains itself", R"({"objects": [{"template": "loop"}]})", "templates/loop.json",
     R"({"object": {"name": "L", "children": [{"template": "loop"}]}})", "templates/loop.json",
     "/object/children/0/template", "contains itself"},
};

// Adds nothing to the gtest base; it only ties the test body to the rows handed in further down.
class BrokenContentTest : public ::testing::TestWithParam<BrokenCase> {};

// Runs once per row. A good scene is opened, the broken one is asked for, and the exception's
// problems are searched for the row's. Then the engine is checked for traces of the attempt, and
// the validator is run over the same folder to show that both ways of reading agree.
TEST_P(BrokenContentTest, IsRefusedWithItsMessageAndTheOpenSceneStays) {
    RegisterTestComponents();
    const BrokenCase& c = GetParam();
    ContentDir dir;
    // The layer and tag rows depend on this project: it knows the layer Tree but not Sky, and the
    // tags Player and MainCamera but not Boss.
    dir.WriteJson("project.json", ProjectJson());
    dir.Write("scenes/Start.json", std::string(kStart));
    // The string is built from the whole view, so bytes after a NUL reach the file too.
    dir.Write("scenes/Level1.json", std::string(c.scene));
    // The check guards the second conversion as well: building a std::string from nullptr is
    // undefined.
    if (c.extraFile) dir.Write(c.extraFile, std::string(c.extraText));

    // Declared after dir, so it is destroyed first, while the content folder still exists.
    Engine engine;
    SceneLoader& loader = SceneLoader::Install(engine, dir.root);
    // Kept as a reference so that the scene can later be compared by address: an equal scene
    // loaded anew would not pass.
    Scene& start = loader.LoadScene("Start");
    // Keeper's component logs its own waking. Dropping those entries means that anything in the
    // list at the end was caused by the refused load.
    Calls().clear();
    try {
        loader.LoadScene("Level1");
        // FAIL returns from the test, so the checks after the catch run only when the load was
        // refused.
        FAIL() << c.what << ": was loaded";
    } catch (const ContentError& e) {
        // One broken file may yield several problems, so it is enough that one of them matches,
        // but that one must match in file, pointer and message together.
        bool found = false;
        for (const auto& p : e.problems())
            found = found || (p.file == c.file && p.pointer == c.pointer &&
                              p.message.find(c.expected) != std::string::npos);
        EXPECT_TRUE(found) << c.what << ": got " << e.what();
        // The loop above looks at the separate parts of each problem; this makes sure that the
        // exception's plain text names the file as well.
        EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos);
    }
    // An ASSERT and not an EXPECT: if the first scene had been replaced, start might refer to a
    // destroyed object, and the Find below must not be reached.
    ASSERT_EQ(engine.activeScene(), &start);
    // A second entry here would be a half-built Level1 left beside the open scene.
    EXPECT_EQ(engine.Scenes().size(), 1u);
    EXPECT_NE(start.Find("Keeper"), nullptr);
    // The list covers both directions: an "awake" or "enable" would come from Level1, a "destroy"
    // from Keeper.
    EXPECT_TRUE(Calls().empty()) << "something of the refused file woke";

    // the validator finds it too, with the same line
    std::ostringstream out;
    // A lower bound, because the project also lists Level2, which has no file here and is a
    // problem of its own. The search that follows ties the output to this row.
    EXPECT_GE(ValidateContent(dir.root, out), 1);
    // The validator prints file, pointer and message, with "(document)" in place of an empty
    // pointer. The malformed row thus looks for "scenes/Level1.json: (document)", the unknown
    // layer for "scenes/Level1.json: /objects/0/layer".
    EXPECT_NE(out.str().find(std::string(c.file) + ": " + (c.pointer[0] ? c.pointer : "(document)")),
              std::string::npos)
        << out.str();
}

// gtest accepts only letters, digits and underscores in the name of a parameterised test, so "name
// with a slash" becomes "name_with_a_slash".
INSTANTIATE_TEST_SUITE_P(Files, BrokenContentTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n;
    // The cast matters because isalnum is undefined for negative values, which a plain char can
    // have.
    for (const char* p = info.param.what; *p; ++p)
        n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return n;
});

// Puts a key starting with "//" at each level: among the layers, in the scene, an object, a
// component, its fields and inside a rotation value. The validator must stay silent, and the
// loader must still read the real keys beside them.
TEST(BrokenContent, CommentKeysAreIgnoredWhereverTheReadmeSays) {
    RegisterTestComponents();
    ContentDir dir;
    nlohmann::json project = ProjectJson();
    // The value is text where a layer has a number, so taking this entry for a layer could not go
    // unnoticed.
    project["layers"]["// layers"] = "numbers of the physics layers";
    // Cut down to the two scenes written below; a listed scene without a file would count as a
    // problem and spoil the zero.
    project["scenes"] = {"Start", "Level1"};
    dir.WriteJson("project.json", project);
    dir.Write("scenes/Start.json", std::string(kStart));
    dir.Write("scenes/Level1.json",
              R"({"// scene": 1, "objects": [{"// object": 1, "name": "A", "components": [
        {"// component": 1, "type": "Transform", "fields": {"// fields": 1,
           "localRotation": {"euler": [0, 90, 0], "// degrees": "about y"}}}]}]})");
    std::ostringstream out;
    EXPECT_EQ(ValidateContent(dir.root, out), 0) << out.str();
    Engine engine;
    SceneLoader& loader = SceneLoader::Install(engine, dir.root);
    Scene& scene = loader.LoadScene("Level1");
    // Shows that the rotation was applied and not skipped along with the comment next to it. The
    // tolerance leaves room for float rounding.
    EXPECT_NEAR(scene.Find("A")->transform()->localEulerAngles().y, 90, 1e-3);
}

// The templates form the ring a -> b -> c -> a. Reading can enter it at b through the scene or at
// any of the three files, yet the report must be the same single line, told from a.
TEST(BrokenContent, TemplatesThatContainEachOtherAreOneProblemWhereverTheReadingStarts) {
    RegisterTestComponents();
    ContentDir dir;
    dir.WriteJson("project.json", ProjectJson());
    dir.Write("scenes/Start.json", std::string(kStart));
    // Enters at b on purpose: the line below starts with a, so it can't simply repeat the order in
    // which the files were read.
    dir.Write("scenes/Level1.json", R"({"objects": [{"template": "b"}]})");
    // Level2 is on the project's list, so it needs a sound file to keep the count at one.
    dir.Write("scenes/Level2.json", std::string(kStart));
    // The plain child x comes first, so the link to a sits at index 1 here but at index 0 in the
    // other two files. A pointer taken from the wrong file would show.
    dir.Write("templates/c.json",
              R"({"object": {"name": "C", "children": [{"name": "x"}, {"template": "a"}]}})");
    dir.Write("templates/a.json", R"({"object": {"name": "A", "children": [{"template": "b"}]}})");
    dir.Write("templates/b.json", R"({"object": {"name": "B", "children": [{"template": "c"}]}})");
    const std::string line =
        "templates/a.json: /object/children/0/template: templates a -> b -> c -> a contain each other; "
        "expected templates that do not nest in a cycle\n";
    // the scene and each of the three templates find it, and it is told once
    std::ostringstream out;
    EXPECT_EQ(ValidateContent(dir.root, out), 1) << out.str();
    // Compares the whole output, so an additional line or a different wording fails too.
    EXPECT_EQ(out.str(), line);

    Engine engine;
    SceneLoader& loader = SceneLoader::Install(engine, dir.root);
    try {
        loader.LoadScene("Level1");
        FAIL() << "was loaded";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.problems().size(), 1u) << e.what();
        // The exception's text for a single problem is the validator's line without its line
        // break, which is added here for the comparison.
        EXPECT_EQ(std::string(e.what()) + "\n", line);
    }
}

// Counted in full, t0 expands to 1 + 20 + 400 + 8000 + 160000 = 168421 objects. Without the last
// level it would be 8421, well below the limit, so all five files are needed.
TEST(BrokenContent, TemplatesThatMultiplyPastAHundredThousandObjectsAreRefusedOnce) {
    RegisterTestComponents();
    // t0 holds 20 of t1, which holds 20 of t2 ...: 20^4 objects from five small files
    ContentDir dir;
    for (int level = 0; level < 5; ++level) {
        nlohmann::json children = nlohmann::json::array();
        // For level 4 the condition is false at once: t4 gets an empty child list and ends the
        // chain.
        for (int i = 0; level < 4 && i < 20; ++i)
            children.push_back({{"template", "t" + std::to_string(level + 1)}});
        dir.WriteJson("templates/t" + std::to_string(level) + ".json",
                      {{"object", {{"name", "T"}, {"children", children}}}});
    }
    Engine engine;
    // The store and the parser are used directly, without a loader, so no project.json has to be
    // written; the settings come from the fixture's own JSON.
    TemplateStore store(engine, dir.root, dir.Project());
    ContentProblems problems;
    auto doc = nlohmann::json::parse(R"({"objects": [{"name": "A"}, {"template": "t0"}]})");
    // Parse reports through the problem list and returns null, where the loader throws.
    EXPECT_EQ(SceneDocument::Parse(store, doc, "scenes/Level1.json", problems), nullptr);
    // Passing the limit is one problem, not one for each object beyond it.
    ASSERT_EQ(problems.size(), 1u) << problems.All().back().ToString();
    EXPECT_EQ(problems.All()[0].file, "scenes/Level1.json");
    EXPECT_NE(problems.All()[0].message.find("more than 100000"), std::string::npos);
}

// Some messages quote text from the file, so what the file holds could break the line or the
// encoding. The check is stricter than UTF-8: only printable ASCII may appear.
TEST(ValidateContent, EachProblemIsOneLineOfUtf8WhateverBytesTheFileHolds) {
    RegisterTestComponents();
    // The first text has raw bytes that are invalid in UTF-8. The second is valid JSON whose
    // escapes turn into a real line break and a control character once parsed, so they reach the
    // message by way of the type name.
    const std::string_view scenes[] = {
        "{\"objects\": [{\"name\": \"\xff\xfe\"}]}"sv,  // not UTF-8: the parser quotes the bytes
        R"({"objects": [{"name": "A", "components": [{"type": "Fly\ner\u0007"}]}]})"sv,  // a line break in a
                                                                                         // name
    };
    for (std::string_view scene : scenes) {
        // A new folder for each text, so that the count of one belongs to that text alone.
        ContentDir dir;
        dir.WriteJson("project.json", ProjectJson());
        dir.Write("scenes/Start.json", std::string(kStart));
        dir.Write("scenes/Level1.json", std::string(scene));
        dir.Write("scenes/Level2.json", std::string(kStart));
        std::ostringstream out;
        ASSERT_EQ(ValidateContent(dir.root, out), 1) << out.str();
        const std::string text = out.str();
        // The first line break is also the last character, so there is exactly one line and it is
        // finished.
        EXPECT_EQ(text.find('\n'), text.size() - 1) << text;
        for (char ch : text.substr(0, text.size() - 1)) {
            // Where char is signed, a byte such as 0xFF would be negative; as unsigned it can be
            // compared with the limits and printed as a number.
            const auto b = static_cast<unsigned char>(ch);
            EXPECT_TRUE(b >= 0x20 && b < 0x7F) << "byte " << int(b) << " in " << text;
        }
    }
}

// The scene's layer and tag are correct but can only be looked up in a readable project. When the
// project is refused, neither they nor the listed scenes without files may add lines.
TEST(ValidateContent, AWrongProjectFileIsReportedAloneNotAgainInEveryFileThatUsesItsLayers) {
    RegisterTestComponents();
    ContentDir dir;
    std::string project = ProjectJson().dump();
    // Done on the text because a JSON object in memory can't hold a key twice. Position 1 is just
    // after the opening brace, so the new key comes ahead of the existing ones.
    project.insert(1, R"("tags": [], )");  // written twice: the file is refused as a whole
    dir.Write("project.json", project);
    dir.Write("scenes/Start.json", R"({"objects": [{"name": "A", "layer": "Tree", "tag": "Player"}]})");
    std::ostringstream out;
    EXPECT_EQ(ValidateContent(dir.root, out), 1) << out.str();
    // A search from the back that starts at position 0 can only match there, which makes this a
    // test of how the output begins.
    EXPECT_EQ(out.str().rfind("project.json: /tags: ", 0), 0u) << out.str();
}

// Two faults are planted: Level2 is listed but not written, and the template has text for a
// number. The second is met three times and must be counted once.
TEST(ValidateContent, CountsEveryProblemOnceAndListedScenesWithoutFiles) {
    RegisterTestComponents();
    ContentDir dir;
    dir.WriteJson("project.json", ProjectJson());  // Start, Level1, Level2
    dir.Write("scenes/Start.json", std::string(kStart));
    dir.Write("scenes/Level1.json",
              std::string(R"({"objects": [{"template": "fly"}, {"template": "fly"}]})"));
    dir.Write(
        "templates/fly.json",
        std::string(
            R"({"object": {"name": "Fly", "components": [{"type": "Everything", "fields": {"speed": "x"}}]}})"));
    std::ostringstream out;
    // The pointer for the missing scene is /scenes/2 because the list Start, Level1, Level2 is
    // counted from zero.
    int n = ValidateContent(dir.root, out);
    // Level2 has no file; the template's problem once, though two instances and its own check find it
    EXPECT_NE(out.str().find("project.json: /scenes/2: scene \"Level2\" has no file"), std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("templates/fly.json: /object/components/0/fields/speed"), std::string::npos)
        << out.str();
    int lines = 0;
    for (char ch : out.str()) lines += ch == '\n';
    // Ties the returned number to the printed lines, so neither can change without the other.
    EXPECT_EQ(n, lines);
    EXPECT_EQ(n, 2) << out.str();
}

// Five problems are expected: the two scene links, the self link, the dangling link and one
// ordinary fault in a template.
TEST(ValidateContent, ALinkLoopIsOneLineForItsFileAndTheCheckGoesOn) {
    RegisterTestComponents();
    ContentDir dir;
    nlohmann::json project = ProjectJson();
    // Level2 is left off the list but its link still lies in the folder, so it must be found by
    // looking there.
    project["scenes"] = {"Start", "Level1"};
    dir.WriteJson("project.json", project);
    dir.Write("scenes/Start.json", std::string(kStart));
    namespace fs = std::filesystem;
    // A link's relative target is taken from the link's own folder, so these two lead to each
    // other inside scenes.
    fs::create_symlink("Level2.json", dir.root / "scenes/Level1.json");  // a loop of two, listed
    fs::create_symlink("Level1.json", dir.root / "scenes/Level2.json");
    fs::create_symlink("self.json", dir.root / "templates/self.json");  // a loop of one
    fs::create_symlink("gone.json", dir.root / "templates/dangling.json");
    // A readable file with a plain mistake: its line shows that the links did not end the check
    // early.
    dir.Write("templates/wrong.json", R"({"object": {"name": "W", "colour": 1}})");
    std::ostringstream out;
    EXPECT_EQ(ValidateContent(dir.root, out), 5) << out.str();
    for (const char* file : {"scenes/Level1.json: (document)", "scenes/Level2.json: (document)",
                             "templates/self.json: (document)", "templates/dangling.json: (document)",
                             "templates/wrong.json: /object/colour"})
        EXPECT_NE(out.str().find(file), std::string::npos) << file << " in\n" << out.str();
}

}  // namespace
