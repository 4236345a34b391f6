#pragma once
// The level's counters: the level label, the coin counter and the line of the current group of
// five levels. Each reads the progress store at its first frame; only the coin counter follows
// later changes.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/core/abstract_behaviour.h"
#include "foundation/data/data_main_events.h"
#include "foundation/data/data_main_manager_interface.h"

namespace silkgrove {

// "3 Level" on the text label of its own object.
class UI_nLevel : public Foundation::AbstractBehaviour {
public:
    static constexpr std::string_view kTypeName = "UI_nLevel";
    void Inject(sg::Injector& in) override { in.Require(dataMainManager); }
    void Awake() override;
    void Start() override;

private:
    sg::Ref<Foundation::IDataMainManager> dataMainManager;
    sg::Ref<sg::Text> tmpText;
};

// The stored coin count on an authored label, kept up to date.
class UI_coin : public Foundation::AbstractBehaviour, public Foundation::IOnChangeDataMain {
public:
    static constexpr std::string_view kTypeName = "UI_coin";
    sg::Ref<sg::Text> textCoin;

    void Fields(sg::FieldVisitor& v) override { v.Field("textCoin", textCoin); }
    void Inject(sg::Injector& in) override { in.Require(dataMainManager); }
    void OnEnable() override;
    void Start() override;
    void Do(Foundation::DataMainPeremen key, const Foundation::DataValue& oldValue,
            const Foundation::DataValue& newValue) override;

private:
    sg::Ref<Foundation::IDataMainManager> dataMainManager;
};

// Five circles joined by four bars: passed levels, the current one and the goal of the group.
class UI_LineLevels : public Foundation::AbstractBehaviour {
public:
    static constexpr std::string_view kTypeName = "UI_LineLevels";
    // Authored: the numbers of the group's first four levels, the five circles, the four bars.
    std::vector<sg::Ref<sg::Text>> levelText;
    std::vector<sg::Ref<sg::Image>> cirkl;
    std::vector<sg::Ref<sg::Image>> mesh;
    sg::Color colorBack{1, 1, 1, 1};  // circles of passed levels
    sg::Color colorNow{1, 1, 1, 1};   // the current level's circle
    sg::Color colorGrey{1, 1, 1, 1};  // bars behind passed levels
    // Sprite names of the goal circle, one per group of five.
    std::vector<std::string> targetSprite;
    sg::Ref<sg::Image> ImageTarget;

    void Fields(sg::FieldVisitor& v) override;
    void Inject(sg::Injector& in) override { in.Require(dataMainManager); }
    void Start() override;

    // Lays the line out for stored level `a`.
    void Show(int a);

private:
    sg::Ref<Foundation::IDataMainManager> dataMainManager;
};

}  // namespace silkgrove
