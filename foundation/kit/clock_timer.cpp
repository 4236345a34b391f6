/*
 * Shows a timer on a canvas: a green bar fills up, then a red symbol shakes or spins, then both go
 * off. ClockTimerManager turns a world point into a canvas point, spawns a timer and returns it to
 * the caller. The timer queues both phases in mySequence, which a new Show or a Hide kills. The
 * end of the sequence only switches symbols off; Hide_ClockTimer is what disposes of the timer.
 */
#include "foundation/kit/clock_timer.h"

#include "engine/core/engine_error.h"
#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_units.h"
#include "engine/ui/ui_tweens.h"

namespace Foundation {

void ClockTimer::Fields(sg::FieldVisitor& v) {
    v.Field("krugGreen", krugGreen);
    v.Field("krugGreenPolosa", krugGreenPolosa);
    v.Field("krugRedS", krugRedS);
}

void ClockTimer::Awake() {
    _rectTransform.Reset(gameObject()->GetComponent<sg::RectTransform>());
    if (!_rectTransform) throw sg::EngineError("ClockTimer on " + Path() + " has no RectTransform");
    if (krugGreenPolosa) krugGreenPolosa_Image.Reset(krugGreenPolosa->GetComponent<sg::Image>());
}

// An index outside the list throws, but an entry inside it may be empty, so callers test the
// result for null.
sg::GameObject* ClockTimer::Red(int nSprit) const {
    if (nSprit < 0 || nSprit >= static_cast<int>(krugRedS.size()))
        throw sg::EngineError("ClockTimer on " + Path() + ": red symbol " + std::to_string(nSprit) +
                              " is not in krugRedS");
    return krugRedS[static_cast<std::size_t>(nSprit)].get();
}

void ClockTimer::SetGreen(bool on) {
    if (krugGreen) krugGreen->SetActive(on);
    if (krugGreenPolosa) krugGreenPolosa->SetActive(on);
}

void ClockTimer::RedOn(int nSprit) {
    SetGreen(false);
    if (sg::GameObject* red = Red(nSprit)) {
        red->SetActive(true);
        red->transform()->SetLocalScale({1, 1, 1});
    }
}

void ClockTimer::AllOff(int nSprit) {
    SetGreen(false);
    if (sg::GameObject* red = Red(nSprit)) {
        red->SetActive(false);
        red->transform()->SetLocalScale({1, 1, 1});
    }
}

void ClockTimer::Show_ClockTimer(sg::Vector2 posCanvas, float procent1, float dur1, float procent2,
                                 float dur2, int nSprit) {
    // Looked up first, so that a bad index throws before the running sequence is killed.
    sg::GameObject* red = Red(nSprit);
    _rectTransform->SetAnchoredPosition(posCanvas);
    mySequence.Kill();
    mySequence = sg::Tweens::CreateSequence(this);
    if (procent1 < 1.0f) {
        SetGreen(true);
        for (auto& r : krugRedS)
            if (r) r->SetActive(false);
        if (krugGreenPolosa_Image) {
            krugGreenPolosa_Image->SetFillAmount(procent1);
            // Only the unfilled share of the time is left: procent1 0.25 and dur1 8 give 6
            // seconds. The check keeps a negative start from stretching the phase beyond dur1.
            const float d = procent1 > 0.0f ? (1.0f - procent1) * dur1 : dur1;
            mySequence.Append(
                sg::Tweens::FillAmount(krugGreenPolosa_Image.get(), 1.0f, d).SetEase(sg::Ease::Linear));
        }
    }
    if (procent2 < 1.0f) {
        // Queued rather than called, so the red symbol waits for the green bar to fill; without a
        // bar image it comes at once.
        mySequence.AppendCallback([this, nSprit] { RedOn(nSprit); });
        if (red) {
            if (nSprit != 0) {
                const float d = procent2 > 0.0f ? (1.0f - procent2) * dur2 : dur2;
                mySequence.Append(
                    sg::Tweens::ShakeScale(red->transform(), d, sg::Vector3(0.2f, 0.2f, 0.2f), 10, 0, false));
            } else {
                // Symbol 0 spins for a fixed time that does not depend on dur2: 50 loops of 180
                // degrees at 0.3 seconds make 15 seconds and 25 full turns.
                mySequence.Append(sg::Tweens::LocalRotate(red->transform(), sg::Vector3(0, 0, 180), 0.3f,
                                                          sg::RotateMode::FastBeyond360)
                                      .SetRelative()
                                      .SetEase(sg::Ease::Linear)
                                      .SetLoops(50, sg::LoopType::Incremental));
            }
        }
    }
    mySequence.AppendCallback([this, nSprit] { AllOff(nSprit); });
}

void ClockTimer::Hide_ClockTimer() {
    mySequence.Kill();
    Dispose();
}

void ClockTimerManager::Start() {
    AbstractService<IClockTimerManager>::Start();
    myCanvas.Reset(gameObject()->GetComponentInParent<sg::Canvas>(true));
    cameraMain.Reset(sg::Camera::main(engine()));
}

IClockTimer* ClockTimerManager::Show_ClockTimer(sg::Vector3 posMir, float procent1, float dur1,
                                                float procent2, float dur2, int nSprit) {
    // Checked before Spawn, so that a failure here takes no timer from the factory. Start fills
    // both references, so a call made before it throws too.
    if (!myCanvas || !cameraMain)
        throw sg::EngineError("ClockTimerManager on " + Path() +
                              ": no canvas in its parents or no main camera");
    // The point is converted once, so the timer does not follow a camera that moves later.
    const sg::Vector2 pos = sg::CanvasPointFromWorld(*myCanvas, *cameraMain, posMir);
    ClockTimer* timer = clockTimerFactory->Spawn();
    timer->Show_ClockTimer(pos, procent1, dur1, procent2, dur2, nSprit);
    return timer;
}

}  // namespace Foundation
