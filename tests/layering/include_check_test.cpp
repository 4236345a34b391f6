/*
 * Runs the include check over the real repository, found through an environment variable, and over
 * small trees written to a temporary folder. The fixture writes a tree that matches kTable before
 * each of its tests, so the faults a test gets back come from the files or rows it adds itself.
 * Those faults are compared by fragments of their sentences, which ties the tests to the wording,
 * the line numbers and in places the order. The table tests need no files: they look at the parsed
 * rows, or at the message of the TableError thrown.
 */
#include "tests/layering/include_check.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>

namespace sg::layering {
namespace {
namespace fs = std::filesystem;

// Puts one fault on each line, for failure messages and for searching the whole list at once:
// {"a", "b"} gives "a\nb\n", and an empty list gives "".
std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

TEST(IncludeCheckTest, TheSourceTreeKeepsItsLayers) {
    const char* source = std::getenv("SILKGROVE_SOURCE_DIR");
    // Has to be an ASSERT: it leaves the test before the null pointer reaches fs::path, which may
    // not be built from one.
    ASSERT_NE(source, nullptr) << "SILKGROVE_SOURCE_DIR names the repository";
    const LayerTable table = ReadLayerTable(fs::path(source) / "cmake/layers.txt");
    const std::vector<std::string> faults = CheckIncludes(source, table);
    EXPECT_TRUE(faults.empty()) << Joined(faults);
}

// A small tree that keeps its layers: a leaf only app/ includes, a wildcard, a relative include
// inside one folder, includes in comments, a test that drives the leaf, a pending folder that
// does not exist yet.
const char* const kTable = R"(
# folder : uses
engine/core : 
engine/ui : engine/core
engine/platform leaf : engine/core
foundation/core : engine/*
foundation/input : engine/* foundation/core
game/flow : engine/* foundation/core
game/world : engine/* foundation/core game/flow
game/future pending : engine/*
app/game : *
)";

// The commented includes in service.h point up to game/ and app/, so they would be reported if
// comments were read. The second one starts a line of its own inside the block comment, so the
// check must remember an open comment from one line to the next.
const std::map<std::string, std::string> kCleanTree = {
    {"engine/core/scene.h", "#pragma once\n#include <vector>\n"},
    {"engine/ui/button.h", "#pragma once\n#include \"engine/core/scene.h\"\n"},
    {"engine/platform/window.h", "#pragma once\n#include \"engine/core/scene.h\"\n"},
    {"foundation/core/service.h",
     "#pragma once\n#include \"engine/ui/button.h\"\n// #include \"game/flow/game_manager.h\"\n"
     "/* #include \"app/game/options.h\"\n#include \"app/game/options.h\" */\n"},
    {"foundation/input/touch.h", "#pragma once\n"},
    {"foundation/input/touch.cpp", "#include \"touch.h\"\n#include \"foundation/core/service.h\"\n"},
    {"game/flow/game_manager.h", "#pragma once\n#include \"foundation/core/service.h\"\n"},
    {"game/world/tree.h", "#pragma once\n#include \"game/flow/game_manager.h\"\n"},
    {"app/game/options.h", "#pragma once\n"},
    {"tests/support/temp_dir.h", "#pragma once\n#include \"engine/core/scene.h\"\n"},
    {"app/game/main.cpp", "#include \"engine/platform/window.h\"\n#include \"game/world/tree.h\"\n"},
    {"tests/foundation/input/touch_test.cpp",
     "#include \"engine/platform/window.h\"\n#include \"foundation/input/touch.h\"\n"},
};

// GoogleTest builds a new fixture object for each test, so files planted by one test are not seen
// through another's `tree`.
class IncludeCheckFixture : public ::testing::Test {
protected:
    // Must stay declared before `root`: members are initialized in the order of declaration, and
    // `root` reads tree.Path().
    sg::test::TempDir tree{"layering"};
    fs::path root = tree.Path();

    void SetUp() override {
        for (const auto& [path, text] : kCleanTree) Write(path, text);
    }

    // Takes a path relative to `root` and creates the folders above it. An existing file is
    // replaced, not appended to, and the temporary stream closes at the end of the statement, so
    // the text is on disk before a check reads it.
    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    }
    // Appends `extraRows` straight after kTable, which ends in a newline, so the rows start on a
    // line of their own. The table is parsed again on each call.
    std::vector<std::string> Check(const std::string& extraRows = "") {
        return CheckIncludes(root, ParseLayerTable(std::string(kTable) + extraRows, "layers.txt"));
    }
};

