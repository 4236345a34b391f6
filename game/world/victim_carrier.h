#pragma once
// What a growth zone needs of the one who walks into it: a carried victim to place there, and at
// the spider base a web to upgrade. The spider is one (PL_Main, on the spider's root); a zone
// finds it on the entering collider's object or above, so the world knows no class of the spider.
namespace silkgrove {

class IVictimCarrier {
public:
    virtual ~IVictimCarrier() = default;
    virtual bool IsCarryingVictim() const = 0;
    // Puts the carried victim down where the carrier stands.
    virtual void PlaceVictim() = 0;
    // The carrier's web becomes the next kind of its ladder.
    virtual void UpgradeWeb() = 0;
};

}  // namespace silkgrove
