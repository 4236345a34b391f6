#pragma once
// The progress store as a scene service, kept in memory: the real store (DataMainStore, with its
// key table, types, check codes, level bounds, wrap-around and change events) over a file system
// in memory, so that a test sees every operation the game's store has. It counts the saves.
#include <cstdint>

#include "engine/io/data_storage.h"
#include "foundation/core/abstract_service.h"
#include "foundation/data/data_main_store.h"
#include "tests/support/memory_file_system.h"

namespace sg::test {

class MemoryProgress : public Foundation::AbstractService<Foundation::IDataMainManager>,
                       public Foundation::IDataMainManager {
public:
    static constexpr const char* kTypeName = "TestMemoryProgress";

    // How many times the table was saved (by Save() or a write asked to save).
    int saves = 0;

    Foundation::IObserverList<Foundation::IOnChangeDataMain>& OnChangeDataMain() override {
        return store.OnChangeDataMain();
    }
    Foundation::DataValue GetDataMain(Foundation::DataMainPeremen key) override { return store.GetDataMain(key); }
    void SetDataMain(Foundation::DataMainPeremen key, const Foundation::DataValue& value, bool isSave) override {
        store.SetDataMain(key, value, false);
        if (isSave) Save();
    }
    void PlusDataMain(Foundation::DataMainPeremen key, const Foundation::DataValue& plusValue, bool isSave) override {
        store.PlusDataMain(key, plusValue, false);
        if (isSave) Save();
    }
    void Save() override {
        store.Save();
        ++saves;
    }

    // The integer the key reads as (0 when it is not an integer key).
    std::int32_t Int(Foundation::DataMainPeremen key) { return GetDataMainInt(key); }
    Foundation::DataMainStore& Store() { return store; }

private:
    MemoryFileSystem files;
    sg::DataStorage storage{files, sg::DataFolder("/progress")};
    Foundation::DataMainStore store{storage};
};

}  // namespace sg::test
