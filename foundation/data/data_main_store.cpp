#include "foundation/data/data_main_store.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>

#include "engine/core/log.h"
#include "engine/io/file_system.h"

namespace Foundation {

DataMainStore::DataMainStore(sg::DataStorage& storage_, const DataMainSettings& settings, Access access_)
    : storage(storage_), access(access_), sablon(settings.Template()) {
    sg::PreferenceStore& prefs = storage.Preferences();
    auto marker = prefs.Get(kVersionPreference);
    auto* version = marker ? std::get_if<std::int32_t>(&*marker) : nullptr;
    if (version && *version == VERSION_DATA_MAIN) {
        bd = Load();
    } else if (!marker && prefs.Condition() == sg::PreferenceStore::FileCondition::Unreadable) {
        // A damaged preference file says nothing about the save files: keep what reads fine.
        sg::Log::Warning("The version marker cannot be read (" + prefs.Problem() +
                         "); keeping the progress that reads fine and writing the marker again");
        bd = Load();
        if (access == Access::ReadWrite) {
            try {
                prefs.SetInt(kVersionPreference, VERSION_DATA_MAIN);
            } catch (const std::system_error& e) {
                sg::Log::Warning(std::string("The version marker cannot be written: ") + e.what());
            }
        }
    } else if (access == Access::ReadOnly) {
        wasReset = true;
        markerPending = true;
        bd = sg::ProgressTable{};
    } else {
        wasReset = true;
        Reset();
    }
}

void DataMainStore::Reset() {
    if (access == Access::ReadOnly) throw std::logic_error("DataMainStore::Reset: the store is read-only");
    bd = sg::ProgressTable{};
    markerPending = true;
    Save();
}

const DataMainSablon* DataMainStore::Row(DataMainPeremen key) const {
    auto it = sablon.find(key);
    return it == sablon.end() ? nullptr : &it->second;
}

std::optional<DataMainStore::ST> DataMainStore::Stored(DataMainPeremen key) const {
    const sg::ProgressEntry* e = bd.Find(static_cast<std::int32_t>(key));
    if (!e) return std::nullopt;
    return ST{e->v, e->s};
}

bool DataMainStore::StoredValueChecks(DataMainPeremen key) const {
    const DataMainSablon* row = Row(key);
    const sg::ProgressEntry* e = bd.Find(static_cast<std::int32_t>(key));
    if (!row || !e) return true;
    // A value of another type than the key's never counts as valid (the file was edited or
    // written by something else).
    if (TypeOf(e->v) != row->type) return false;
    if (row->shifr == 0) return true;
    // Floats carry no code: only a stored 0 is right.
    if (row->type == DataMainType::Float) return e->s == 0;
    return CheckCode(e->v, row->shifr) == e->s;
}

DataValue DataMainStore::GetDataMain(DataMainPeremen key) {
    const DataMainSablon* row = Row(key);
    if (!row) return {};
    const sg::ProgressEntry* e = bd.Find(static_cast<std::int32_t>(key));
    if (!e) return row->defaultFist;
    if (!StoredValueChecks(key)) return row->defaultFist;
    if (key == DataMainPeremen::nLevel)
        if (auto* level = std::get_if<std::int32_t>(&e->v))
            return std::clamp(*level, std::int32_t{1}, kMaxLevel);
    return e->v;
}

void DataMainStore::SetDataMain(DataMainPeremen key, const DataValue& value, bool isSave) {
    const DataMainSablon* row = Row(key);
    if (!row || TypeOf(value) != row->type) return;
    std::int16_t code =
        row->shifr == 0 || row->type == DataMainType::Float ? std::int16_t{0} : CheckCode(value, row->shifr);
    DataValue oldValue = GetDataMain(key);
    bd.Set(static_cast<std::int32_t>(key), value, code);
    for (IOnChangeDataMain* o : onChangeDataMain.Enumerate()) o->Do(key, oldValue, value);
    if (isSave) Save();
}

void DataMainStore::PlusDataMain(DataMainPeremen key, const DataValue& plusValue, bool isSave) {
    const DataMainSablon* row = Row(key);
    auto* plus = std::get_if<std::int32_t>(&plusValue);
    if (!row || row->type != DataMainType::Int || !plus) return;
    DataValue current = GetDataMain(key);
    auto* value = std::get_if<std::int32_t>(&current);
    if (!value) return;
    auto sum =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(*value) + static_cast<std::uint32_t>(*plus));
    // The level counts no higher than kMaxLevel: a win there must not wrap to a negative level.
    if (key == DataMainPeremen::nLevel)
        sum = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{*value} + *plus, 1, kMaxLevel));
    SetDataMain(key, sum, isSave);
}

