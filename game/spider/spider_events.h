#pragma once
// The web service's events (SpiderWebManager) and the victim holder's (PL_VictimHolder). Each
// interface has the single operation Do; sound, effects and counters observe them.
#include "foundation/elements/config_element.h"

namespace Foundation {
class AbstractElement;
}

namespace silkgrove {

class FlyingObject;

// A web was handed out at the start of a jump; it grows along its strand from now on.
class IOnWebLaid {
public:
    virtual ~IOnWebLaid() = default;
    virtual void Do(Foundation::AbstractElement& web) = 0;
};
// A web was destroyed (its fly's holding time ran out, or an enemy flew through it); it goes
// back to its pool right after this.
class IOnWebBroken {
public:
    virtual ~IOnWebBroken() = default;
    virtual void Do(Foundation::AbstractElement& web) = 0;
};
// A victim was brought to the spider base: the spider's web kind moved from `from` to `to` (the
// same kind on the ladder's last rung).
class IOnWebUpgraded {
public:
    virtual ~IOnWebUpgraded() = default;
    virtual void Do(Foundation::ConfigElement::TypeElement from,
                    Foundation::ConfigElement::TypeElement to) = 0;
};
// The spider took hold of a fly (it now carries it).
class IOnVictimCaught {
public:
    virtual ~IOnVictimCaught() = default;
    virtual void Do(FlyingObject& victim) = 0;
};

}  // namespace silkgrove
