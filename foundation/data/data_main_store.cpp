#include "foundation/data/data_main_store.h"

#include "engine/io/file_system.h"

namespace Foundation {

DataMainStore::DataMainStore(sg::DataStorage& storage_, const DataMainSettings& settings)
    : storage(storage_), sablon(settings.Template()) {
    auto marker = storage.Preferences().Get(kVersionPreference);
    auto* version = marker ? std::get_if<std::int32_t>(&*marker) : nullptr;
    if (version && *version == VERSION_DATA_MAIN) {
        bd = Load();
    } else {
        Reset();
    }
}

void DataMainStore::Reset() {
    bd = sg::ProgressTable{};
    Save();
    storage.Preferences().SetInt(kVersionPreference, VERSION_DATA_MAIN);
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
    return StoredValueChecks(key) ? e->v : row->defaultFist;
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
    SetDataMain(key, sum, isSave);
}

void DataMainStore::Save() {
    sg::FileSystem& fs = storage.Files();
    storage.Folder().Ensure(fs);
    const auto main = FilePath(), fresh = FilePath_new(), old = FilePath_old();
    // 1. The whole table into the new file, synced before anything is renamed.
    sg::durable::WriteFile(fs, fresh, bd.Encode());
    // 2. The main file becomes the old one.
    if (fs.Exists(main)) {
        if (fs.Exists(old)) sg::durable::Remove(fs, old);
        sg::durable::Rename(fs, main, old);
        if (fs.Exists(main)) sg::durable::Remove(fs, main);
    }
    // 3. The new file becomes the main one.
    sg::durable::Rename(fs, fresh, main);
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
    for (const auto& path : {FilePath(), FilePath_new(), FilePath_old()}) {
        FileRead r = ReadFile(storage.Files(), path);
        if (!r.table) continue;
        // Keys outside the template can never be read; dropping them keeps the table within the
        // six pairs a file may hold.
        std::vector<std::int32_t> unknown;
        for (const auto& e : r.table->Entries()) {
            if (!Row(static_cast<DataMainPeremen>(e.key))) unknown.push_back(e.key);
        }
        for (std::int32_t key : unknown) r.table->Erase(key);
        return std::move(*r.table);
    }
    return {};
}

}  // namespace Foundation
