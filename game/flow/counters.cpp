/*
 * Turns the stored level number and coin count into label texts, circle and bar colours and a goal
 * sprite. The level views read their number once, in Start, and keep nothing of it. The coin label
 * gets its first text in Start too, and from then on Do rewrites it with the value each change
 * notice carries, without asking the store again.
 */
#include "game/flow/counters.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace silkgrove {

using Foundation::DataMainPeremen;

void UI_nLevel::Awake() {
    tmpText = gameObject()->GetComponent<sg::Text>();
    if (!tmpText)
        throw sg::EngineError(std::string(TypeName()) + " on " + Path() + " needs a Text on its object");
}

void UI_nLevel::Start() {
    tmpText->SetText(std::to_string(dataMainManager->GetDataMainInt(DataMainPeremen::nLevel, 1)) + " Level");
}

void UI_coin::OnEnable() {
    AbstractBehaviour::OnEnable();
    // Start writes the first text because this registration only brings later changes.
    Observe<Foundation::IOnChangeDataMain>(dataMainManager->OnChangeDataMain());
}

void UI_coin::Start() {
    if (textCoin)
        textCoin->SetText(std::to_string(dataMainManager->GetDataMainInt(DataMainPeremen::countCoin)));
}

void UI_coin::Do(DataMainPeremen key, const Foundation::DataValue&, const Foundation::DataValue& newValue) {
    if (key != DataMainPeremen::countCoin || !textCoin) return;
    // A value that holds no 32-bit integer leaves the label as it is.
    if (const auto* coins = std::get_if<std::int32_t>(&newValue)) textCoin->SetText(std::to_string(*coins));
}

void UI_LineLevels::Fields(sg::FieldVisitor& v) {
    v.Field("levelText", levelText);
    v.Field("cirkl", cirkl);
    v.Field("mesh", mesh);
    v.Field("colorBack", colorBack);
    v.Field("colorNow", colorNow);
    v.Field("colorGrey", colorGrey);
    v.Field("targetSprite", targetSprite);
    v.Field("ImageTarget", ImageTarget);
}

void UI_LineLevels::Start() {
    Show(dataMainManager->GetDataMainInt(DataMainPeremen::nLevel, 1));
}

// Level 7 gives b = 2: circle 0 is passed, circle 1 is current and the labels read 6 to 9. Level
// 10 gives b = 5 rather than 0, so it closes its group instead of opening the next. Circles after
// the current one keep the colour they have.
void UI_LineLevels::Show(int a) {
    const int b = a % 5 == 0 ? 5 : a % 5;
    // A list authored too short yields null here, and that element is skipped.
    const auto at = [](auto& list, int i) -> decltype(list[0].get()) {
        return i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)].get() : nullptr;
    };
    for (int i = 0; i < 5; ++i) {
        if (i + 1 < b) {
            if (auto* c = at(cirkl, i)) c->color = colorBack;
            if (i <= 3)
                if (auto* m = at(mesh, i)) m->color = colorGrey;
        } else if (i + 1 == b) {
            if (auto* c = at(cirkl, i)) c->color = colorNow;
        }
        if (i <= 3)
            if (auto* t = at(levelText, i)) t->SetText(std::to_string(a - b + 1 + i));
    }
    if (!ImageTarget || targetSprite.empty()) return;
    // ⌈a / 5⌉ - 1, for the levels from 1 up
    const int k = a >= 1 ? (a + 4) / 5 - 1 : 0;
    // Groups past the end of the list reuse the last sprite: with three sprites, level 23 gives k
    // = 4, cut to 2.
    ImageTarget->sprite =
        targetSprite[static_cast<std::size_t>(std::min<int>(k, static_cast<int>(targetSprite.size()) - 1))];
}

}  // namespace silkgrove
