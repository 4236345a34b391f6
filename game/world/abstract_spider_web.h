#pragma once
// The web strand's own component, on every web element. The spider lays webs through
// SpiderWebManager; a fly that sticks in a web asks it to break after its holding time, an enemy
// asks it to break at once. A web raises OnWebDestroy once when it goes, then returns to its pool.
#include "engine/core/action.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "foundation/core/abstract_behaviour.h"

namespace Foundation {
class AbstractElement;
}

namespace silkgrove {

class AbstractSpiderWeb : public Foundation::AbstractBehaviour {
public:
    // How long the web holds a caught fly, seconds of game time; set at every hand-out.
    float HoldingTime = 1.0f;
    // World position where the web was created (the start of the strand).
    sg::Vector3 BeginPoint{};
    // Declared for symmetry with BeginPoint; nothing writes or reads it.
    sg::Vector3 EndPoint{};
    // The web itself, as passed to OnWebDestroy handlers.
    sg::Ref<AbstractSpiderWeb> Web;
    // The pooled element that carries this web.
    sg::Ref<Foundation::AbstractElement> AbstractElement;
    // Raised once when the web is destroyed, before it goes back to its pool. Flies add a handler
    // while they hang in the web; a web handed out again starts without handlers.
    // Room for the flies one web may hold at once.
    sg::Action<AbstractSpiderWeb*> OnWebDestroy{16};

    // Takes the web into use: remembers its element, itself, where it starts and how long it holds.
    virtual void InitializeWeb(Foundation::AbstractElement* abstractElement, AbstractSpiderWeb* web,
                               sg::Vector3 beginPoint, float holdingTime) = 0;
    // Grows the strand from zero to the distance between the web and `newEndPoint`, at
    // `changeTime` world units per second (a speed, not a duration).
    virtual void ChangeEndPoint(sg::Vector3 newEndPoint, float changeTime) = 0;
    // Destroys the web `delatTime` seconds of game time from now; asked again, it breaks at the
    // earliest time asked, and only once.
    virtual void BreakWeb(float delatTime) = 0;
    // Grows the strand from zero to `webLength` world units at `changeTime` units per second.
    virtual void ChangeEndPoint(float webLength, float changeTime) = 0;
};

}  // namespace silkgrove
