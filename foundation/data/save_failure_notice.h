#pragma once
// Tells the player on screen when progress could not be saved: its text shows a short message
// while the last save failed and is empty again once a save succeeds. The store keeps playing and
// retrying either way (DataMainManager); this only makes a silent failure visible.
#include "engine/ui/text.h"
#include "foundation/core/abstract_behaviour.h"
#include "foundation/data/data_main_manager.h"

namespace Foundation {

class SaveFailureNotice : public AbstractBehaviour {
public:
    static constexpr std::string_view kTypeName = "SaveFailureNotice";
    // Authored: the text that shows the message (the one on this object when not set).
    sg::Ref<sg::Text> label;
    // What the text says while saving fails.
    std::string message = "Progress could not be saved - the game goes on and tries again";

    void Fields(sg::FieldVisitor& v) override {
        v.Field("label", label);
        v.Field("message", message);
    }
    void Inject(sg::Injector& in) override { in.Optional(data); }
    void Awake() override;
    // Runs while play is paused too: a failed save at a win shows over the result screen.
    void Update() override;

private:
    sg::Ref<IDataMainManager> data;
    int shownFailures = -1;
    bool shownFailing = false;
};

}  // namespace Foundation
