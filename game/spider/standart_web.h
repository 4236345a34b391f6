#pragma once
// The one web implementation: every web element (StandartWeb, DoubleWeb, TripleWeb) carries it;
// they differ only in their look. The strand runs along the element's local +z from its origin
// and is 1 unit long at z scale 1, so the z scale is the strand's length.
#include "engine/core/component_type.h"
#include "engine/core/object.h"
#include "game/world/abstract_spider_web.h"

namespace silkgrove {

class SpiderWebManager;

class StandartWeb : public AbstractSpiderWeb {
public:
    static constexpr std::string_view kTypeName = "StandartWeb";
    void InitializeWeb(Foundation::AbstractElement* abstractElement, AbstractSpiderWeb* web,
                       sg::Vector3 beginPoint, float holdingTime) override;
    void ChangeEndPoint(sg::Vector3 newEndPoint, float changeTime) override;
    void BreakWeb(float delatTime) override;
    void ChangeEndPoint(float webLength, float changeTime) override;

    static void RegisterNamed(sg::NamedCalls& calls) {
        calls.Method<&StandartWeb::DestroyWebNow>("DestroyWeb");
    }
    void Inject(sg::Injector& in) override;

    // Invoked by name when a break is due: raises OnWebDestroy and returns the web to its pool.
    void DestroyWebNow();

private:
    sg::Ref<SpiderWebManager> _spiderWebManager;
    // The earliest break asked for since the hand-out (game time, seconds), and whether it was
    // asked without delay (an enemy) rather than after a holding time (a fly), for the log.
    double breakDueAt = 0;
    bool breakPending = false;
    bool breakAtOnce = false;
};

// An empty marker on a web template; nothing looks for it.
class WebExtruderPointTag : public Foundation::AbstractBehaviour {
public:
    static constexpr std::string_view kTypeName = "WebExtruderPointTag";
};

}  // namespace silkgrove
