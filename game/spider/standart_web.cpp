#include "game/spider/standart_web.h"

#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/di/container.h"
#include "engine/tween/tweens.h"
#include "foundation/elements/abstract_element.h"
#include "game/flow/level_log.h"
#include "game/spider/spider_web_manager.h"

namespace silkgrove {

void StandartWeb::Inject(sg::Injector& in) {
    in.Require(_spiderWebManager);
}

void StandartWeb::InitializeWeb(Foundation::AbstractElement* abstractElement, AbstractSpiderWeb* web,
                                sg::Vector3 beginPoint, float holdingTime) {
    // A web from the pool starts clean: no handlers of flies of its last use, no growth still
    // running from it.
    OnWebDestroy.Clear();
    sg::Tweens::Kill(transform());
    Web.Reset(web);
    AbstractElement.Reset(abstractElement);
    BeginPoint = beginPoint;
    HoldingTime = holdingTime;
    breakPending = false;
}

void StandartWeb::ChangeEndPoint(float webLength, float changeTime) {
    sg::Transform* t = transform();
    sg::Vector3 s = t->localScale();
    // Growth restarts from zero length, so a repeated call does not continue from the current
    // scale.
    s.z = 0;
    t->SetLocalScale(s);
    // The tween is speed-based, so changeTime acts as a rate: a length of 6 at 3 takes 2 seconds.
    sg::Tweens::ScaleZ(t, webLength, changeTime).SetSpeedBased().SetEase(sg::Ease::Linear);
}

void StandartWeb::ChangeEndPoint(sg::Vector3 newEndPoint, float changeTime) {
    ChangeEndPoint(sg::Vector3::Distance(transform()->position(), newEndPoint), changeTime);
}

void StandartWeb::BreakWeb(float delatTime) {
    // Owned by the web: switching the web off (its destruction by an earlier break) cancels it.
    // One break is pending at a time, at the earliest time asked: a later request changes
    // nothing, an earlier one moves it (a fly that stops again asks every web anew, with running
    // totals that only grow).
    const float delay = delatTime < 0 ? 0 : delatTime;
    const double due = engine().time().time + delay;
    if (breakPending && IsInvoking("DestroyWeb") && due >= breakDueAt) return;
    CancelInvoke("DestroyWeb");
    breakDueAt = due;
    breakAtOnce = delay == 0;
    breakPending = true;
    Invoke("DestroyWeb", delay);
}

void StandartWeb::DestroyWebNow() {
    if (!gameObject()->activeInHierarchy()) return;
    CancelInvoke("DestroyWeb");
    sg::Tweens::Kill(transform());
    const Foundation::AbstractElement* element = AbstractElement.get();
    LogLine("Web broken: ",
            Foundation::ConfigElement::NameOf(element ? element->typeElement
                                                      : Foundation::ConfigElement::TypeElement::not_),
            breakAtOnce ? ", by an enemy" : ", after holding a fly");
    breakPending = false;
    if (!OnWebDestroy.Empty()) OnWebDestroy.Invoke(Web.get());
    OnWebDestroy.Clear();
    if (_spiderWebManager) _spiderWebManager->DestroyWeb(AbstractElement.get());
}

}  // namespace silkgrove
