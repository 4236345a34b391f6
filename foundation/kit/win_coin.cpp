/*
 * Flies one pooled coin icon across the canvas with tweens and gives it back to the pool when the
 * flight ends. Durations, scatter radius and counter position are read from the manager as a
 * flight begins, so the manager's Start must have worked out the last two by then.
 */
#include "foundation/kit/win_coin.h"

#include <cmath>

#include "engine/core/engine_error.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
#include "foundation/kit/win_coin_manager.h"

namespace Foundation {

void WinCoin::Inject(sg::Injector& in) {
    in.Require(winCoinManager);
}

void WinCoin::Awake() {
    _rectTransform.Reset(gameObject()->GetComponent<sg::RectTransform>());
    if (!_rectTransform) throw sg::EngineError("WinCoin on " + Path() + " has no RectTransform");
}

void WinCoin::SwitchOn() {
    gameObject()->SetActive(true);
}

void WinCoin::ShowGo(sg::Vector2 posStartCanvas) {
    _rectTransform->SetAnchoredPosition(posStartCanvas);
    gameObject()->SetActive(false);
    const float r = sg::Random::Range(0.0f, winCoinManager->HieghtRect_2());
    const float angle = static_cast<float>(sg::Random::Range(0, 360)) * sg::Mathf::Deg2Rad;
    // The angle is a whole number of degrees and the distance lies between 0 and r, so coins
    // gather more densely near the start. An angle of 90 with r = 50 gives an offset of about (0,
    // 50).
    const sg::Vector2 scatter = posStartCanvas + sg::Vector2(std::cos(angle), std::sin(angle)) * r;
    sg::Sequence s = sg::Tweens::CreateSequence(this);
    s.AppendInterval(winCoinManager->TimeWait_1())
        .AppendCallback<&WinCoin::SwitchOn>(this)
        .Append(sg::Tweens::AnchorPos(_rectTransform.get(), scatter, winCoinManager->TimeGo_2()))
        .AppendInterval(winCoinManager->TimeWait_3())
        .Append(sg::Tweens::AnchorPos(_rectTransform.get(), winCoinManager->PosCanTarget_4(),
                                      winCoinManager->TimeGo_4()))
        .AppendCallback<&WinCoin::Dispose>(this);
}

void WinCoin::Target4_to_posCan(sg::Vector2 posFinishCanvas, float TimeGo) {
    _rectTransform->SetAnchoredPosition(winCoinManager->PosCanTarget_4());
    sg::Tweens::AnchorPos(_rectTransform.get(), posFinishCanvas, TimeGo).OnComplete<&WinCoin::Dispose>(this);
}

}  // namespace Foundation
