/*
 * Shows one result screen for both outcomes. OnEnable ties OnWin and OnLost to the game manager's
 * two lists; both go through Show with their own texts and emoji numbers and then treat the stars
 * differently. Awake must have found the scene state first, because Show pushes it. The star loop
 * has no end of its own, so OnDisable kills it.
 */
#include "game/flow/ui_state_smile.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
#include "foundation/core/rand.h"

namespace silkgrove {

namespace {
sg::Tween SlideIn(sg::RectTransform* rect, sg::Vector2 offset, float duration) {
    const sg::Vector2 place = rect->anchoredPosition();
    return sg::Tweens::AnchorPos(rect, place, duration).From(place + offset);
}
// Top block: 400 units above, 1 s. Button: 200 units below, 0.5 s after 1.5 s. Stars: each to
// 1.3 and back in 0.5 s + 0.5 s, after 1.5 s, for ever.
constexpr float kTopOffset = 400.0f, kTopDuration = 1.0f;
// The negative offset starts the button below its place; it arrives at 1.5 + 0.5 = 2 s, one second
// after the top block.
constexpr float kButtonOffset = -200.0f, kButtonDuration = 0.5f, kButtonDelay = 1.5f;
constexpr float kStarScale = 1.3f, kStarLeg = 0.5f, kStarsDelay = 1.5f;
}  // namespace

void UI_stateSmile::Fields(sg::FieldVisitor& v) {
    v.Field("Modul_top_1", Modul_top_1);
    v.Field("TextMain_2", TextMain_2);
    v.Field("SpriteMain_3", SpriteMain_3);
    v.Field("stars_4", stars_4);
    v.Field("ButtonWin_5", ButtonWin_5);
}

void UI_stateSmile::Awake() {
    StateSmile = gameObject()->GetComponent<Foundation::SceneState>();
    if (!StateSmile)
        throw sg::EngineError(std::string(TypeName()) + " on " + Path() +
                              " needs a SceneState on its object");
    // Without stars_4 the star references stay null and OnWin skips the animation; with it, fewer
    // than three children is an error.
    if (stars_4) {
        sg::Transform* holder = stars_4->transform();
        if (holder->childCount() < 3)
            throw sg::EngineError(std::string(TypeName()) + " on " + Path() +
                                  ": stars_4 needs the three stars as its first three children");
        star1 = holder->GetChild(0);
        star2 = holder->GetChild(1);
        star3 = holder->GetChild(2);
    }
}

void UI_stateSmile::OnEnable() {
    AbstractBehaviour::OnEnable();
    Observe<&UI_stateSmile::OnWin>(gameManager->OnGameWin());
    Observe<&UI_stateSmile::OnLost>(gameManager->OnGameLost());
}

void UI_stateSmile::OnDisable() {
    AbstractBehaviour::OnDisable();
    mySequence.Kill(false);
}

void UI_stateSmile::Show(const std::vector<std::string>& texts, const std::vector<int>& sprites) {
    // Text and emoji are drawn independently, and neither list may be empty. With the two entries
    // of TextLost the index is 0 or 1.
    const std::string& text =
        texts[static_cast<std::size_t>(Foundation::Rand::Int(static_cast<int>(texts.size())))];
    const int sprite =
        sprites[static_cast<std::size_t>(Foundation::Rand::Int(static_cast<int>(sprites.size())))];
    if (TextMain_2) TextMain_2->SetText(text);
    if (SpriteMain_3) SpriteMain_3->SetText("<sprite=" + std::to_string(sprite) + ">");
    sceneStateManager->Push(StateSmile.get());
    if (Modul_top_1) SlideIn(Modul_top_1.get(), {0, kTopOffset}, kTopDuration);
    if (ButtonWin_5) SlideIn(ButtonWin_5.get(), {0, kButtonOffset}, kButtonDuration).SetDelay(kButtonDelay);
}

void UI_stateSmile::OnWin(int) {
    Show(TextWin, SpriteWin);
    if (!star1 || !star2 || !star3) return;
    // A loop left from an earlier win is killed first, or two would scale the same stars.
    mySequence.Kill(false);
    mySequence = sg::Tweens::CreateSequence(this);
    // Appended steps run in turn: 0.5 s up and 0.5 s down per star, so a round of three takes 3 s.
    for (sg::Transform* star : {star1.get(), star2.get(), star3.get()})
        mySequence.Append(sg::Tweens::Scale(star, kStarScale, kStarLeg))
            .Append(sg::Tweens::Scale(star, 1.0f, kStarLeg));
    mySequence.SetDelay(kStarsDelay).SetLoops(-1, sg::LoopType::Restart);
}

void UI_stateSmile::OnLost(int) {
    Show(TextLost, SpriteLost);
    if (stars_4) stars_4->SetActive(false);
}

}  // namespace silkgrove
