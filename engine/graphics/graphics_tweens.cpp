/*
 * Lets the tween library's To and Fade animate a material's main colour through two plain
 * functions that cast the untyped target back, so that pointer must point to a Material.
 */
#include "engine/graphics/graphics_tweens.h"

namespace sg {
namespace Tweens {

namespace {
Color GetColor(void* m) {
    return static_cast<Material*>(m)->color();
}
void SetColor(void* m, Color c) {
    static_cast<Material*>(m)->SetColor(c);
}
}  // namespace

Tween MaterialColor(Object* owner, Material* material, Color end, float duration) {
    return To<Color>(owner, material, &GetColor, &SetColor, end, duration);
}

Tween MaterialFade(Object* owner, Material* material, float endAlpha, float duration) {
    return Fade(owner, material, &GetColor, &SetColor, endAlpha, duration);
}

}  // namespace Tweens
}  // namespace sg
