/*
 * Keeps the current web kind and steps it along the authored ladder, reporting each upgrade
 * request to the optional web service.
 */
#include "game/spider/pl_data.h"

#include <algorithm>

#include "engine/di/container.h"
#include "game/spider/spider_web_manager.h"

namespace silkgrove {

void PL_Data::Fields(sg::FieldVisitor& v) {
    v.Field("CurrentWeb", CurrentWeb, Foundation::ConfigElement::TypeElementNames());
    v.Field("_availableWebtypes", _availableWebtypes, Foundation::ConfigElement::TypeElementNames());
}

void PL_Data::Inject(sg::Injector& in) {
    in.Optional(webs);
}

void PL_Data::UpgradeWeb() {
    const auto from = CurrentWeb;
    const auto it = std::find(_availableWebtypes.begin(), _availableWebtypes.end(), CurrentWeb);
    // Not on the ladder: the search's -1 plus one is the first rung.
    const std::size_t next =
        it == _availableWebtypes.end() ? 0 : static_cast<std::size_t>(it - _availableWebtypes.begin()) + 1;
    // On a ladder of three, the second kind (index 1) gives next = 2, the third; from there next =
    // 3 is out of range and the kind stays.
    if (next < _availableWebtypes.size()) CurrentWeb = _availableWebtypes[next];
    // Called even when the kind did not change; from and CurrentWeb are then equal.
    if (SpiderWebManager* service = webs.get()) service->WebUpgraded(from, CurrentWeb);
}

}  // namespace silkgrove
