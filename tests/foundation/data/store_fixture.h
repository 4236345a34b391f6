#pragma once
// A data folder of its own for each test, reached through a file system that can fail a step.
#include <gtest/gtest.h>

#include <memory>

#include "engine/io/data_storage.h"
#include "engine/io/fault_file_system.h"
#include "foundation/data/data_main_store.h"
#include "tests/support/temp_dir.h"

namespace sg::test {

class StoreTest : public ::testing::Test {
protected:
    sg::test::TempDir dir;
    sg::FaultFileSystem fs{sg::PosixFileSystem::Instance()};
    sg::DataFolder folder{dir.Path() / "data"};

    // A fresh storage object, as a new start of the game makes (preferences read again).
    std::unique_ptr<sg::DataStorage> Storage() { return std::make_unique<sg::DataStorage>(fs, folder); }
    // A store as a new start of the game makes it.
    struct Started {
        std::unique_ptr<sg::DataStorage> storage;
        std::unique_ptr<Foundation::DataMainStore> store;
        Foundation::DataMainStore* operator->() { return store.get(); }
    };
    Started Start(const Foundation::DataMainSettings& settings = {}) {
        Started s{Storage(), nullptr};
        s.store = std::make_unique<Foundation::DataMainStore>(*s.storage, settings);
        return s;
    }
    std::filesystem::path Main() const { return folder.FilePath("/DataMain.bin"); }
    std::filesystem::path New() const { return folder.FilePath("/DataMain_new.bin"); }
    std::filesystem::path Old() const { return folder.FilePath("/DataMain_old.bin"); }
};

struct ChangeRecorder : Foundation::IOnChangeDataMain {
    struct Change {
        Foundation::DataMainPeremen key;
        Foundation::DataValue oldValue, newValue;
        bool operator==(const Change&) const = default;
    };
    std::vector<Change> changes;
    void Do(Foundation::DataMainPeremen key, const Foundation::DataValue& oldValue, const Foundation::DataValue& newValue) override {
        changes.push_back({key, oldValue, newValue});
    }
};

inline std::int32_t Int(const Foundation::DataValue& v) {
    return std::get<std::int32_t>(v);
}

}  // namespace sg::test
