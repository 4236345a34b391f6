/*
 * Checks keys at three levels: the mapping between names and Key values, scripted keys travelling
 * through HeadlessPlatform into Input, and Keyboard turning raw down and up events into the set
 * held in each frame. Input derives its down and up edges from frame to frame, so the tests tick
 * or step one frame at a time and look at the result before the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/headless_platform.h"
#include "engine/platform/keyboard.h"

using namespace sg;

namespace {

TEST(Keys, EveryKeyIsFoundByItsNameAndUnknownNamesAreRefused) {
    // Relies on the keys being numbered without gaps up to Count, so a key added before Count is
    // covered with no change here.
    for (int i = 1; i < static_cast<int>(Key::Count); ++i) {
        const Key key = static_cast<Key>(i);
        EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
    }
    EXPECT_EQ(ParseKey("F12"), Key::F12);
    EXPECT_EQ(ParseKey("7"), Key::Digit7);
    EXPECT_EQ(KeyFromName("escape"), Key::None);  // case counts
    EXPECT_EQ(KeyFromName(""), Key::None);
    try {
        ParseKey("Hyper");
        FAIL();
    } catch (const EngineError& e) {
        EXPECT_NE(std::string(e.what()).find("'Hyper'"), std::string::npos) << e.what();
    }
}

// What Input reported for key N in one frame.
struct NSeen {
    bool down, held, up;
    bool operator==(const NSeen&) const = default;
};
void PrintTo(const NSeen& s, std::ostream* os) {
    *os << "{down " << s.down << ", held " << s.held << ", up " << s.up << "}";
}

TEST(Keys, AScriptDrivesKeysThroughTheHeadlessPlatformIntoInput) {
    Engine engine;
    ScriptedPointer script;
    // TapKey takes two frames, held in the first and up in the second. Each other call takes one,
    // so these six calls give the seven rows expected below.
    script.TapKey("N");
    script.Idle();
    script.PressKey("N");
    script.Press({10, 20});  // the pointer moves while N stays held
    script.Release({10, 20});
    script.ReleaseKey("N");
    HeadlessPlatform platform(100, 100, &script);
    Input& in = Input::Of(engine);
    in.SetSource(&platform);
    std::vector<NSeen> seen;
    std::vector<bool> pointerHeld;
    while (!script.Empty()) {
        engine.Tick(1 / 60.f);
        seen.push_back({in.KeyDown("N"), in.KeyHeld("N"), in.KeyUp("N")});
        pointerHeld.push_back(in.held());
    }
    const std::vector<NSeen> expected = {{true, true, false}, {false, false, true}, {false, false, false},
                                         {true, true, false}, {false, true, false}, {false, true, false},
                                         {false, false, true}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(pointerHeld, (std::vector<bool>{false, false, false, false, true, false, false}));
    EXPECT_FALSE(in.KeyHeld(Key::M));
    // A misspelled name throws at the call, where it could otherwise pass for a key that is not
    // held.
    EXPECT_THROW(in.KeyDown("Hyper"), EngineError);
    EXPECT_THROW(script.PressKey("Hyper"), EngineError);
}

// Raw key events between two frames; '+' down, '-' up, '!' focus lost.
struct KeyCase {
    // Also the suffix of the test's name, so it must be unique and made of letters and digits.
    std::string name;
    std::vector<std::string> frames;  // e.g. "+A -A" per frame
    std::vector<std::string> held;    // keys held at the end of each frame, e.g. "A B"
};
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

std::string Names(const KeySet& keys) {
    std::string s;
    // Names come out in the order ForEach visits the keys, not the order of the presses; the
    // expected strings must follow it.
    keys.ForEach([&](Key k) { s += (s.empty() ? "" : " ") + std::string(KeyName(k)); });
    return s;
}

class KeyboardCases : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyboardCases, FramesReportTheKeysHeld) {
    const KeyCase& c = GetParam();
    ASSERT_EQ(c.frames.size(), c.held.size());
    // One Keyboard serves all frames of a case, since a held key has to carry over from frame to
    // frame.
    Keyboard keyboard;
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
        keyboard.BeginFrame();
        std::size_t at = 0;
        const std::string& events = c.frames[i];
        // Splits at single spaces. For "+A -A" the first event ends at 2 and the next starts at 3;
        // its end becomes 5, `at` becomes 6 and the loop stops. Two spaces in a row would give an
        // empty event, on which substr(1) throws.
        while (at < events.size()) {
            std::size_t end = events.find(' ', at);
            if (end == std::string::npos) end = events.size();
            const std::string e = events.substr(at, end - at);
            at = end + 1;
            if (e == "!")
                keyboard.Cancel();
            else if (e[0] == '+')
                keyboard.Down(ParseKey(e.substr(1)));
            else
                keyboard.Up(ParseKey(e.substr(1)));
        }
        PointerFrame out;
        keyboard.EndFrame(out);
        EXPECT_EQ(Names(out.keys), c.held[i]) << "frame " << i;
    }
}

// A key counts for a frame if it is held at the end or went down during it. So "+A -A" still
// reports A once, and in "+B !" the fresh B is reported while A, pressed a frame earlier, is
// already gone.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyboardCases,
    ::testing::Values(KeyCase{"PressHoldRelease", {"+A", "", "-A"}, {"A", "A", ""}},
                      KeyCase{"TapInsideOneFrameIsHeldForThatFrame", {"+A -A", ""}, {"A", ""}},
                      KeyCase{"RepeatsChangeNothing", {"+A", "+A +A", "-A"}, {"A", "A", ""}},
                      KeyCase{"TapThenPressAgainInTheSameFrame", {"+A -A +A", "", "-A"}, {"A", "A", ""}},
                      KeyCase{"TwoKeys", {"+A +Left", "-A", "-Left"}, {"A Left", "Left", ""}},
                      KeyCase{"UpOfAKeyNotHeld", {"-A", "+B"}, {"", "B"}},
                      KeyCase{"FocusLostReleasesAll", {"+A", "+B !", ""}, {"A", "B", ""}}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

}  // namespace
