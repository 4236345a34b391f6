#include "game/spider/register_components.h"

#include "engine/core/registry.h"
#include "game/spider/abstract_spider_web.h"

namespace silkgrove {

void RegisterGameSpiderComponents() {}

}  // namespace silkgrove
