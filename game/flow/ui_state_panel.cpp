/*
 * Waits on the game manager's win or lost list and, when called, runs Show: it writes the level
 * number, pushes the scene state found in Awake and starts both slides together. The end of the
 * background's slide calls ShowButton, which undoes the hiding done in Start.
 */
#include "game/flow/ui_state_panel.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"

namespace silkgrove {

namespace {
// Moves `rect` at once `offset` away from its authored place and slides it back over `duration`.
sg::Tween SlideIn(sg::RectTransform* rect, sg::Vector2 offset, float duration) {
    // Read before From shifts the rect, since both ends of the slide derive from it: with place y
    // 20 and offset 100 it starts at 120 and ends at 20.
    const sg::Vector2 place = rect->anchoredPosition();
    return sg::Tweens::AnchorPos(rect, place, duration).From(place + offset);
}
}  // namespace

void UI_statePanel::Fields(sg::FieldVisitor& v) {
    v.Field("RT_BG", RT_BG);
    v.Field("RT_TextWin", RT_TextWin);
    v.Field("GOB_Button", GOB_Button);
    v.Field("textLevel", textLevel);
}

void UI_statePanel::Awake() {
    StateWin = gameObject()->GetComponent<Foundation::SceneState>();
    if (!StateWin)
        throw sg::EngineError(std::string(TypeName()) + " on " + Path() +
                              " needs a SceneState on its object");
}

void UI_statePanel::Start() {
    if (GOB_Button) GOB_Button->SetActive(false);
}

void UI_statePanel::Show(int nOldLevel) {
    if (textLevel) textLevel->SetText("Level " + std::to_string(nOldLevel));
    sceneStateManager->Push(StateWin.get());
    if (RT_BG)
        SlideIn(RT_BG.get(), {0, kBgOffset}, kBgDuration)
            .SetEase(sg::Ease::OutElastic)
            .OnComplete<&UI_statePanel::ShowButton>(this);
    else
        ShowButton();
    // Lasting 1.7 s against the background's 2 s, the title settles first, and nothing waits for
    // it.
    if (RT_TextWin)
        SlideIn(RT_TextWin.get(), {0, kTitleOffset}, kTitleDuration).SetEase(sg::Ease::OutElastic);
}

void UI_statePanel::ShowButton() {
    if (GOB_Button) GOB_Button->SetActive(true);
}

void UI_stateWin_C::OnEnable() {
    UI_statePanel::OnEnable();
    Observe<IOnGameWin>(gameManager->OnGameWin());
}

void UI_stateLost_C::OnEnable() {
    UI_statePanel::OnEnable();
    Observe<IOnGameLost>(gameManager->OnGameLost());
}

}  // namespace silkgrove
