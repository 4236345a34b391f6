#pragma once
// The progress store itself, as a plain class: the table in memory, its check codes, and the
// save file written through three files (DataMain.bin, DataMain_new.bin, DataMain_old.bin) so that
// a crash at any step leaves a file from which the previous or the new table loads. The scene
// service DataMainManager holds one; tests and tools use it directly.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "engine/io/data_storage.h"
#include "engine/io/progress_table.h"
#include "foundation/core/observer_list.h"
#include "foundation/data/data_main_manager_interface.h"

namespace Foundation {

class DataMainStore : public IDataMainManager {
public:
    // One stored entry.
    struct ST {
        DataValue v;         // the stored value
        std::int16_t s = 0;  // its check code, 0 when the key is unchecked
    };

    // The layout version of the stored table; the preference "VERSION_DATA_MAIN" holds the version
    // of the files in the data folder.
    static constexpr std::int32_t VERSION_DATA_MAIN = 11;
    static constexpr const char* kVersionPreference = "VERSION_DATA_MAIN";
    // Save files larger than this are not read.
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;

    // How a store may touch the disk.
    enum class Access {
        ReadWrite,  // the game and the save tool's set and reset: a reset at start is saved
        ReadOnly,   // tools that only look (get, dump, check): nothing is ever written
    };

    // Starts the store: with the version marker at VERSION_DATA_MAIN the table is loaded from the
    // files; otherwise (first start, cleared preferences, another version) it starts empty, is
    // saved, and the marker is set. Failures of that save propagate. A preference file that exists
    // but cannot be read is not a first start: the progress that reads fine is kept, the log says
    // so, and the marker is written again. ReadOnly never writes: where a reset would be due the
    // table starts empty in memory only (WasReset() says so).
    explicit DataMainStore(sg::DataStorage& storage, const DataMainSettings& settings = {},
                           Access access = Access::ReadWrite);

    // True when starting found no valid version marker and began from an empty table.
    bool WasReset() const { return wasReset; }
    // Lets a store started read-only save from now on (the game, after the first start's save
    // failed, plays on and saves later).
    void SetAccess(Access value) { access = value; }

    IObserverList<IOnChangeDataMain>& OnChangeDataMain() override { return onChangeDataMain; }
    DataValue GetDataMain(DataMainPeremen key) override;
    void SetDataMain(DataMainPeremen key, const DataValue& value, bool isSave) override;
    void PlusDataMain(DataMainPeremen key, const DataValue& plusValue, bool isSave) override;
    void Save() override;

    // Empties the table, saves it and sets the version marker: every key reads as its default, and
    // the previous main file, if any, becomes the old one. (What a first start does.)
    void Reset();

    // Reads the main file, else the new one, else the old one; an empty table if none can be read.
    // Nothing is written. The log says which file the progress came from and why an earlier one
    // was passed over, so that a roll-back to an older file is visible.
    sg::ProgressTable Load();

    // The result of reading one save file, for tools that say what is wrong.
    struct FileRead {
        std::optional<sg::ProgressTable> table;  // set when the file can be read
        std::string error;                       // otherwise why not ("missing", what is malformed)
    };
    static FileRead ReadFile(sg::FileSystem& fs, const std::filesystem::path& path);

    // The table in memory: only keys that were written at least once (or loaded).
    const sg::ProgressTable& BD() const { return bd; }
    std::optional<ST> Stored(DataMainPeremen key) const;
    // Whether the stored entry of a checked key carries the right code (true for unchecked keys
    // and absent entries; false for a value of another type than the key's).
    bool StoredValueChecks(DataMainPeremen key) const;
    const std::map<DataMainPeremen, DataMainSablon>& Template() const { return sablon; }

    // The data folder's path followed directly by "/DataMain.bin" and so on.
    std::filesystem::path FilePath() const { return storage.Folder().FilePath("/DataMain.bin"); }
    std::filesystem::path FilePath_new() const { return storage.Folder().FilePath("/DataMain_new.bin"); }
    std::filesystem::path FilePath_old() const { return storage.Folder().FilePath("/DataMain_old.bin"); }

private:
    const DataMainSablon* Row(DataMainPeremen key) const;

    sg::DataStorage& storage;
    Access access;
    bool wasReset = false;
    bool markerPending = false;  // a reset's table awaits its first save, then the marker
    std::map<DataMainPeremen, DataMainSablon> sablon;
    sg::ProgressTable bd;
    ObserverList<IOnChangeDataMain> onChangeDataMain;
};

}  // namespace Foundation
