/*
 * Builds each UI tween from a getter, a setter and an end value handed to To. Rect transform
 * tweens go through its setters, so localPosition and the children follow each step, while the
 * others write the member directly and clamp nothing here.
 */
#include "engine/ui/ui_tweens.h"

namespace sg {
namespace Tweens {

Tween AnchorPos(RectTransform* rect, Vector2 end, float duration) {
    return To<&RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition>(rect, end, duration);
}

Tween AnchorPosX(RectTransform* rect, float endX, float duration) {
    return To<RectTransform, float>(
        rect, [](RectTransform* r) { return r->anchoredPosition().x; },
        [](RectTransform* r, float x) {
            // Reads y afresh at each step instead of keeping the starting value, so an AnchorPosY
            // tween can run on the same rect without the two undoing each other.
            r->SetAnchoredPosition({x, r->anchoredPosition().y});
        },
        endX, duration);
}

Tween AnchorPosY(RectTransform* rect, float endY, float duration) {
    return To<RectTransform, float>(
        rect, [](RectTransform* r) { return r->anchoredPosition().y; },
        [](RectTransform* r, float y) {
            r->SetAnchoredPosition({r->anchoredPosition().x, y});
        },
        endY, duration);
}

Tween SizeDelta(RectTransform* rect, Vector2 end, float duration) {
    // Each step runs ChangeRect, which repositions the rect transform children, so the cost grows
    // with the subtree under the rect.
    return To<&RectTransform::sizeDelta, &RectTransform::SetSizeDelta>(rect, end, duration);
}

Tween Fade(CanvasGroup* group, float endAlpha, float duration) {
    return To<CanvasGroup, float>(
        group, [](CanvasGroup* g) { return g->alpha; }, [](CanvasGroup* g, float a) { g->alpha = a; },
        endAlpha, duration);
}

Tween Fade(Graphic* graphic, float endAlpha, float duration) {
    // Touches the alpha channel alone, so it can run beside code that changes red, green or blue;
    // ColorTo writes all the channels, alpha included, and would compete with it.
    return To<Graphic, float>(
        graphic, [](Graphic* g) { return g->color.a; }, [](Graphic* g, float a) { g->color.a = a; }, endAlpha,
        duration);
}

Tween ColorTo(Graphic* graphic, Color end, float duration) {
    return To<Graphic, Color>(
        graphic, [](Graphic* g) { return g->color; }, [](Graphic* g, Color c) { g->color = c; }, end,
        duration);
}

Tween FillAmount(Image* image, float end, float duration) {
    return To<Image, float>(
        image, [](Image* i) { return i->fillAmount; }, [](Image* i, float f) { i->fillAmount = f; }, end,
        duration);
}

}  // namespace Tweens
}  // namespace sg