// The baseline for the tests below: their exact fault counts mean something only while the
// untouched tree gives none.
TEST_F(IncludeCheckFixture, ACleanTreeHasNoFaults) {
    const std::vector<std::string> faults = Check();
    EXPECT_TRUE(faults.empty()) << Joined(faults);
}

struct PlantedFault {
    const char* what;
    const char* file;
    // Carries its own quotes or angle brackets, so one row can plant either form.
    const char* include;  // written on line 3 of the file
    // A fragment to be found in the fault, not the whole sentence; some rows stop at "which points
    // up". A relative include is expected under its resolved path: ../../foundation/core/service.h
    // seen from engine/core becomes foundation/core/service.h.
    const char* expected;
};

// Each plants one include on line 3 of a file of the clean tree; the check names the file, the
// line and why.
const PlantedFault kPlanted[] = {
    {"engine to foundation", "engine/ui/button.cpp", "\"foundation/core/service.h\"",
     "engine/ui/button.cpp:3: includes foundation/core/service.h, which points up from engine/ to "
     "foundation/"},
    {"foundation to game", "foundation/input/touch.cpp", "\"game/flow/game_manager.h\"",
     "foundation/input/touch.cpp:3: includes game/flow/game_manager.h, which points up from foundation/ to "
     "game/"},
    {"game to app", "game/world/tree.cpp", "\"app/game/options.h\"",
     "game/world/tree.cpp:3: includes app/game/options.h, which points up from game/ to app/"},
    {"up by a relative path", "engine/core/scene.cpp", "\"../../foundation/core/service.h\"",
     "engine/core/scene.cpp:3: includes foundation/core/service.h, which points up"},
    {"up in angle brackets", "engine/core/scene.cpp", "<game/flow/game_manager.h>",
     "engine/core/scene.cpp:3: includes game/flow/game_manager.h, which points up"},
    {"a test up a layer", "tests/engine/ui/button_test.cpp", "\"foundation/core/service.h\"",
     "tests/engine/ui/button_test.cpp:3: includes foundation/core/service.h, which points up"},
    {"an undeclared sibling", "game/flow/game_manager.cpp", "\"game/world/tree.h\"",
     "game/flow/game_manager.cpp:3: includes game/world/tree.h, but game/flow does not use game/world"},
    {"a leaf outside app", "foundation/input/touch.cpp", "\"engine/platform/window.h\"",
     "foundation/input/touch.cpp:3: includes engine/platform/window.h of the leaf engine/platform, which "
     "only "
     "app/ may include"},
    {"a folder without a row", "engine/core/scene.cpp", "\"engine/nothing/thing.h\"",
     "engine/core/scene.cpp:3: includes engine/nothing/thing.h, whose folder engine/nothing has no row"},
};

TEST_F(IncludeCheckFixture, APlantedIncludeIsNamedWithItsLineAndWhy) {
    for (const PlantedFault& c : kPlanted) {
        SCOPED_TRACE(c.what);
        Write(c.file, std::string("// planted\n\n#include ") + c.include + "\n");
        const std::vector<std::string> faults = Check();
        // Exactly one fault, so that a planted include is not reported twice under different
        // rules. The ASSERT also guards faults[0] below.
        ASSERT_EQ(faults.size(), 1u) << Joined(faults);
        EXPECT_NE(faults[0].find(c.expected), std::string::npos) << faults[0];
        // The next row needs a tree without faults again, or it would count two. Removing the file
        // is enough, even where it replaced a clean one, because the planted files are .cpp files
        // that nothing in the tree includes.
        fs::remove(root / c.file);
    }
}

// Plants a mismatch in each direction: a folder on disk without a row, and a row without a folder.
TEST_F(IncludeCheckFixture, FoldersMustMatchTheTable) {
    Write("foundation/extra/thing.h", "#pragma once\n");
    const std::vector<std::string> faults = Check("foundation/gone : engine/*\n");
    // Two and no more: the pending game/future has no folder either, but must not be reported. The
    // lines below also fix the order, with the table's missing folder first.
    ASSERT_EQ(faults.size(), 2u) << Joined(faults);
    EXPECT_NE(faults[0].find("the table names foundation/gone, which does not exist"), std::string::npos);
    EXPECT_NE(faults[1].find("foundation/extra/thing.h: the folder foundation/extra has no row"),
              std::string::npos);
}

