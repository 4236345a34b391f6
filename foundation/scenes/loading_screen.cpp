#include "foundation/scenes/loading_screen.h"

#include "engine/core/engine.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"

namespace Foundation {

void LoadingScreen::OnEnable() {
    Observe<&LoadingScreen::FadeIn>(manager->OnBeginSceneLoad());
    Observe<&LoadingScreen::FadeOut>(manager->OnEndSceneLoad());
}

void LoadingScreen::OnDisable() {
    // Ends the subscriptions now (the engine would after this handler): the failed fade below
    // may let the load go on, and its end phase must not start a fade on this disabled cover.
    AbstractBehaviour::OnDisable();
    // A fade cut short still ends its phase (as a failure), so a load never waits for it forever.
    if (tween.IsActive()) tween.Kill();
    fade.Fail();
}

CompletionHandle LoadingScreen::FadeIn() {
    return Fade(1);
}
CompletionHandle LoadingScreen::FadeOut() {
    return Fade(0);
}

CompletionHandle LoadingScreen::Fade(float alpha) {
    sg::Image* cover = image.get();
    if (!cover) throw sg::EngineError("LoadingScreen on " + Path() + " has no image to fade");
    // A fade still running for an earlier phase gives way to this one.
    if (tween.IsActive()) tween.Kill();
    fade.Fail();
    CompletionHandle handle = fade.Begin();
    tween = sg::Tweens::To<sg::Image, float>(
                cover, [](sg::Image* i) { return i->color.a; }, [](sg::Image* i, float a) { i->color.a = a; },
                alpha, kFadeDuration)
                .SetUpdate(true)
                .OnComplete<&LoadingScreen::FadeCompleted>(this);
    return handle;
}

}  // namespace Foundation
