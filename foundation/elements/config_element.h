#pragma once
// The kinds of pooled element the catalogue keeps: webs, flies and enemies.
#include <cstdint>
#include <vector>

#include "engine/core/fields.h"

namespace Foundation {

class ConfigElement {
public:
    enum class TypeElement : std::int32_t {
        not_ = 0,
        StandartWeb = 10,
        DoubleWeb = 11,
        TripleWeb = 12,
        Fly = 50,
        Enemy = 51,
    };

    // The names files write the types with ("not" for no element).
    static const std::vector<sg::EnumName>& TypeElementNames();
    // "StandartWeb", "Fly", ...; "not" for not_, "unknown" for a value without a name.
    static const char* NameOf(TypeElement type);
};

}  // namespace Foundation
