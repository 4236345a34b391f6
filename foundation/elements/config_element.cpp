/*
 * Maps element types to the names used in files through one static table, built on first use;
 * NameOf scans the same table, so a type without a row reads as "unknown".
 */
#include "foundation/elements/config_element.h"

namespace Foundation {

const std::vector<sg::EnumName>& ConfigElement::TypeElementNames() {
    static const std::vector<sg::EnumName> names{
        {"not", 0}, {"StandartWeb", 10}, {"DoubleWeb", 11}, {"TripleWeb", 12}, {"Fly", 50}, {"Enemy", 51},
    };
    return names;
}

const char* ConfigElement::NameOf(TypeElement type) {
    for (const sg::EnumName& n : TypeElementNames())
        if (n.value == static_cast<int>(type)) return n.name;
    return "unknown";
}

}  // namespace Foundation
