#pragma once
// The progress store's event.
#include "foundation/data/data_main.h"

namespace Foundation {

// A value of the progress table was written (also when it did not change). oldValue is what
// GetDataMain returned before the write (the default when the key was absent or failed its check).
class IOnChangeDataMain {
public:
    virtual ~IOnChangeDataMain() = default;
    virtual void Do(DataMainPeremen dataMainPeremen, const DataValue& oldValue,
                    const DataValue& newValue) = 0;
};

}  // namespace Foundation
