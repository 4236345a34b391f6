#pragma once
// The spider's web equipment: the kind of web it lays and the ladder of kinds it can be upgraded
// along, weakest first.
#include <vector>

#include "engine/core/object.h"
#include "foundation/core/abstract_behaviour.h"
#include "foundation/elements/config_element.h"

namespace silkgrove {

class SpiderWebManager;

class PL_Data : public Foundation::AbstractBehaviour {
public:
    static constexpr std::string_view kTypeName = "PL_Data";
    // Authored: the kind of web laid at each jump.
    Foundation::ConfigElement::TypeElement CurrentWeb = Foundation::ConfigElement::TypeElement::StandartWeb;
    // Authored: the upgrade ladder, weakest first.
    std::vector<Foundation::ConfigElement::TypeElement> _availableWebtypes;

    // CurrentWeb moves one rung up the ladder: to the kind after its first occurrence; on the last
    // rung nothing changes; a kind not on the ladder gives the first rung (an empty ladder: no
    // change). The web service, when there is one, tells its observers.
    void UpgradeWeb();

    void Fields(sg::FieldVisitor& v) override;
    void Inject(sg::Injector& in) override;

private:
    sg::Ref<SpiderWebManager> webs;
};

}  // namespace silkgrove
