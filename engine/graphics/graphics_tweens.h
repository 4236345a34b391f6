#pragma once
// Tween shortcuts for graphics values, on top of the tween library (engine/tween/tweens.h): a
// material's main colour and its alpha. `owner` (the renderer, usually) guards the tween: it stops
// when the owner is destroyed. The material must live as long as the tween runs, as it does while
// the owner's renderer holds it.
//   Tweens::MaterialColor(renderer, renderer->material().get(), Color::white(), 1.5f);
#include "engine/graphics/material.h"
#include "engine/tween/tweens.h"

namespace sg {
namespace Tweens {

Tween MaterialColor(Object* owner, Material* material, Color end, float duration);
Tween MaterialFade(Object* owner, Material* material, float endAlpha, float duration);

}  // namespace Tweens
}  // namespace sg
