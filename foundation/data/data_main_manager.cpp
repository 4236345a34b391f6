/*
 * Creates the progress store on first use and keeps the game running when the disk refuses a save.
 * Reads and writes reach the store through Store(); writes also pass through Saving, which turns a
 * disk failure into a log warning, a kept message and a count.
 */
#include "foundation/data/data_main_manager.h"

#include <stdexcept>
#include <system_error>

#include "engine/core/log.h"
#include "foundation/data/save_failure_notice.h"


namespace Foundation {

DataMainStore& DataMainManager::Store() {
    if (!store) {
        if (!storage)
            throw std::logic_error(Path() + ": DataMainManager used before its storage was injected");
        const std::filesystem::path& folder = storage->Folder().Path();
        if (!storage->Files().CanWriteIn(folder))
            sg::Log::Warning("The data folder " + folder.string() +
                             " cannot be written: progress will not be saved");
        try {
            store = std::make_unique<DataMainStore>(*storage, settings ? *settings : DataMainSettings{});
        } catch (const std::system_error& e) {
            // The first start's save failed: play on with the defaults, saving later.
            sg::Log::Warning(std::string("The progress cannot be saved: ") + e.what());
            lastSaveError = e.what();
            ++failedSaves;
            // Read-only access makes the constructor skip the reset's save: it starts with an
            // empty table and leaves the version marker pending until a later save succeeds.
            store = std::make_unique<DataMainStore>(*storage, settings ? *settings : DataMainSettings{},
                                                    DataMainStore::Access::ReadOnly);
            // Without this switch every later Save would throw std::logic_error, which Saving does
            // not catch.
            store->SetAccess(DataMainStore::Access::ReadWrite);
        }
    }
    return *store;
}

template <class F>
void DataMainManager::Saving(F&& step) {
    try {
        step();
        lastSaveError.clear();
    } catch (const std::system_error& e) {
        lastSaveError = e.what();
        ++failedSaves;
        sg::Log::Warning(std::string("The progress could not be saved (the game goes on and tries again "
                                     "at the next save): ") +
                         e.what());
    }
}

void DataMainManager::SetDataMain(DataMainPeremen key, const DataValue& value, bool isSave) {
    // The store changes its table and tells the observers before it saves, so the new value stays
    // in memory when the save fails.
    Saving([&] { Store().SetDataMain(key, value, isSave); });
}

void DataMainManager::PlusDataMain(DataMainPeremen key, const DataValue& plusValue, bool isSave) {
    Saving([&] { Store().PlusDataMain(key, plusValue, isSave); });
}

void DataMainManager::Save() {
    Saving([&] { Store().Save(); });
}

}  // namespace Foundation
