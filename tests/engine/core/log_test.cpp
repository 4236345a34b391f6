// A log line is safe to print whatever it quotes: control bytes shown, a NUL not cutting it short,
// a long value shortened with what was left off; a clean line reaches the sink unchanged.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/bounded_file.h"
#include "engine/core/log.h"

namespace {

TEST(Log, ControlBytesAreShownLongLinesShortenedAndANulCutsNothing) {
    struct Case {
        std::string text;
        std::string logged;
    };
    const Case cases[] = {
        {"Spider ate victim", "Spider ate victim"},
        {std::string("scene \"a\0b\" loaded", 18), "scene \"a\\x00b\" loaded"},
        {"name \x1b[2J\x1b[31mred", "name \\x1b[2J\\x1b[31mred"},
        {"line one\nwarning: forged", "line one\\x0awarning: forged"},
        {"tab\tand\x7f", "tab\\x09and\\x7f"},
        {"k\xc3\xa4fer", "k\xc3\xa4fer"},  // UTF-8 letters stay as they are
    };
    for (const Case& c : cases) {
        sg::LogCapture log;
        sg::Log::Warning(c.text);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].text, c.logged);
    }
    sg::LogCapture log;
    sg::Log::Info("value " + std::string(10000, 'x'));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_LE(log.lines[0].text.size(), sg::Log::kMaxLineBytes + 40);
    EXPECT_NE(log.lines[0].text.find("... (6006 more bytes)"), std::string::npos);
}

TEST(Log, ListenersHearTheSafeLineToo) {
    struct Listener : sg::LogListener {
        std::string last;
        void Heard(sg::LogLevel, std::string_view text) override { last = std::string(text); }
    } heard;
    sg::Log::AddListener(&heard);
    sg::LogCapture quiet;
    sg::Log::Info(std::string("a\0b", 3));
    sg::Log::RemoveListener(&heard);
    EXPECT_EQ(heard.last, "a\\x00b");
}

}  // namespace

// Messages quote names with the log's escaping, cut to their own length with a bare "...".
TEST(PrintableForMessage, EscapesAsTheLogDoesAndCutsAtItsLength) {
    struct Case {
        std::string text;
        std::size_t maxChars;
        std::string shown;
    };
    const Case cases[] = {
        {"level\n2", 80, "level\\x0a2"},
        {"abcdef", 6, "abcdef"},                      // exactly the length: nothing cut
        {"abcdefg", 6, "abcdef..."},                  // one over
        {"ab\x1b" "cdef", 6, "ab\\x1b..."},           // an escape counts at its shown width
        {std::string("\0\0", 2), 80, "\\x00\\x00"},
    };
    for (const Case& c : cases) EXPECT_EQ(sg::PrintableForMessage(c.text, c.maxChars), c.shown) << c.text;
}