void DataMainStore::Save() {
    if (access == Access::ReadOnly) throw std::logic_error("DataMainStore::Save: the store is read-only");
    sg::FileSystem& fs = storage.Files();
    storage.Folder().Ensure(fs);
    const auto main = FilePath(), fresh = FilePath_new(), old = FilePath_old();
    // 1. The whole table into the new file, synced before anything is renamed.
    sg::durable::WriteFile(fs, fresh, bd.Encode());
    // 2. The main file becomes the old one. This step only keeps a copy: when the old file cannot
    // be deleted (a folder in its place, say) it is skipped, and the rename of step 3 replaces the
    // main file in one step, so saving still succeeds and nothing readable is lost.
    if (fs.Exists(main)) {
        bool oldOutOfTheWay = true;
        if (fs.Exists(old)) {
            try {
                sg::durable::Remove(fs, old);
            } catch (const std::system_error& e) {  // what the disk said, not a crash
                oldOutOfTheWay = false;
                sg::Log::Warning(std::string("Saving without keeping an old copy: ") + e.what());
            }
        }
        if (oldOutOfTheWay) {
            sg::durable::Rename(fs, main, old);
            if (fs.Exists(main)) sg::durable::Remove(fs, main);
        }
    }
    // 3. The new file becomes the main one.
    sg::durable::Rename(fs, fresh, main);
    // After a reset, the marker follows the first save that reached the disk.
    if (markerPending) {
        storage.Preferences().SetInt(kVersionPreference, VERSION_DATA_MAIN);
        markerPending = false;
    }
}

DataMainStore::FileRead DataMainStore::ReadFile(sg::FileSystem& fs, const std::filesystem::path& path) {
    FileRead r;
    if (!fs.Exists(path)) {
        r.error = "missing";
        return r;
    }
    auto bytes = fs.ReadFile(path, kMaxFileBytes);
    if (!bytes) {
        r.error = "not a readable file of at most " + std::to_string(kMaxFileBytes) +
                  " bytes (a folder, a pipe, unreadable or too large)";
        return r;
    }
    try {
        r.table = sg::ProgressTable::Decode(*bytes);
    } catch (const std::exception& e) {
        r.error = e.what();
    }
    return r;
}

sg::ProgressTable DataMainStore::Load() {
    std::string passedOver;
    for (const auto& path : {FilePath(), FilePath_new(), FilePath_old()}) {
        FileRead r = ReadFile(storage.Files(), path);
        const std::string name = path.filename().string();
        if (!r.table) {
            if (r.error != "missing") {
                sg::Log::Warning("Progress: " + name + " passed over: " + r.error);
            }
            passedOver += (passedOver.empty() ? "" : ", ") + name + " " + r.error;
            continue;
        }
        sg::Log::Info("Progress read from " + name +
                      (passedOver.empty() ? std::string() : " (passed over: " + passedOver + ")"));
        // Keys outside the template can never be read; dropping them keeps the table within the
        // six pairs a file may hold.
        std::vector<std::int32_t> unknown;
        for (const auto& e : r.table->Entries()) {
            if (!Row(static_cast<DataMainPeremen>(e.key))) unknown.push_back(e.key);
        }
        for (std::int32_t key : unknown) r.table->Erase(key);
        return std::move(*r.table);
    }
    sg::Log::Info("Progress: no save file can be read (" + passedOver +
                  "); every value reads as its default");
    return {};
}

}  // namespace Foundation
