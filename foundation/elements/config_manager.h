#pragma once
// An empty service, bound as IConfigManager.
#include "foundation/core/abstract_service.h"

namespace Foundation {

class IConfigManager {
public:
    virtual ~IConfigManager() = default;
};

class ConfigManager : public AbstractService<IConfigManager>, public IConfigManager {
public:
    static constexpr std::string_view kTypeName = "ConfigManager";
    void Fields(sg::FieldVisitor&) override {}
};

}  // namespace Foundation