// Folders that use each other are refused (a cycle of three as well as one of two), also when
// one of them is built by the other's library (no CMakeLists.txt of its own, as engine/di).
TEST_F(IncludeCheckFixture, ACycleBetweenFoldersIsRefused) {
    // engine/di is left out of this list on purpose, so that it stands for a folder built by
    // another's library.
    for (const char* lib : {"engine/core", "engine/ui", "game/flow", "game/world", "game/spider"})
        Write(std::string(lib) + "/CMakeLists.txt", "");
    // Creates the folder engine/di as well; FolderCycles leaves out rows whose folder is missing,
    // so without it the pair at the end would give no cycle.
    Write("engine/di/container.h", "#pragma once\n#include \"engine/core/scene.h\"\n");
    Write("game/spider/spider.h", "#pragma once\n");
    const char* const cyclic = R"(
engine/core :
engine/di : engine/core
engine/ui : engine/core
game/flow : engine/* game/spider
game/world : engine/* game/flow
game/spider : engine/* game/world
)";
    // Without game/flow using game/spider the loop is open. engine/ui now reaches engine/core both
    // directly and through engine/di, which must not be taken for a cycle.
    const char* const acyclic = R"(
engine/core :
engine/di : engine/core
engine/ui : engine/core engine/di
game/flow : engine/*
game/world : engine/* game/flow
game/spider : engine/* game/world
)";
    const std::vector<std::string> faults = FolderCycles(root, ParseLayerTable(cyclic, "layers.txt"));
    ASSERT_EQ(faults.size(), 1u) << Joined(faults);
    // The loop could be entered at three folders but is reported once, starting from game/flow and
    // naming it again at the end.
    EXPECT_NE(faults[0].find("the folders game/flow -> game/spider -> game/world -> game/flow use each other"),
              std::string::npos)
        << faults[0];
    const std::vector<std::string> none = FolderCycles(root, ParseLayerTable(acyclic, "layers.txt"));
    EXPECT_TRUE(none.empty()) << Joined(none);

    // engine/di has no CMakeLists.txt here, so engine/core's library builds it: the pair is a
    // cycle all the same, and the whole check says so.
    const char* const coreAndDi = R"(
engine/core : engine/di
engine/di : engine/core
)";
    const std::vector<std::string> pair = FolderCycles(root, ParseLayerTable(coreAndDi, "layers.txt"));
    ASSERT_EQ(pair.size(), 1u) << Joined(pair);
    EXPECT_NE(pair[0].find("engine/core -> engine/di -> engine/core"), std::string::npos) << pair[0];
    // This table has just two rows while the tree holds more folders, so other faults are expected
    // too; the test searches the joined text instead of counting.
    const std::vector<std::string> all = CheckIncludes(root, ParseLayerTable(coreAndDi, "layers.txt"));
    EXPECT_NE(Joined(all).find("a cycle between folders"), std::string::npos) << Joined(all);
}

TEST(LayerTableTest, WildcardsNameEveryEngineFolderButTheLeaves) {
    const LayerTable t = ParseLayerTable(kTable, "layers.txt");
    EXPECT_EQ(t.Find("foundation/core")->uses, (std::vector<std::string>{"engine/core", "engine/ui"}));
    EXPECT_EQ(t.Find("app/game")->uses.size(), t.rows.size() - 1);  // everything but itself
    EXPECT_TRUE(t.Find("engine/platform")->leaf);
    EXPECT_TRUE(t.Find("game/future")->pending);
}

TEST(LayerTableTest, ABadRowIsRefusedWithItsLine) {
    const struct {
        const char* row;
        const char* expected;
    } cases[] = {
        {"engine/io : foundation/core",
         "layers.txt:3: engine/io uses foundation/core, which is a layer above it"},
        {"foundation/data : engine/platform", "layers.txt:3: foundation/data uses the leaf engine/platform"},
        {"game/flow : game/nowhere", "layers.txt:3: game/flow uses game/nowhere, which has no row"},
        {"foundation/data : *", "layers.txt:3: only app/ rows may use '*'"},
        {"engine/io", "layers.txt:3: expected '<folder> [leaf] [pending] : <folders>'"},
        {"engine/io lief : engine/core", "layers.txt:3: unknown mark 'lief'"},
        {"tools/mono : engine/core", "layers.txt:3: expected a folder such as engine/core"},
        {"engine/core : ", "layers.txt:3: engine/core already has a row (line 1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const std::string text = std::string("engine/core :\nengine/platform leaf : engine/core\n") + c.row +
                                 "\nfoundation/core : engine/*\n";
        try {
            ParseLayerTable(text, "layers.txt");
            // Reached only if the parser threw nothing; an exception of another type passes the
            // catch below and fails the test through GoogleTest.
            ADD_FAILURE() << "accepted";
        } catch (const TableError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace sg::layering
