#pragma once
// The progress store as a scene service, bound as IDataMainManager. It reaches the device's
// storage through the sg::DataStorage bound in the project container, and takes its check-code
// constants from a DataMainSettings bound there too (the defaults when none is). The table is
// loaded when the service is created (its Awake, or its first use by a component created
// before it); unsaved changes are lost when the service goes away.
//
// A save that fails (a read-only folder, a full disk) does not end the game: the service logs a
// warning, keeps the table in memory, remembers the failure for the screen (LastSaveError) and
// tries again at the next save. A data folder that cannot be written is said at start-up.
#include <memory>
#include <string>

#include "engine/io/data_storage.h"
#include "foundation/core/abstract_service.h"
#include "foundation/data/data_main_store.h"

namespace Foundation {

class DataMainManager : public AbstractService<IDataMainManager>, public IDataMainManager {
public:
    static constexpr std::string_view kTypeName = "DataMainManager";
    using ST = DataMainStore::ST;
    static constexpr std::int32_t VERSION_DATA_MAIN = DataMainStore::VERSION_DATA_MAIN;

    void Fields(sg::FieldVisitor&) override {}
    void Inject(sg::Injector& in) override {
        in.Require(storage);
        in.Optional(settings);
    }
    void Awake() override { Store(); }

    IObserverList<IOnChangeDataMain>& OnChangeDataMain() override { return Store().OnChangeDataMain(); }
    DataValue GetDataMain(DataMainPeremen key) override { return Store().GetDataMain(key); }
    void SetDataMain(DataMainPeremen key, const DataValue& value, bool isSave) override;
    void PlusDataMain(DataMainPeremen key, const DataValue& plusValue, bool isSave) override;
    void Save() override;

    // Why the last save failed; empty when it succeeded (or none was tried).
    const std::string& LastSaveError() const { return lastSaveError; }
    // Saves that failed since the service was created.
    int FailedSaves() const { return failedSaves; }

    // The table in memory.
    const sg::ProgressTable& BD() { return Store().BD(); }
    DataMainStore& Store();

private:
    sg::Ref<sg::DataStorage> storage;
    sg::Ref<DataMainSettings> settings;
    std::unique_ptr<DataMainStore> store;
    std::string lastSaveError;
    int failedSaves = 0;

    // Runs a step that may save; a failure of the disk becomes a warning.
    template <class F>
    void Saving(F&& step);
};

}  // namespace Foundation
