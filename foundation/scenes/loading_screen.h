#pragma once
// The loading screen: a full-screen cover image that fades in before a scene load starts and
// fades out once the new scene is loaded. While enabled it observes the scene manager's begin
// and end phases; each fade takes 1 second and its handle completes when the fade completes.
// The fades run on real time, so a load started while the game's time scale is 0 (a paused
// result screen) still goes ahead.
//
// The cover must outlive the switch to see the end phase: put it on a root kept across scenes,
// with the scene manager. Disabled or destroyed during a fade, it completes that fade's handle
// as failed, so that the load goes on.
#include "engine/core/field_checks.h"
#include "engine/core/object.h"
#include "engine/di/container.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "foundation/core/abstract_behaviour.h"
#include "foundation/scenes/completion_handle.h"
#include "foundation/scenes/scene_manager_interface.h"

namespace Foundation {

class LoadingScreen : public AbstractBehaviour, public sg::ICheckedFields {
public:
    static constexpr std::string_view kTypeName = "LoadingScreen";
    // Authored: the full-screen UI image used as the cover.
    sg::Ref<sg::Image> image;
    // Seconds of real time of each fade.
    static constexpr float kFadeDuration = 1.0f;

    void Fields(sg::FieldVisitor& v) override { v.Field("image", image); }
    void Inject(sg::Injector& in) override { in.Require(manager); }
    // A file must give the cover.
    void CheckFields(sg::FieldChecks& checks) const override {
        if (!image) checks.Fail("image", "expected a reference to the Image that covers the screen");
    }
    void OnEnable() override;
    void OnDisable() override;

    // Fades the cover's alpha to 1; the handle completes when the fade does.
    CompletionHandle FadeIn();
    // Fades the cover's alpha to 0; likewise.
    CompletionHandle FadeOut();

private:
    CompletionHandle Fade(float alpha);
    void FadeCompleted() { fade.Complete(); }

    sg::Ref<ISceneManager> manager;
    CompletionSource fade;
    sg::Tween tween;
};

}  // namespace Foundation
