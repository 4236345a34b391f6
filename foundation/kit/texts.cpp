/*
 * Shows pooled labels that rise by a tween and return to their pool. TextManager places a label,
 * starts its rise and records it in ListText; when the tween completes, the label calls back into
 * TextManager::Del, which takes it off the set and disposes it.
 */
#include "foundation/kit/texts.h"

#include "engine/core/engine.h"
#include "engine/core/engine_error.h"
#include "engine/core/game_object.h"
#include "engine/graphics/camera.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_units.h"

namespace Foundation {

void AbstractText::OnDespawned() {
    // A tween left running could complete during the label's next use and delete it too early.
    sg::Tweens::Kill(transform());
    KitPooled::OnDespawned();
}

void TextStd::Inject(sg::Injector& in) {
    in.Require(textManager);
}

void TextStd::Awake() {
    tmp_Text.Reset(gameObject()->GetComponentInChildren<sg::Text>(true));
    if (!tmp_Text) throw sg::EngineError("TextStd on " + Path() + " has no Text in its object or children");
}

void TextStd::Rise(float height) {
    transform()->SetLocalRotation(sg::Quaternion::identity());
    const TextConfig* config = textManager->textConfig();
    const float duration = config ? config->TimeAmin : 4.0f;
    // The target starts from the current local y, so parent, position and riseScale must be set
    // before. From y 100, height 2 at scale 50 ends at 200.
    sg::Tweens::LocalMoveY(transform(), transform()->localPosition().y + height * riseScale, duration)
        .SetEase(sg::Ease::OutQuad)
        .OnComplete<&TextStd::Done>(this);
}

void TextStd::Done() {
    textManager->Del(this);
}

void TextStd::GoToUp(const std::string& textToUp) {
    tmp_Text->SetText(textToUp);
    const TextConfig* config = textManager->textConfig();
    Rise(config ? config->HightAnim : 2.0f);
}

void TextStd::GoToUp(const std::string& textToUp, float sizeText, float HightAnim) {
    tmp_Text->SetText(textToUp);
    tmp_Text->fontSize = sizeText;
    // Only the height comes from the caller; the duration is still the configuration's, or 4 s
    // without one.
    Rise(HightAnim);
}

void TextManager::Awake() {
    // Above the installer's default of 100 copies.
    ListText.Reserve(128);
}

AbstractText* TextManager::Place(sg::Transform* parent, sg::Vector3 posMir) {
    // A given parent wins over the canvas; with neither, the label stands in the world unparented.
    if (parent || !canvas) {
        AbstractText* text = textFactory->Spawn();
        text->riseScale = 1.0f;
        text->transform()->SetParent(parent);
        text->transform()->SetPosition(posMir);
        return text;
    }
    // Checked before Spawn, so that the throw leaves no label taken from the pool.
    const sg::Camera* camera = sg::Camera::main(engine());
    if (!camera)
        throw sg::EngineError("TextManager on " + Path() + ": a text on the canvas needs a main camera");
    AbstractText* text = textFactory->Spawn();
    const sg::Vector2 at = sg::CanvasPointFromWorld(*canvas, *camera, posMir);
    const sg::Vector2 above = sg::CanvasPointFromWorld(*canvas, *camera, posMir + sg::Vector3::up());
    // Canvas units covered by one world unit upwards at this point: y 120 and 170 give 50.
    text->riseScale = above.y - at.y;
    text->transform()->SetParent(canvas->transform(), false);
    const sg::Vector2 pixel = sg::ScreenPointFromCanvas(*canvas, at);
    text->transform()->SetPosition({pixel.x, pixel.y, canvas->transform()->position().z});
    return text;
}

AbstractText* TextManager::Creat(sg::Transform* parent, sg::Vector3 posMir, const std::string& textToUp) {
    AbstractText* text = Place(parent, posMir);
    text->GoToUp(textToUp);
    ListText.Add(text);
    return text;
}

AbstractText* TextManager::Creat(sg::Transform* parent, sg::Vector3 posMir, const std::string& textToUp,
                                 float sizeText, float HightAnim) {
    AbstractText* text = Place(parent, posMir);
    text->GoToUp(textToUp, sizeText, HightAnim);
    ListText.Add(text);
    return text;
}

void TextManager::Del(AbstractText* text) {
    // Remove succeeds once per showing, so a second Del cannot dispose the label twice.
    if (ListText.Remove(text)) text->Dispose();
}

}  // namespace Foundation
