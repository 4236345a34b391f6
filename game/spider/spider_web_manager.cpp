/*
 * Keeps the list of webs in the world and announces their laying, breaking and upgrading. Awake
 * fixes the holding time from the level number; CreateWeb passes it to each web it takes from the
 * element manager, and DestroyWeb unlists a web and hides it.
 */
#include "game/spider/spider_web_manager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/game_object.h"
#include "engine/di/container.h"
#include "foundation/elements/abstract_element.h"
#include "game/world/abstract_spider_web.h"

namespace silkgrove {

SpiderWebManager::SpiderWebManager() {
    webList.reserve(64);
}

void SpiderWebManager::Inject(sg::Injector& in) {
    in.Require(_elementManager);
    in.Require(dataMainManager);
}

// The tests run upward, each relying on the ones before: level 4 fails the first two and gets 6 s.
// The times don't fall steadily: level 5 gives 3 s, level 6 gives 5 s, and from 31 on it is 2 s.
float SpiderWebManager::HoldingTimeForLevel(int nLevel) {
    if (nLevel <= 1) return 1000.0f;
    if (nLevel == 2) return 10.0f;
    if (nLevel <= 4) return 6.0f;
    if (nLevel == 5) return 3.0f;
    if (nLevel == 6) return 5.0f;
    if (nLevel == 7) return 4.0f;
    if (nLevel <= 30) return 3.0f;
    return 2.0f;
}

void SpiderWebManager::Awake() {
    const int nLevel = dataMainManager->GetDataMainInt(Foundation::DataMainPeremen::nLevel, 1);
    _holdingTime = HoldingTimeForLevel(nLevel);
}

Foundation::AbstractElement* SpiderWebManager::CreateWeb(Foundation::ConfigElement::TypeElement webType,
                                                         sg::Vector3 beginPoint) {
    Foundation::AbstractElement* element = _elementManager->Get_element(webType, beginPoint);
    AbstractSpiderWeb* web = element->gameObject()->GetComponent<AbstractSpiderWeb>();
    if (!web)
        throw std::logic_error(element->Path() + ": the element handed out as the web kind " +
                               Foundation::ConfigElement::NameOf(webType) + " carries no web component");
    // Must come before the observers: initialising a StandartWeb clears its OnWebDestroy handlers,
    // so one added by an observer would be lost if the order were swapped.
    web->InitializeWeb(element, web, beginPoint, _holdingTime);
    webList.emplace_back(element);  // grows past its reserve only in a level of many webs
    for (IOnWebLaid* o : onWebLaid.Enumerate()) o->Do(*element);
    return element;
}

void SpiderWebManager::DestroyWeb(Foundation::AbstractElement* web) {
    const auto it =
        std::find_if(webList.begin(), webList.end(),
                     [web](const sg::Ref<Foundation::AbstractElement>& r) { return r.get() == web; });
    // A web no longer listed raises no second event but is still hidden. Observers run before
    // DoHide, while the web is still in place.
    if (it != webList.end()) {
        webList.erase(it);
        for (IOnWebBroken* o : onWebBroken.Enumerate()) o->Do(*web);
    }
    if (web) web->DoHide();
}

// Only passes the news on; webs already laid keep their kind.
void SpiderWebManager::WebUpgraded(Foundation::ConfigElement::TypeElement from,
                                   Foundation::ConfigElement::TypeElement to) {
    for (IOnWebUpgraded* o : onWebUpgraded.Enumerate()) o->Do(from, to);
}

}  // namespace silkgrove
