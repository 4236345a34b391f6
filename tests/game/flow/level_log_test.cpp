// Level event lines: the parts joined as written, numbers as the log has always printed them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/flow/level_log.h"

namespace sg::test {
namespace {

using silkgrove::LogLine;
using silkgrove::Num;

TEST(LevelLog, NumbersReadAsPrintfWroteThem) {
    struct Case {
        std::string_view got, want;
    };
    const Case cases[] = {
        {Num(0), "0"},
        {Num(-17), "-17"},
        {Num(12345678901LL), "12345678901"},
        {Num(2.5, 2), "2.50"},
        {Num(0.125, 2), "0.12"},  // round half to even, as "%.2f"
        {Num(-0.004, 2), "-0.00"},
        {Num(3.0, 0), "3"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

// Printed with two decimals, 1e300 takes 301 digits, a point and 2 more digits, 304 characters in
// all. Num keeps the first 47 of them, so the leading digits stay right and the tail is lost.
TEST(LevelLog, AFloatTooLongForTheBufferIsCutNotOverrun) {
    const Num huge(1e300, 2);
    const std::string_view text = huge;
    EXPECT_EQ(text.size(), 47u);
    EXPECT_EQ(text.substr(0, 3), "100");
}

class Lines : public sg::LogSink {
public:
    Lines() { sg::Log::PushSink(this); }
    ~Lines() override { sg::Log::PopSink(this); }
    void Write(sg::LogLevel level, std::string_view text) override {
        // Keeps Info lines alone, so output at other levels cannot upset the comparison. Each line
        // is copied into an owned string, which leaves the later check independent of how long the
        // passed view lives.
        if (level == sg::LogLevel::Info) lines.emplace_back(text);
    }
    std::vector<std::string> lines;
};

TEST(LevelLog, EachLineIsWrittenWholeAndTheNextStartsAfresh) {
    Lines log;
    LogLine("Web laid: ", std::string("StandartWeb"), ", length ", Num(2.25, 2));
    LogLine("level ", Num(3), " lost");
    // Two calls must give exactly two entries.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Web laid: StandartWeb, length 2.25", "level 3 lost"}));
}

}  // namespace
}  // namespace sg::test
