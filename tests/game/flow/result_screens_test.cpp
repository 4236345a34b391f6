/*
 * Plays a level to its win or loss and checks what the result screens, fireworks, level line and
 * counters then show. ResultScene adds the screens to the flow scene, with authored positions that
 * the slide tests rely on. Its tests run one frame, tap to start, call Win or Lost, and then
 * measure time by counting frames at 60 a second. The level line and counter tests build their few
 * objects directly on a plain flow scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/content/transform_types.h"
#include "engine/core/registry.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/register_components.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register_components.h"
#include "engine/ui/rich_label.h"
#include "engine/ui/text.h"
#include "engine/tween/tweens.h"
#include "flow_fixture.h"
#include "foundation/core/rand.h"
#include "game/flow/counters.h"
#include "game/flow/salut_win.h"
#include "game/flow/ui_state_panel.h"
#include "game/flow/ui_state_smile.h"

namespace sg::test {
namespace {

using sg::Vector2;

// The flow scene with the result screens and counters of a level added to it.
class ResultScene {
public:
    // The level is stored before any screen exists, so whatever reads it during construction or at
    // the first frame finds the wanted number.
    explicit ResultScene(const std::filesystem::path& dataDir, int level = 1) : s(dataDir) {
        s.store->SetDataMain(DataMainPeremen::nLevel, Foundation::DataValue(std::int32_t{level}), false);
        sg::Scene& scene = *s.engine.activeScene();
        sg::Engine::Construction batch(s.engine);
        canvas = scene.CreateGameObject("Canvas");
        canvas->AddComponent<sg::RectTransform>();
        canvas->AddComponent<sg::Canvas>();

        win = Screen<silkgrove::UI_stateWin_C>("Win");
        lost = Screen<silkgrove::UI_stateLost_C>("Lost");
        // The casts to the common base are needed because a braced list must have a single element
        // type. Both panels get the same layout, so the win and loss slides can be checked against
        // the same authored heights.
        for (silkgrove::UI_statePanel* p :
             {static_cast<silkgrove::UI_statePanel*>(win), static_cast<silkgrove::UI_statePanel*>(lost)}) {
            p->RT_BG = Ui("BG", p->gameObject(), {0, 300});
            p->RT_TextWin = Ui("Title", p->RT_BG->gameObject(), {0, 50});
            p->GOB_Button = Ui("Button", p->RT_BG->gameObject(), {0, -200})->gameObject();
            p->textLevel =
                Ui("Level", p->RT_BG->gameObject(), {0, 0})->gameObject()->AddComponent<sg::Text>();
        }

        smile = Screen<silkgrove::UI_stateSmile>("Smile");
        smile->Modul_top_1 = Ui("Top", smile->gameObject(), {0, 200});
        smile->TextMain_2 =
            Ui("Text", smile->Modul_top_1->gameObject(), {0, 0})->gameObject()->AddComponent<sg::Text>();
        smile->SpriteMain_3 = Ui("Emoji", smile->Modul_top_1->gameObject(), {0, 0})
                                  ->gameObject()
                                  ->AddComponent<sg::RichLabel>();
        sg::GameObject* stars = Ui("Stars", smile->Modul_top_1->gameObject(), {0, -100})->gameObject();
        // Creation order matters: the tests fetch the stars by child index, with Star1 at index 0.
        for (const char* n : {"Star1", "Star2", "Star3"}) Ui(n, stars, {0, 0});
        smile->stars_4 = stars;
        // The button hangs from the screen itself and not from the top module. Its own later slide
        // is therefore not mixed with the movement of that module.
        smile->ButtonWin_5 = Ui("Button", smile->gameObject(), {0, -400});

        sg::GameObject* salutObject = scene.CreateGameObject("Salut");
        salut = salutObject->AddComponent<silkgrove::SalutWin>();
        for (const char* n : {"Firework1", "Firework2"})
            scene.CreateGameObject(n, salutObject->transform())->AddComponent<sg::ParticleSystem>();
        batch.Finish();
    }

    // Creates a screen under the canvas and returns its panel component. The context and the scene
    // state are added before the panel, so they are already on the object when the panel joins it.
    // Runs inside the constructor's batch, so the caller can still fill in the references before
    // Finish.
    template <class T>
    T* Screen(const std::string& name) {
        sg::GameObject* go = s.engine.activeScene()->CreateGameObject(name, canvas->transform());
        go->AddComponent<sg::RectTransform>();
        go->AddComponent<sg::ObjectContext>();
        go->AddComponent<Foundation::SceneState>();
        return go->AddComponent<T>();
    }
    // The position given here is the authored one, to which a slide has to return.
    sg::RectTransform* Ui(const std::string& name, sg::GameObject* parent, Vector2 at) {
        auto* rt = s.engine.activeScene()
                       ->CreateGameObject(name, parent->transform())
                       ->AddComponent<sg::RectTransform>();
        rt->SetAnchoredPosition(at);
        return rt;
    }
    // Searches the whole stack and not only its top, because one outcome can push several screens:
    // a win pushes both the win panel and the emoji screen.
    bool Pushed(Foundation::SceneState* state) const {
        for (int i = 0; i < s.states->Count(); ++i)
            if (s.states->StateAt(i) == state) return true;
        return false;
    }

    FlowScene s;
    sg::GameObject* canvas = nullptr;
    silkgrove::UI_stateWin_C* win = nullptr;
    silkgrove::UI_stateLost_C* lost = nullptr;
    silkgrove::UI_stateSmile* smile = nullptr;
    silkgrove::SalutWin* salut = nullptr;
};

// Every test here that builds a ResultScene or a level line runs this first, so it may be repeated
// many times in one process.
void RegisterUi() {
    sg::RegisterCoreComponents();
    sg::RegisterUiComponents();
    sg::RegisterGraphicsComponents();
    sg::RegisterContentTransform<sg::RectTransform>();
}

class ResultScreensTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterUi(); }
    sg::test::TempDir dir;
};

TEST_F(ResultScreensTest, TheWinPanelShowsTheEndedLevelAndItsButtonOnceTheBackgroundHasArrived) {
    ResultScene r(dir.Path(), 7);
    r.s.Frame();
    EXPECT_FALSE(r.win->GOB_Button->activeSelf());
    r.s.Tap();
    // Winning moves the stored level from 7 to 8, while the panel must name the level just played.
    r.s.game->Win();
    EXPECT_EQ(r.win->textLevel->text, "Level 7");  // the store holds 8 already
    EXPECT_TRUE(r.Pushed(r.win->State()));
    EXPECT_FALSE(r.Pushed(r.lost->State()));
    // The background starts 100 above its place and the title 150 above. The limits of 50 and 75
    // are half of that, so after one frame both must still have more than half of the way to go.
    r.s.Frame();
    // moved up at once, then sliding back
    EXPECT_GT(r.win->RT_BG->anchoredPosition().y, 300.0f + 50.0f);
    EXPECT_GT(r.win->RT_TextWin->anchoredPosition().y, 50.0f + 75.0f);
    r.s.Frames(100);  // 1.7 s
    EXPECT_FALSE(r.win->GOB_Button->activeSelf());
    // Together with the frames before, this makes 126 since the win, or 2.1 s. The check before it
    // stood at 101 frames, about 1.68 s, when the button had to be hidden still.
    r.s.Frames(25);  // past 2 s
    EXPECT_TRUE(r.win->GOB_Button->activeSelf());
    EXPECT_NEAR(r.win->RT_BG->anchoredPosition().y, 300.0f, 1e-3f);
    EXPECT_NEAR(r.win->RT_TextWin->anchoredPosition().y, 50.0f, 1e-3f);
}

// The win panel's label must still be empty, which shows that its handler never filled it in, and
// not just that the panel stayed off the stack. The 130 frames are about 2.2 s, enough for the
// button to appear.
TEST_F(ResultScreensTest, TheLostPanelAnswersOnlyALoss) {
    ResultScene r(dir.Path(), 7);
    r.s.Frame();
    r.s.Tap();
    r.s.game->Lost();
    EXPECT_EQ(r.lost->textLevel->text, "Level 7");
    EXPECT_TRUE(r.Pushed(r.lost->State()));
    EXPECT_FALSE(r.Pushed(r.win->State()));
    EXPECT_EQ(r.win->textLevel->text, "");
    r.s.Frames(130);
    EXPECT_TRUE(r.lost->GOB_Button->activeSelf());
    EXPECT_FALSE(r.win->GOB_Button->activeSelf());
    // the salute is for wins only
    for (auto& p : r.salut->Particles()) EXPECT_FALSE(p->gameObject()->activeSelf());
}

TEST_F(ResultScreensTest, TheEmojiScreenOnAWinPicksFromItsTablesAndPulsesTheStars) {
    Foundation::Rand::Seed(11);
    ResultScene r(dir.Path());
    r.s.Frame();
    r.s.Tap();
    r.s.game->Win();
    const auto& texts = r.smile->TextWin;
    EXPECT_NE(std::find(texts.begin(), texts.end(), r.smile->TextMain_2->text), texts.end())
        << r.smile->TextMain_2->text;
    const std::string& emoji = r.smile->SpriteMain_3->text;
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // prefix. The assertion must stop the test on failure, since the number is read from just
    // behind those eight characters; in "<sprite=10>" stoi reads 10 and ends at the bracket.
    ASSERT_EQ(emoji.rfind("<sprite=", 0), 0u) << emoji;
    const int sprite = std::stoi(emoji.substr(8));
    EXPECT_NE(std::find(r.smile->SpriteWin.begin(), r.smile->SpriteWin.end(), sprite),
              r.smile->SpriteWin.end());
    EXPECT_TRUE(r.Pushed(r.smile->State()));

    sg::Transform* star1 = r.smile->stars_4->transform()->GetChild(0);
    sg::Transform* star2 = r.smile->stars_4->transform()->GetChild(1);
    r.s.Frames(90 + 30);  // 1.5 s of delay, then half a second: star 1 at its largest
    EXPECT_NEAR(star1->localScale().x, 1.3f, 0.02f);
    EXPECT_NEAR(star2->localScale().x, 1.0f, 1e-3f);
    // Now 3 s after the win: 1.5 s of delay, one second for star 1 to grow and shrink, and half a
    // second for star 2 to grow.
    r.s.Frames(60);  // star 2's turn
    EXPECT_NEAR(star1->localScale().x, 1.0f, 0.02f);
    EXPECT_GT(star2->localScale().x, 1.2f);
    EXPECT_TRUE(r.smile->mySequence.IsActive());

    // Star 2 is caught near its largest on purpose. Had disabling completed or rewound the
    // sequence, the scale would have dropped back towards 1.
    r.smile->SetEnabled(false);  // disabling ends the stars
    EXPECT_FALSE(r.smile->mySequence.IsActive());
    EXPECT_GT(star2->localScale().x, 1.2f) << "stopped where they were, not run to their end";
    r.s.Frames(30);
    EXPECT_GT(star2->localScale().x, 1.2f);
}

// The emoji screen draws the text first, then the sprite, each over its whole table: with the same
// seed the screen shows the entries those two draws pick, for a win and for a loss.
TEST_F(ResultScreensTest, TheEmojiScreenDrawsItsTextThenItsSprite) {
    for (bool win : {true, false})
        for (std::uint32_t seed : {3u, 11u, 29u}) {
            SCOPED_TRACE(testing::Message() << (win ? "win" : "loss") << ", seed " << seed);
            ResultScene r(dir.Path());
            r.s.Frame();
            r.s.Tap();
            const auto& texts = win ? r.smile->TextWin : r.smile->TextLost;
            const auto& sprites = win ? r.smile->SpriteWin : r.smile->SpriteLost;
            // Seeded only after the scene is up and the level has started, so draws made until
            // then do not count. The expected entries are drawn first, text before sprite; the
            // same seed is then set again for the screen. Swapping the two draws, or adding
            // another before them, would change what the screen picks.
            Foundation::Rand::Seed(seed);
            const std::string text = texts[static_cast<std::size_t>(Foundation::Rand::Int(static_cast<int>(texts.size())))];
            const int sprite = sprites[static_cast<std::size_t>(Foundation::Rand::Int(static_cast<int>(sprites.size())))];
            Foundation::Rand::Seed(seed);
            if (win)
                r.s.game->Win();
            else
                r.s.game->Lost();
            EXPECT_EQ(r.smile->TextMain_2->text, text);
            EXPECT_EQ(r.smile->SpriteMain_3->text, "<sprite=" + std::to_string(sprite) + ">");
        }
}

// A loss takes its text and sprite from the tables for losses and hides the stars. The 200 frames
// run well past the 1.5 s delay, so a star sequence that was merely waiting would have shown
// itself.
TEST_F(ResultScreensTest, TheEmojiScreenOnALossShowsNoStars) {
    ResultScene r(dir.Path());
    r.s.Frame();
    r.s.Tap();
    r.s.game->Lost();
    const auto& texts = r.smile->TextLost;
    EXPECT_NE(std::find(texts.begin(), texts.end(), r.smile->TextMain_2->text), texts.end());
    const int sprite = std::stoi(r.smile->SpriteMain_3->text.substr(8));
    EXPECT_TRUE(sprite == 10 || sprite == 15) << sprite;
    EXPECT_FALSE(r.smile->stars_4->activeSelf());
    EXPECT_FALSE(r.smile->mySequence.IsActive());
    r.s.Frames(200);
    EXPECT_FALSE(r.smile->mySequence.IsActive());
}

// The size is asserted first because the loops over the particles would pass without checking
// anything if the list were empty.
TEST_F(ResultScreensTest, FireworksWaitSwitchedOffUntilTheWin) {
    ResultScene r(dir.Path());
    r.s.Frame();
    ASSERT_EQ(r.salut->Particles().size(), 2u);
    for (auto& p : r.salut->Particles()) EXPECT_FALSE(p->gameObject()->activeSelf());
    r.s.Tap();
    r.s.game->Win();
    for (auto& p : r.salut->Particles()) {
        EXPECT_TRUE(p->gameObject()->activeSelf());
        EXPECT_TRUE(p->isPlaying());
    }
}

// One slide-in of a result screen: the element, where it is authored, how far away it starts and
// when its slide begins and ends.
struct SlideCase {
    const char* name;
    bool win;  // the outcome that shows the screen
    // A function and not a pointer to the element, because the cases are built before any scene
    // exists. The test calls it once its own scene is ready.
    sg::RectTransform* (*element)(ResultScene&);
    // The offset is signed and added to the authored height: the emoji button rests at -400 and
    // starts at -400 - 200 = -600, below its place. The times are seconds counted from the
    // outcome.
    float authoredY, offsetY, delay, duration;
    bool elastic;  // swings about its place near the end: only the tween tells it has not ended
};
// Found by googletest when it prints a parameter, so a failure names the case instead of dumping
// its bytes.
void PrintTo(const SlideCase& c, std::ostream* os) {
    *os << c.name;
}

class SlideIn : public ::testing::TestWithParam<SlideCase> {};

// The element waits at the displaced place until its delay ends (still there just before), is
// still on its way just before the slide ends and rests at its authored place just after.
TEST_P(SlideIn, StartsDisplacedAndArrivesWhenItsSlideEnds) {
    const SlideCase& c = GetParam();
    RegisterUi();
    sg::test::TempDir dir;
    ResultScene r(dir.Path(), 4);
    r.s.Frame();
    r.s.Tap();
    sg::RectTransform* rt = c.element(r);
    // Before the outcome the element must be at its authored place. This ties the table's heights
    // to those set in ResultScene; changing one means changing the other.
    ASSERT_FLOAT_EQ(rt->anchoredPosition().y, c.authoredY);
    if (c.win)
        r.s.game->Win();
    else
        r.s.game->Lost();
    const float displaced = c.authoredY + c.offsetY;
    EXPECT_NEAR(rt->anchoredPosition().y, displaced, 1e-3f) << "moved at once";
    int frames = 0;
    // Takes a time since the outcome and runs only the frames still missing, so the times must be
    // given in rising order. Each one is rounded from the start and not from the last stop, which
    // keeps errors from adding up. For the emoji button 1.45 s is frame 87 and 1.6 s is frame 96,
    // so the second call runs 9 frames.
    auto runTo = [&](float seconds) {
        const int to = static_cast<int>(seconds * 60.0f + 0.5f);
        r.s.Frames(to - frames);
        frames = to;
    };
    // Without a delay there is no wait to observe: the slide is under way from the next frame on.
    if (c.delay > 0) {
        runTo(c.delay - 0.05f);
        EXPECT_NEAR(rt->anchoredPosition().y, displaced, 1e-3f) << "still waiting";
        runTo(c.delay + 0.1f);
        EXPECT_GT(std::abs(rt->anchoredPosition().y - displaced), 1.0f) << "on its way";
    }
    runTo(c.delay + c.duration - 0.05f);
    // The tween itself is asked, because an elastic slide can cross its resting place before it
    // ends. The height is checked only for slides that approach without swinging.
    EXPECT_TRUE(sg::Tweens::IsTweening(rt)) << "not yet arrived";
    if (!c.elastic) EXPECT_GT(std::abs(rt->anchoredPosition().y - c.authoredY), 1e-3f);
    runTo(c.delay + c.duration + 0.05f);
    EXPECT_FALSE(sg::Tweens::IsTweening(rt));
    // The end must be the authored height again; a slide that ended at its offset or short of the
    // target would leave the screen misplaced.
    EXPECT_NEAR(rt->anchoredPosition().y, c.authoredY, 1e-4f);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, 0.0f);
}

sg::RectTransform* WinBg(ResultScene& r) { return r.win->RT_BG.get(); }
sg::RectTransform* WinTitle(ResultScene& r) { return r.win->RT_TextWin.get(); }
sg::RectTransform* LostBg(ResultScene& r) { return r.lost->RT_BG.get(); }
sg::RectTransform* LostTitle(ResultScene& r) { return r.lost->RT_TextWin.get(); }
sg::RectTransform* SmileTop(ResultScene& r) { return r.smile->Modul_top_1.get(); }
sg::RectTransform* SmileButton(ResultScene& r) { return r.smile->ButtonWin_5.get(); }

// The panels appear for one outcome each, while the emoji screen appears for both and is expected
// to slide with the same numbers either way.
INSTANTIATE_TEST_SUITE_P(Screens, SlideIn,
                         ::testing::Values(SlideCase{"win panel", true, WinBg, 300, 100, 0, 2.0f, true},
                                           SlideCase{"win title", true, WinTitle, 50, 150, 0, 1.7f, true},
                                           SlideCase{"lost panel", false, LostBg, 300, 100, 0, 2.0f, true},
                                           SlideCase{"lost title", false, LostTitle, 50, 150, 0, 1.7f, true},
                                           SlideCase{"emoji top on a win", true, SmileTop, 200, 400, 0, 1.0f,
                                                     false},
                                           SlideCase{"emoji top on a loss", false, SmileTop, 200, 400, 0, 1.0f,
                                                     false},
                                           SlideCase{"emoji button on a win", true, SmileButton, -400, -200,
                                                     1.5f, 0.5f, false},
                                           SlideCase{"emoji button on a loss", false, SmileButton, -400,
                                                     -200, 1.5f, 0.5f, false}),
                         [](const ::testing::TestParamInfo<SlideCase>& i) {
                             // Test names may not contain spaces, so "win panel" becomes
                             // "win_panel".
                             std::string n = i.param.name;
                             for (char& ch : n)
                                 if (ch == ' ') ch = '_';
                             return n;
                         });

TEST_F(ResultScreensTest, TheStarsWaitTheirDelayThenPulseOneAfterAnotherEveryThreeSeconds) {
    ResultScene r(dir.Path());
    r.s.Frame();
    r.s.Tap();
    r.s.game->Win();
    sg::Transform* stars[3];
    for (int i = 0; i < 3; ++i) stars[i] = r.smile->stars_4->transform()->GetChild(i);
    // Rounds the scales to two decimals so that whole lists can be compared exactly: 1.2996
    // becomes 1.3, and a star at rest reads 1.
    auto scales = [&] {
        std::vector<float> out;
        for (sg::Transform* t : stars) out.push_back(std::round(t->localScale().x * 100.0f) / 100.0f);
        return out;
    };
    r.s.Frames(87);  // 1.45 s: the delay still runs
    EXPECT_EQ(scales(), (std::vector<float>{1, 1, 1}));
    r.s.Frames(6);  // 1.55 s: the first star grows
    EXPECT_GT(stars[0]->localScale().x, 1.0f);
    // This brings the count to 240 frames, or 4 s. Less the 1.5 s of delay, that is 2.5 s into the
    // cycle: two stars are done and the third is halfway through its second.
    r.s.Frames(2 * 60 + 27);  // 4 s: the third star's largest
    EXPECT_EQ(scales(), (std::vector<float>{1, 1, 1.3f}));
    r.s.Frames(30);  // 4.5 s: the first cycle is over
    EXPECT_EQ(scales(), (std::vector<float>{1, 1, 1}));
    // At 5 s the second cycle is half a second old, so star 1 is at its largest. The delay is not
    // repeated between cycles, or all three would still be at rest.
    r.s.Frames(30);  // 5 s: the next starts again from the first star
    EXPECT_EQ(scales(), (std::vector<float>{1.3f, 1, 1}));
}

// The line of five levels, for stored level `level`.
struct LineCase {
    int level;
    // Four numbers for a group of five: the fifth place has the goal picture instead of a label.
    std::vector<std::string> numbers;
    std::string circles;  // per circle: b passed, n current, - authored
    std::string bars;     // per bar: g greyed, - authored
    std::string goal;
};
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << "level " << c.level;
}

class LevelLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(LevelLine, ShowsTheGroupOfFive) {
    const LineCase& c = GetParam();
    RegisterUi();
    sg::test::TempDir dir;
    FlowScene s(dir.Path());
    sg::Engine& engine = s.engine;
    sg::Scene& scene = *engine.activeScene();
    // The four colours all differ, so each one found afterwards tells which branch set it, or that
    // nothing did. They are assigned and not blended, which is why they can be compared exactly.
    const sg::Color authored{0.5f, 0.5f, 0.5f, 1}, back{0, 1, 0, 1}, now{1, 1, 0, 1},
        grey{0.2f, 0.2f, 0.2f, 1};
    sg::Engine::Construction batch(engine);
    sg::GameObject* go = scene.CreateGameObject("Line");
    silkgrove::UI_LineLevels* l = go->AddComponent<silkgrove::UI_LineLevels>();
    for (int i = 0; i < 5; ++i) {
        auto* img = scene.CreateGameObject("c", go->transform())->AddComponent<sg::Image>();
        img->color = authored;
        l->cirkl.emplace_back(img);
    }
    // Bars and labels number one less than the circles: a bar belongs to each step between two
    // neighbouring circles.
    for (int i = 0; i < 4; ++i) {
        auto* img = scene.CreateGameObject("m", go->transform())->AddComponent<sg::Image>();
        img->color = authored;
        l->mesh.emplace_back(img);
        l->levelText.emplace_back(scene.CreateGameObject("t", go->transform())->AddComponent<sg::Text>());
    }
    l->ImageTarget = scene.CreateGameObject("goal", go->transform())->AddComponent<sg::Image>();
    l->colorBack = back;
    l->colorNow = now;
    l->colorGrey = grey;
    l->targetSprite = {"goal1", "goal2", "goal3"};
    batch.Finish();
    // The level is handed over directly; nothing is written to the store for it.
    l->Show(c.level);

    std::vector<std::string> numbers;
    for (auto& t : l->levelText) numbers.push_back(t->text);
    EXPECT_EQ(numbers, c.numbers);
    std::string circles, bars;
    // Turns the colours into one letter per circle, so a failure shows the whole line at once.
    for (auto& img : l->cirkl) circles += img->color == back ? 'b' : img->color == now ? 'n' : '-';
    for (auto& img : l->mesh) bars += img->color == grey ? 'g' : '-';
    EXPECT_EQ(circles, c.circles);
    EXPECT_EQ(bars, c.bars);
    EXPECT_EQ(l->ImageTarget->sprite, c.goal);
}

// The first number is (level - 1) / 5 * 5 + 1 in whole division: level 7 gives 6, with one circle
// passed, the second current and one bar greyed. Levels 5 and 6 stand on either side of a group's
// edge. Levels 16 and 40 lie in the fourth and eighth groups and both show the third goal, so the
// pictures stay at the last one and do not start over.
INSTANTIATE_TEST_SUITE_P(Cases, LevelLine,
                         ::testing::Values(LineCase{5, {"1", "2", "3", "4"}, "bbbbn", "gggg", "goal1"},
                                           LineCase{6, {"6", "7", "8", "9"}, "n----", "----", "goal2"},
                                           LineCase{7, {"6", "7", "8", "9"}, "bn---", "g---", "goal2"},
                                           LineCase{1, {"1", "2", "3", "4"}, "n----", "----", "goal1"},
                                           LineCase{16, {"16", "17", "18", "19"}, "n----", "----", "goal3"},
                                           LineCase{40, {"36", "37", "38", "39"}, "bbbbn", "gggg", "goal3"}));

TEST_F(ResultScreensTest, CountersReadTheStoreAndTheCoinCounterFollowsOnlyCoins) {
    sg::Scene* scene;
    FlowScene s(dir.Path());
    s.store->SetDataMain(DataMainPeremen::nLevel, Foundation::DataValue(std::int32_t{3}), false);
    s.store->SetDataMain(DataMainPeremen::countCoin, Foundation::DataValue(std::int32_t{40}), false);
    scene = s.engine.activeScene();
    silkgrove::UI_coin* coin;
    sg::Text* level;
    {
        sg::Engine::Construction batch(s.engine);
        sg::GameObject* l = scene->CreateGameObject("Level");
        level = l->AddComponent<sg::Text>();
        l->AddComponent<silkgrove::UI_nLevel>();
        coin = scene->CreateGameObject("Coins")->AddComponent<silkgrove::UI_coin>();
        // The label is set before the batch ends, so the counter has somewhere to write when it
        // first shows the coins.
        coin->textCoin = scene->CreateGameObject("Count")->AddComponent<sg::Text>();
        batch.Finish();
    }
    s.Frame();
    EXPECT_EQ(level->text, "3 Level");
    EXPECT_EQ(coin->textCoin->text, "40");
    // The new total, 40 + 5, must show without another frame: the counter answers the change in
    // the store itself.
    s.store->PlusDataMain(DataMainPeremen::countCoin, Foundation::DataValue(std::int32_t{5}), false);
    EXPECT_EQ(coin->textCoin->text, "45");
    // A marker that any refresh would overwrite with the coin count. It must survive changes of
    // the level and the speed, which shows that the counter ignores them; comparing with 45 again
    // could not tell a needless refresh from none.
    coin->textCoin->SetText("untouched");
    s.store->SetDataMain(DataMainPeremen::nLevel, Foundation::DataValue(std::int32_t{4}), false);
    s.store->SetDataMain(DataMainPeremen::speed, Foundation::DataValue(1.2f), false);
    EXPECT_EQ(coin->textCoin->text, "untouched");
    EXPECT_EQ(level->text, "3 Level");  // read once, at its first frame
}

}  // namespace
}  // namespace sg::test
