#pragma once
// The panel-style result screens: UI_stateWin_C on a win, UI_stateLost_C on a loss. Each pushes
// the scene state on its own object, slides its background and title in and shows its button
// (whose action is authored in the scene) once the background has arrived.
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "foundation/core/abstract_behaviour.h"
#include "foundation/core/scene_state.h"
#include "foundation/core/scene_state_manager.h"
#include "game/flow/game_events.h"
#include "game/flow/game_manager.h"

namespace silkgrove {

// What the two panels share; each observes its own list of the game manager.
class UI_statePanel : public Foundation::AbstractBehaviour {
public:
    // Authored: the panel background, the panel title, the panel's button, the level label.
    sg::Ref<sg::RectTransform> RT_BG;
    sg::Ref<sg::RectTransform> RT_TextWin;
    sg::Ref<sg::GameObject> GOB_Button;
    sg::Ref<sg::Text> textLevel;

    // Slide-ins: units above the authored place, seconds.
    static constexpr float kBgOffset = 100.0f;
    static constexpr float kBgDuration = 2.0f;
    static constexpr float kTitleOffset = 150.0f;
    static constexpr float kTitleDuration = 1.7f;

    void Fields(sg::FieldVisitor& v) override;
    void Inject(sg::Injector& in) override {
        in.Require(gameManager);
        in.Require(sceneStateManager);
    }
    void Awake() override;
    void Start() override;

    // The scene state on this object, found at creation.
    Foundation::SceneState* State() const { return StateWin.get(); }

protected:
    // Shows the panel for the level that has just ended.
    void Show(int nOldLevel);
    void ShowButton();

    sg::Ref<GameManager> gameManager;
    sg::Ref<Foundation::ISceneStateManager> sceneStateManager;
    sg::Ref<Foundation::SceneState> StateWin;
};

class UI_stateWin_C : public UI_statePanel, public IOnGameWin {
public:
    static constexpr std::string_view kTypeName = "UI_stateWin_C";
    void OnEnable() override;
    void Do(int nOldLevel) override { Show(nOldLevel); }
};

class UI_stateLost_C : public UI_statePanel, public IOnGameLost {
public:
    static constexpr std::string_view kTypeName = "UI_stateLost_C";
    void OnEnable() override;
    void Do(int nOldLevel) override { Show(nOldLevel); }
};

}  // namespace silkgrove
