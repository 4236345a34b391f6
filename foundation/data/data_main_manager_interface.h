#pragma once
// The progress store as other components reach it.
#include <cstdint>
#include <string>

#include "foundation/core/observer_list.h"
#include "foundation/data/data_main.h"
#include "foundation/data/data_main_events.h"

namespace Foundation {

class IDataMainManager {
public:
    virtual ~IDataMainManager() = default;

    // The change events.
    virtual IObserverList<IOnChangeDataMain>& OnChangeDataMain() = 0;
    // The key's value: empty for a key outside the template table; the default while the key has
    // no stored value, or its stored value has another type or fails its check code.
    virtual DataValue GetDataMain(DataMainPeremen key) = 0;
    // Writes a value whose type is exactly the key's type (anything else, and a key outside the
    // table, is ignored: no change, no event, no save), broadcasts the change and saves if asked.
    virtual void SetDataMain(DataMainPeremen key, const DataValue& value, bool isSave) = 0;
    // For Int keys and a 32-bit integer only: adds with 32-bit wrap-around; anything else is ignored.
    virtual void PlusDataMain(DataMainPeremen key, const DataValue& plusValue, bool isSave) = 0;
    // Writes the table to the save files; failures propagate.
    virtual void Save() = 0;

    // The value as an integer or a float, or `fallback` when it is of another type.
    std::int32_t GetDataMainInt(DataMainPeremen key, std::int32_t fallback = 0) {
        DataValue v = GetDataMain(key);
        auto* i = std::get_if<std::int32_t>(&v);
        return i ? *i : fallback;
    }
    float GetDataMainFloat(DataMainPeremen key, float fallback = 0.0f) {
        DataValue v = GetDataMain(key);
        auto* f = std::get_if<float>(&v);
        return f ? *f : fallback;
    }
};

}  // namespace Foundation
