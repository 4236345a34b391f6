/*
 * Checks the debug output helpers: how numbers and vectors become text, which level and wording
 * reach the log, and what remains when debugging is compiled out. The logging tests hold a capture
 * while they call the helpers and then inspect the captured lines. They must pass in both kinds of
 * build, so they branch on the compile-time flag and expect an empty log when it is off.
 */
#include "foundation/core/debug_only.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace Foundation {
namespace {

// Values and their text as the platform's formatter writes them with "#.##".
TEST(DebugOnlyFormat, ComponentFormatFollowsThePlatformsCustomFormat) {
    struct Case {
        float value;
        const char* text;
    };
    // The value is first rounded to seven significant digits and then to two decimals, with halves
    // going away from zero. The float nearest 1.005 is slightly below it, but seven digits give
    // 1.005000 and so "1.01". The same first step turns 16777216 into 16777220. A leading zero is
    // dropped, and what rounds to zero becomes empty text without a minus sign.
    const Case cases[] = {
        {0.0f, ""},
        {-0.0f, ""},
        {0.5f, ".5"},
        {-0.5f, "-.5"},
        {1.5f, "1.5"},
        {2.0f, "2"},
        {0.125f, ".13"},
        {-0.125f, "-.13"},
        {0.004f, ""},
        {-0.004f, ""},
        {0.005f, ".01"},
        {-0.005f, "-.01"},
        {1.005f, "1.01"},
        {2.675f, "2.68"},
        {1.445f, "1.45"},
        {1.455f, "1.46"},
        {1.995f, "2"},
        {9.995f, "10"},
        {-9.995f, "-10"},
        {0.0149f, ".01"},
        {3.14159f, "3.14"},
        {100.0f, "100"},
        {10.1f, "10.1"},
        {0.99999f, "1"},
        {123456.789f, "123456.8"},
        {16777216.0f, "16777220"},
        {10000005.0f, "10000010"},
        {1e10f, "10000000000"},
        {1e-10f, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(DebugOnly::FormatComponent(c.value), c.text) << c.value;
    EXPECT_EQ(DebugOnly::FormatComponent(std::numeric_limits<float>::quiet_NaN()), "NaN");
    EXPECT_EQ(DebugOnly::FormatComponent(-std::numeric_limits<float>::infinity()), "-Infinity");
    // A zero component leaves an empty place between the commas.
    EXPECT_EQ(DebugOnly::Text(sg::Vector3(1.5f, 0, -2.25f)), "(1.5, , -2.25)");
}

TEST(DebugOnly, WritesToTheLogOnlyInDevelopmentBuilds) {
    sg::LogCapture capture;
    DebugOnly::Message("Spider ate victim");
    DebugOnly::Warn("careful");
    DebugOnly::Error("broken");
    // A check that holds writes nothing, so the five calls give four lines.
    DebugOnly::Check(true, "never shown");
    DebugOnly::Check(false, "web has no start");
    if constexpr (!DebugOnly::enabled) {
        EXPECT_TRUE(capture.lines.empty());
        return;
    }
    // Asserted, not just expected, because the lines are indexed below.
    ASSERT_EQ(capture.lines.size(), 4u);
    EXPECT_EQ(capture.lines[0].level, sg::LogLevel::Info);
    EXPECT_EQ(capture.lines[0].text, "Spider ate victim");
    EXPECT_EQ(capture.lines[1].level, sg::LogLevel::Warning);
    EXPECT_EQ(capture.lines[2].level, sg::LogLevel::Error);
    EXPECT_EQ(capture.lines[3].level, sg::LogLevel::Error);
    EXPECT_EQ(capture.lines[3].text, "Debug check failed: web has no start");
}

// Each call writes a single line in which entries follow one another as position, dash, text and
// dots, with no separator between them. An empty list still writes its line, with empty text.
TEST(DebugOnly, ListsWriteOneLineWithEveryPositionAndText) {
    sg::LogCapture capture;
    DebugOnly::List_Vector2({{1.5f, 2.0f}, {0.0f, -0.5f}});
    DebugOnly::List_Vector3({{0.125f, 1, 2}});
    DebugOnly::List(std::vector<int>{7, 8});
    DebugOnly::List(std::vector<std::string>{});
    DebugOnly::List(std::vector<bool>{true, false});
    const std::array<std::string, 2> names{"fly", "enemy"};
    DebugOnly::Array(names);
    // Plain floats do not go through the component format: 0.1 keeps its leading zero here, while
    // -0.5 inside a vector is written as "-.5".
    const float values[] = {0.1f, 2.5f};
    DebugOnly::Array(values);
    if constexpr (!DebugOnly::enabled) {
        EXPECT_TRUE(capture.lines.empty());
        return;
    }
    std::vector<std::string> texts;
    for (const sg::LogLine& line : capture.lines) {
        EXPECT_EQ(line.level, sg::LogLevel::Info);
        texts.push_back(line.text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "0 - (1.5, 2) ...1 - (, -.5) ...",
                         "0 - (.13, 1, 2) ...",
                         "0 - 7 ...1 - 8 ...",
                         "",
                         "0 - True ...1 - False ...",
                         "0 - fly ...1 - enemy ...",
                         "0 - 0.1 ...1 - 2.5 ...",
                     }));
}

TEST(DebugOnly, DebugOnlyMacroDropsTheWholeStatementOutsideDevelopmentBuilds) {
    int evaluated = 0;
    // The increment sits inside the argument to show that it is not even evaluated when debugging
    // is off; code with side effects must therefore stay out of this macro.
    SG_DEBUG_ONLY(DebugOnly::Message(std::to_string(++evaluated)));
    EXPECT_EQ(evaluated, DebugOnly::enabled ? 1 : 0);
}

}  // namespace
}  // namespace Foundation
