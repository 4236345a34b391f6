// Content files shaped to crash the reader or the physics behind it are refused with a message at
// their place.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "content_fixture.h"
#include "engine/content/scene_loader.h"
#include "engine/content/validate_content.h"
#include "engine/physics/register_components.h"

using namespace sg;
using namespace sg::test;

namespace {

TEST(HostileContent, ALongChainOfTemplatesIsRefusedAtItsDepthNotByTheStack) {
    RegisterTestComponents();
    // Each template places the next once: every file is flat, the chain is deeper than any file may
    // nest (without the bound, a few thousand overflowed the stack).
    ContentDir dir;
    dir.WriteJson("project.json", ProjectJson());
    // Comfortably more than the 200 levels allowed, yet small enough to write out as files
    // quickly.
    const int kChain = 300;
    for (int i = 0; i < kChain; ++i) {
        nlohmann::json object = {{"name", "T" + std::to_string(i)}};
        // The last template, t299, has no child, so the chain ends and is not a cycle: the depth
        // is the thing being refused.
        if (i + 1 < kChain) object["children"] = {{{"template", "t" + std::to_string(i + 1)}}};
        dir.WriteJson("templates/t" + std::to_string(i) + ".json", {{"object", object}});
    }
    dir.Write("scenes/Start.json", R"({"objects": [{"template": "t0"}]})");
    // The project lists three scenes, so the other two are supplied as plain valid files and add
    // no problems of their own.
    dir.Write("scenes/Level1.json", R"({"objects": [{"name": "A"}]})");
    dir.Write("scenes/Level2.json", R"({"objects": [{"name": "A"}]})");
    std::ostringstream out;
    // At least one, since the number of times the same chain is reported is not fixed here.
    EXPECT_GE(ValidateContent(dir.root, out), 1);
    EXPECT_NE(out.str().find("nested deeper than 200 levels, counting those of the templates"),
              std::string::npos)
        << out.str().substr(0, 2000);

    Engine engine;
    // The same content goes through the runtime loader as well, which must stop at the same bound
    // by throwing instead of printing a report.
    SceneLoader& loader = SceneLoader::Install(engine, dir.root);
    try {
        loader.LoadScene("Start");
        FAIL() << "was loaded";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("nested deeper than 200"), std::string::npos) << e.what();
    }
}

TEST(HostileContent, MeshIndicesOutsideTheirVerticesAreRefusedAtTheField) {
    RegisterTestComponents();
    RegisterPhysicsComponents();
    struct Case {
        const char* indices;
        const char* problem;
    };
    // There are three vertices, so valid indices run from 0 to 2. The messages give the value and
    // then its position: in [0, 1, 3] the index 3 stands at 2. The last list has valid indices but
    // is not a multiple of three long.
    const Case cases[] = {
        {"[0, 1, 3]", "index 3 at 2 is outside the 3 vertices"},
        {"[0, -1, 2]", "index -1 at 1 is outside the 3 vertices"},
        {"[0, 1]", "2 indices are not whole triangles"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.indices);
        // A new directory for each case, so no file of an earlier case is validated again.
        ContentDir dir;
        dir.WriteJson("project.json", ProjectJson());
        // The index list is spliced in as text, and the closing part after it ends the fields, the
        // component, its list, the object, the object list and the document, in that order.
        dir.Write("scenes/Start.json", std::string(R"({"objects": [{"name": "Floor", "components": [
            {"type": "MeshCollider", "fields": {"vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "indices": )") +
                                           c.indices + "}}]}]}");
        dir.Write("scenes/Level1.json", R"({"objects": [{"name": "A"}]})");
        dir.Write("scenes/Level2.json", R"({"objects": [{"name": "A"}]})");
        std::ostringstream out;
        // Exactly one, so a bad mesh is reported once and the rest of the small project adds
        // nothing.
        EXPECT_EQ(ValidateContent(dir.root, out), 1) << out.str();
        EXPECT_NE(out.str().find("scenes/Start.json: /objects/0/components/0/fields/indices"),
                  std::string::npos)
            << out.str();
        EXPECT_NE(out.str().find(c.problem), std::string::npos) << out.str();
    }
}

}  // namespace
