#pragma once
// The web service: hands out web elements from the element catalogue and takes them back. Every
// web of the level is given the same holding time, chosen by the level number at creation.
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "foundation/core/abstract_service.h"
#include "foundation/core/observer_list.h"
#include "foundation/data/data_main_manager_interface.h"
#include "foundation/elements/config_element.h"
#include "foundation/elements/element_manager_interface.h"
#include "game/spider/spider_events.h"

namespace Foundation {
class AbstractElement;
}

namespace silkgrove {

class SpiderWebManager : public Foundation::AbstractService<SpiderWebManager> {
public:
    static constexpr std::string_view kTypeName = "SpiderWebManager";
    // A web of `webType` switched on at `beginPoint` (world), initialised with this level's
    // holding time and listed in WebList. A type without a template in the catalogue is an error.
    Foundation::AbstractElement* CreateWeb(Foundation::ConfigElement::TypeElement webType,
                                           sg::Vector3 beginPoint);
    // Forgets the web and returns it to its pool (OnWebBroken is raised first for a web it lists).
    void DestroyWeb(Foundation::AbstractElement* web);
    // The spider's web kind was upgraded at the spider base (raises OnWebUpgraded).
    void WebUpgraded(Foundation::ConfigElement::TypeElement from, Foundation::ConfigElement::TypeElement to);

    // Raised by CreateWeb, DestroyWeb and WebUpgraded.
    Foundation::ObserverList<IOnWebLaid>& OnWebLaid() { return onWebLaid; }
    Foundation::ObserverList<IOnWebBroken>& OnWebBroken() { return onWebBroken; }
    Foundation::ObserverList<IOnWebUpgraded>& OnWebUpgraded() { return onWebUpgraded; }

    // The webs in the world, in creation order.
    const std::vector<sg::Ref<Foundation::AbstractElement>>& WebList() const { return webList; }
    // Seconds of game time a web of this level holds a fly.
    float HoldingTime() const { return _holdingTime; }

    // The holding time of webs on level `nLevel` (the first level is 1).
    static float HoldingTimeForLevel(int nLevel);

    SpiderWebManager();
    void Inject(sg::Injector& in) override;
    void Awake() override;

private:
    sg::Ref<Foundation::IElementManager> _elementManager;
    sg::Ref<Foundation::IDataMainManager> dataMainManager;
    float _holdingTime = 2.0f;
    std::vector<sg::Ref<Foundation::AbstractElement>> webList;  // reserved once, then reused
    Foundation::ObserverList<IOnWebLaid> onWebLaid;
    Foundation::ObserverList<IOnWebBroken> onWebBroken;
    Foundation::ObserverList<IOnWebUpgraded> onWebUpgraded;
};

}  // namespace silkgrove
