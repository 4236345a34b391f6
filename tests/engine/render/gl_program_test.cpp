// Shader programs are compiled as the current context's dialect: one source, the #version line
// and ES's precisions put before it, and every failure told with the driver's info log.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/gl.h"
#include "engine/render/gl_program.h"
#include "tests/engine/render/render_fixture.h"

using namespace sg;
using namespace sg::test;
using ::testing::AllOf;
using ::testing::HasSubstr;

namespace {

class GlProgram : public ::testing::TestWithParam<OffscreenGl::Api> {
protected:
    void SetUp() override { gl = SharedContext(GetParam(), glReason); }
    bool es() const { return GetParam() == OffscreenGl::Api::Es30; }
    GlslDialect dialect() const { return es() ? GlslDialect::Es300 : GlslDialect::Core330; }
    // The message of the EngineError LinkProgram throws ("" when it links).
    std::string Failure(const char* vertex, const char* fragment) {
        try {
            glDeleteProgram(LinkProgram(dialect(), vertex, fragment, "probe"));
            return "";
        } catch (const EngineError& e) {
            return e.what();
        }
    }
    OffscreenGl* gl = nullptr;
    std::string glReason;
};

const char* kVertex = "layout(location = 0) in vec3 aPos;\nvoid main() { gl_Position = vec4(aPos, 1.0); }\n";

TEST_P(GlProgram, TheDialectIsReadFromTheContext) {
    SG_REQUIRE_GL();
    EXPECT_EQ(CurrentGlslDialect(), dialect()) << gl->Description();
}

TEST_P(GlProgram, ASourceWithoutVersionLineCompilesAndWhatEsLacksFailsOnlyThereWithTheLog) {
    SG_REQUIRE_GL();
    EXPECT_EQ(Failure(kVertex, "out vec4 frag;\nvoid main() { frag = vec4(0.5); }\n"), "");
    // An int where a float goes: GLSL 3.30 converts it, GLSL ES 3.00 refuses it.
    const std::string message = Failure(kVertex,
                                        "out vec4 frag;\nvoid main() {\n    float x = 1;\n"
                                        "    frag = vec4(x);\n}\n");
    if (!es()) {
        EXPECT_EQ(message, "");
        EXPECT_THAT(
            Failure(kVertex, "out vec4 frag;\nvoid main() {\n    frag = vec4(y);\n}\n"),
            AllOf(HasSubstr("probe fragment shader does not compile as GLSL 3.30 core"), HasSubstr(":3(")));
        return;
    }
    EXPECT_THAT(message, AllOf(HasSubstr("probe fragment shader does not compile as GLSL ES 3.00"),
                               HasSubstr("error")));
    // The line the log names is the source's own, not one shifted by the preamble.
    EXPECT_THAT(message, HasSubstr(":3("));
}

TEST_P(GlProgram, AProgramWhoseStagesDisagreeFailsToLinkWithTheLog) {
    SG_REQUIRE_GL();
    const std::string message =
        Failure("out vec3 vTint;\nvoid main() { vTint = vec3(1.0); gl_Position = vec4(0.0); }\n",
                "in vec2 vTint;\nout vec4 frag;\nvoid main() { frag = vec4(vTint, 0.0, 1.0); }\n");
    EXPECT_THAT(message, AllOf(HasSubstr("probe program does not link"), HasSubstr("vTint")));
}

TEST_P(GlProgram, ABrokenStageIsNamedInItsMessage) {
    SG_REQUIRE_GL();
    EXPECT_THAT(Failure("void main() { gl_Position = vec4(0.0) }\n",
                        "out vec4 frag;\nvoid main() { frag = vec4(1.0); }\n"),
                HasSubstr("probe vertex shader does not compile"));
}

INSTANTIATE_TEST_SUITE_P(Contexts, GlProgram,
                         ::testing::Values(OffscreenGl::Api::Core33, OffscreenGl::Api::Es30),
                         [](const ::testing::TestParamInfo<OffscreenGl::Api>& info) {
                             return std::string(ApiName(info.param));
                         });

}  // namespace
