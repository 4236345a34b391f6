#pragma once
// The progress store as a scene service, bound as IDataMainManager. It reaches the device's
// storage through the sg::DataStorage bound in the project container, and takes its check-code
// constants from a DataMainSettings bound there too (the defaults when none is). The table is
// loaded when the service is created (its Awake, or its first use by a component created
// before it); unsaved changes are lost when the service goes away.
#include <memory>

#include "engine/io/data_storage.h"
#include "foundation/core/abstract_service.h"
#include "foundation/data/data_main_store.h"

namespace Foundation {

class DataMainManager : public AbstractService<IDataMainManager>, public IDataMainManager {
public:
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
    void SetDataMain(DataMainPeremen key, const DataValue& value, bool isSave) override {
        Store().SetDataMain(key, value, isSave);
    }
    void PlusDataMain(DataMainPeremen key, const DataValue& plusValue, bool isSave) override {
        Store().PlusDataMain(key, plusValue, isSave);
    }
    void Save() override { Store().Save(); }

    // The table in memory.
    const sg::ProgressTable& BD() { return Store().BD(); }
    DataMainStore& Store();

private:
    sg::DataStorage* storage = nullptr;
    DataMainSettings* settings = nullptr;
    std::unique_ptr<DataMainStore> store;
};

// Registers the components of foundation/data with the content registry.
void RegisterFoundationDataComponents();

}  // namespace Foundation
