/*
 * Runs the manager as a scene component, with its storage and settings bound in the engine's
 * project container. The bindings must exist before the component is added, because the manager
 * loads its data at that moment. A watcher component receives the manager by its interface and
 * records the changes broadcast, while fresh stores opened through the fixture show what really
 * reached the disk.
 */
#include "foundation/data/data_main_manager.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/di/container.h"
#include "foundation/core/abstract_behaviour.h"
#include "tests/foundation/data/store_fixture.h"

namespace sg::test {
namespace {

using namespace Foundation;

using P = DataMainPeremen;

// Records changes of every key. The reference is filled by injection, which has to happen before
// OnEnable uses it to subscribe.
class CoinWatcher : public AbstractBehaviour, public IOnChangeDataMain {
public:
    sg::Ref<IDataMainManager> data;
    std::vector<ChangeRecorder::Change> changes;
    void Inject(sg::Injector& in) override { in.Require(data); }
    void OnEnable() override {
        AbstractBehaviour::OnEnable();
        Observe<IOnChangeDataMain>(data->OnChangeDataMain());
    }
    void Do(DataMainPeremen key, const DataValue& oldValue, const DataValue& newValue) override {
        changes.push_back({key, oldValue, newValue});
    }
};

class DataMainManagerTest : public StoreTest {
protected:
    sg::Engine engine;
    std::unique_ptr<sg::DataStorage> storage = Storage();
    DataMainSettings settings;

    DataMainManager* AddManager(sg::Scene& scene) {
        return scene.CreateGameObject("data")->AddComponent<DataMainManager>();
    }
};

TEST_F(DataMainManagerTest, BindsAsTheInterfaceAndLoadsWhenCreated) {
    { Start()->SetDataMain(P::nLevel, 4, true); }
    storage = Storage();  // a start after that one
    engine.ProjectContainer().Bind<sg::DataStorage>(storage.get());
    sg::Scene& scene = engine.CreateScene("level");
    DataMainManager* manager = AddManager(scene);
    auto* watcher = scene.CreateGameObject("watcher")->AddComponent<CoinWatcher>();
    EXPECT_EQ(watcher->data.get(), static_cast<IDataMainManager*>(manager));
    EXPECT_EQ(manager->GetDataMainInt(P::nLevel), 4);
    manager->PlusDataMain(P::countCoin, 5, true);
    ASSERT_EQ(watcher->changes.size(), 1u);
    // No coins were stored, so the old value is the default 100.
    EXPECT_EQ(watcher->changes[0], (ChangeRecorder::Change{P::countCoin, 100, 105}));
    watcher->SetEnabled(false);
    manager->PlusDataMain(P::countCoin, 5, false);
    EXPECT_EQ(watcher->changes.size(), 1u) << "disabling ends the subscription";
    // The second addition was made without saving, so a new start reads 105, not 110.
    EXPECT_EQ(Int(Start()->GetDataMain(P::countCoin)), 105);
}

TEST_F(DataMainManagerTest, TakesItsCheckCodesFromBoundSettings) {
    settings.shifrNLevel = 999;
    engine.ProjectContainer().Bind<sg::DataStorage>(storage.get());
    engine.ProjectContainer().Bind<DataMainSettings>(&settings);
    sg::Scene& scene = engine.CreateScene("level");
    AddManager(scene)->SetDataMain(P::nLevel, 3, true);
    // The code was made with 999, so a store with the same settings accepts the value and one with
    // the default settings falls back to 1.
    EXPECT_EQ(Int(Start(settings)->GetDataMain(P::nLevel)), 3);
    EXPECT_EQ(Int(Start()->GetDataMain(P::nLevel)), 1);
}

// The missing binding must surface as an exception that names the type, so that whoever sets up a
// scene can tell what to bind.
TEST_F(DataMainManagerTest, WithoutStorageTheSceneSaysWhatIsMissing) {
    sg::Scene& scene = engine.CreateScene("level");
    try {
        AddManager(scene);
        ADD_FAILURE() << "created without storage";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("DataStorage"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace sg::test
