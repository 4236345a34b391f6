// The result screens of the shipped levels as a player meets them: each end of a level brings up
// exactly one screen, the style its level table names, with one button that a tap reaches and
// that takes the player on to the right scene; a win also sets off fireworks in view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/camera.h"
#include "engine/graphics/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "foundation/hand/hand_joystick.h"
#include "foundation/scenes/scene_load_button.h"
#include "game/flow/game_manager.h"
#include "game/flow/salut_win.h"
#include "game/flow/ui_state_panel.h"
#include "game/flow/ui_state_smile.h"
#include "tests/app/game/game_run.h"
#include "tests/support/temp_dir.h"

namespace sg::test {
namespace {

using sg::Vector2;
using Status = silkgrove::GameManager::StatusGame;

struct Outcome {
    int level;
    bool won;
    const char* screen;  // the one screen that comes up
    int next;            // the level scene its button leads to
};

std::string Describe(const Outcome& o) {
    return "level " + std::to_string(o.level) + (o.won ? " won" : " lost");
}

// The result screens whose scene state is on show.
std::vector<sg::GameObject*> ShownScreens(const sg::Engine& engine) {
    std::vector<sg::GameObject*> shown;
    std::vector<silkgrove::UI_statePanel*> panels;
    engine.FindObjectsOfType(panels);
    for (auto* p : panels)
        if (p->State() && p->State()->IsVisible()) shown.push_back(p->gameObject());
    std::vector<silkgrove::UI_stateSmile*> smiles;
    engine.FindObjectsOfType(smiles);
    for (auto* s : smiles)
        if (s->State() && s->State()->IsVisible()) shown.push_back(s->gameObject());
    return shown;
}

Vector2 Centre(sg::Button* b) {
    sg::Vector3 corners[4];
    static_cast<sg::RectTransform*>(b->transform())->GetWorldCorners(corners);
    return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
}

// The scene-loading buttons that a tap at their centre lands on.
std::vector<sg::Button*> ReachableSceneButtons(sg::Engine& engine) {
    std::vector<sg::Button*> buttons, reachable;
    engine.FindObjectsOfType(buttons);
    sg::EventSystem* events = sg::EventSystem::Current(engine);
    for (sg::Button* b : buttons) {
        if (!b->gameObject()->GetComponent<Foundation::SceneLoadButton>() || !b->IsInteractable()) continue;
        sg::GameObject* hit = events ? events->RaycastTop(Centre(b)) : nullptr;
        if (hit && (hit == b->gameObject() || hit->transform()->IsChildOf(b->transform())))
            reachable.push_back(b);
    }
    return reachable;
}

// The fireworks' particles alive now, and how many of them the camera sees.
struct Sparks {
    int alive = 0;
    int inView = 0;
};
Sparks FireworkSparks(sg::Engine& engine) {
    Sparks sparks;
    sg::Camera* camera = sg::Camera::main(engine);
    std::vector<silkgrove::SalutWin*> salutes;
    engine.FindObjectsOfType(salutes);
    for (auto* salut : salutes) {
        std::vector<sg::ParticleSystem*> systems;
        salut->gameObject()->GetComponentsInChildren(systems);
        for (auto* ps : systems)
            for (const auto& p : ps->particles()) {
                ++sparks.alive;
                const sg::Vector3 v =
                    camera ? camera->WorldToViewportPoint(p.position) : sg::Vector3{-1, -1, -1};
                if (v.z > 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1) ++sparks.inView;
            }
    }
    return sparks;
}

void PrintTo(const Outcome& o, std::ostream* os) {
    *os << Describe(o);
}

class LevelResult : public testing::TestWithParam<Outcome> {};

TEST_P(LevelResult, ShowsOneScreenWhoseButtonGoesOn) {
    const Outcome o = GetParam();
    sg::test::TempDir dir;
    GameRun run(dir.Path(), o.level);
    if (o.won) {
        // Begun by the autoplayer's first tap; then won as the grown tree wins it (playing every
        // level to its win is what the level tests do).
        run.Play(0, 3.0);
        auto* game = run.engine->FindObjectOfType<silkgrove::GameManager>();
        ASSERT_NE(game, nullptr);
        ASSERT_EQ(game->statusGame, Status::Game);
        game->Win();
    } else {
        // Given up through the HUD's restart control, as a stuck player does.
        run.player.SetRestartAfter(3.0f);
        run.Play(1, 120);
        ASSERT_FALSE(run.player.Records().empty());
        ASSERT_TRUE(run.player.Records().back().lost);
    }
    // From here on the finger is this test's: the screens come in and their buttons arrive.
    sg::ScriptedPointer finger;
    sg::Input::Of(*run.engine).SetSource(&finger);
    run.Play(0, 2.5);

    const std::vector<sg::GameObject*> shown = ShownScreens(*run.engine);
    ASSERT_EQ(shown.size(), 1u) << Describe(o);
    EXPECT_EQ(shown[0]->name, o.screen) << Describe(o);
    const std::vector<sg::Button*> buttons = ReachableSceneButtons(*run.engine);
    ASSERT_EQ(buttons.size(), 1u) << Describe(o);
    EXPECT_TRUE(buttons[0]->transform()->IsChildOf(shown[0]->transform())) << Describe(o);
    // A win sets the fireworks off where the player looks; a loss leaves them dark.
    const Sparks sparks = FireworkSparks(*run.engine);
    if (o.won) {
        EXPECT_GT(sparks.alive, 0) << Describe(o);
        EXPECT_GT(sparks.inView, sparks.alive / 2) << Describe(o);  // a few fall out of the frame
    } else {
        EXPECT_EQ(sparks.alive, 0) << Describe(o);
    }

    // The tap loads the start scene, which plays the stored level: the next after a win, the same
    // one again after a loss.
    // No joystick ring comes up under the finger that presses it (the level's opening hint).
    const Vector2 at = Centre(buttons[0]);
    finger.Hold(at, 2);
    run.Play(0, 2.0 / 60);
    std::vector<Foundation::HandJoystick*> rings;
    run.engine->FindObjectsOfType(rings, true);
    for (auto* ring : rings)
        EXPECT_FALSE(ring->isShow || ring->gameObject()->activeInHierarchy()) << Describe(o);
    finger.Release(at);
    finger.Idle(1);
    bool passedStart = false;
    for (int i = 0; i < 60 * 10; ++i) {
        run.Play(0, 1.0 / 60);
        if (run.loader->activeSceneName() == "Start") passedStart = true;
        if (passedStart && run.loader->activeSceneName() == "Level" + std::to_string(o.next)) break;
    }
    EXPECT_TRUE(passedStart) << Describe(o);
    EXPECT_EQ(run.loader->activeSceneName(), "Level" + std::to_string(o.next)) << Describe(o);
    EXPECT_EQ(run.StoredLevel(), o.next) << Describe(o);
    EXPECT_TRUE(ShownScreens(*run.engine).empty()) << Describe(o);
}

// Odd levels carry the emoji screen, which answers both outcomes; even levels the two panels.
// Every level that play can be given up in is lost once; a win of each style.
std::vector<Outcome> Outcomes() {
    std::vector<Outcome> cases;
    for (int level = 3; level <= 20; ++level)
        cases.push_back({level, false, level % 2 ? "ResultSmile" : "ResultLost", level});
    cases.push_back({3, true, "ResultSmile", 4});
    cases.push_back({4, true, "ResultWin", 5});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelResult, testing::ValuesIn(Outcomes()),
                         [](const testing::TestParamInfo<Outcome>& info) {
                             return "Level" + std::to_string(info.param.level) +
                                    (info.param.won ? "Won" : "Lost");
                         });

}  // namespace
}  // namespace sg::test
