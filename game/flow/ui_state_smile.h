#pragma once
// The emoji-style result screen, for both outcomes: a random exclamation and emoji, the top
// block and the button sliding in, and on a win three stars pulsing one after another for ever.
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/tween/sequence.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_label.h"
#include "engine/ui/text.h"
#include "foundation/core/abstract_behaviour.h"
#include "foundation/core/scene_state.h"
#include "foundation/core/scene_state_manager.h"
#include "game/flow/game_events.h"
#include "game/flow/game_manager.h"

namespace silkgrove {

class UI_stateSmile : public Foundation::AbstractBehaviour {
public:
    static constexpr std::string_view kTypeName = "UI_stateSmile";
    // Authored: the top block, the exclamation, the emoji label (one inline sprite), the object
    // holding the three stars as its first three children, the button.
    sg::Ref<sg::RectTransform> Modul_top_1;
    sg::Ref<sg::Text> TextMain_2;
    sg::Ref<sg::RichLabel> SpriteMain_3;
    sg::Ref<sg::GameObject> stars_4;
    sg::Ref<sg::RectTransform> ButtonWin_5;

    // The running star animation, if any.
    sg::Sequence mySequence;

    // Set at construction.
    std::vector<std::string> TextWin{"Epic!",       "Fabulous!", "Beautiful!", "Amazing!",
                                     "Incredible!", "Awesome!",  "Marvelous!"};
    std::vector<std::string> TextLost{"Pretty Close!", "So Close!"};
    std::vector<int> SpriteWin{0, 1, 3, 4, 5, 6, 7, 8, 9, 11, 14};
    std::vector<int> SpriteLost{10, 15};

    void Fields(sg::FieldVisitor& v) override;
    void Inject(sg::Injector& in) override {
        in.Require(gameManager);
        in.Require(sceneStateManager);
    }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    Foundation::SceneState* State() const { return StateSmile.get(); }

private:
    void OnWin(int nOldLevel);
    void OnLost(int nOldLevel);
    // Texts, emoji, the state and the slide-ins shared by both outcomes.
    void Show(const std::vector<std::string>& texts, const std::vector<int>& sprites);

    sg::Ref<GameManager> gameManager;
    sg::Ref<Foundation::ISceneStateManager> sceneStateManager;
    sg::Ref<Foundation::SceneState> StateSmile;
    sg::Ref<sg::Transform> star1, star2, star3;
};

}  // namespace silkgrove
