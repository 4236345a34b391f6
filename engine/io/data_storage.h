#pragma once
// What the game keeps on the device, in one object the application creates at start and binds in
// its project container: the file system, the persistent data folder and the preference store.
#include "engine/io/data_folder.h"
#include "engine/io/file_system.h"
#include "engine/io/preference_store.h"

namespace sg {

class DataStorage {
public:
    // Reads the preferences of `folder` at once; `fs` must outlive the storage.
    DataStorage(FileSystem& fs, DataFolder folder)
        : fs(fs), folder(std::move(folder)), preferences(this->fs, this->folder) {}
    DataStorage(const DataStorage&) = delete;
    DataStorage& operator=(const DataStorage&) = delete;

    FileSystem& Files() { return fs; }
    const DataFolder& Folder() const { return folder; }
    PreferenceStore& Preferences() { return preferences; }

private:
    FileSystem& fs;
    DataFolder folder;
    PreferenceStore preferences;
};

}  // namespace sg
