// silkgrove-save: reads, checks and edits the progress save files.
//
//   silkgrove-save [--data-dir DIR] [--project FILE] dump [FILE]
//   silkgrove-save check FILE
//   silkgrove-save [--data-dir DIR] get KEY | set KEY VALUE | reset
//
// dump prints each stored key with its value, its stored check code and whether the code checks;
// a file that cannot be read is reported with the reason and the exit status 1. check says only
// whether the file can be read (exit status 0) or not (1). get, set and reset work on the save in
// the data folder through the progress store, so that check codes stay right and the file is
// written the crash-safe way. Keys are named ("nLevel") or numbered ("10"). Only set and reset
// write: get, dump and check never change a file, also where the version marker is missing (get
// then shows the defaults a fresh start would give). set says when it first had to reset.
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/bounded_file.h"
#include "engine/core/log.h"
#include "engine/core/number_text.h"
#include "engine/io/data_storage.h"
#include "foundation/data/data_main_store.h"

namespace {

using namespace Foundation;

std::string Show(const DataValue& v) {
    if (auto* f = std::get_if<float>(&v)) {
        return sg::NumberText(*f);
    }
    return sg::DescribeBoxedValue(v);
}

const char* TypeName(const DataValue& v) {
    auto t = TypeOf(v);
    return t ? DataMainTypeName(*t) : "null";
}

// Prints the table of one file; returns the exit status.
int Dump(const std::filesystem::path& file, const DataMainSettings& settings) {
    auto read = DataMainStore::ReadFile(sg::PosixFileSystem::Instance(), file);
    if (!read.table) {
        std::cerr << file.string() << ": cannot be read: " << read.error << "\n";
        return 1;
    }
    const sg::ProgressTable& t = *read.table;
    const auto rows = settings.Template();
    std::cout << file.string() << ": " << t.Entries().size() << " pairs (Version " << t.Version()
              << ", HashSize " << t.HashSize() << ")\n";
    std::printf("%-20s %6s %-7s %-14s %7s  %s\n", "key", "number", "type", "value", "code", "check");
    for (const sg::ProgressEntry& e : t.Entries()) {
        auto key = static_cast<DataMainPeremen>(e.key);
        auto row = rows.find(key);
        std::string check;
        if (row == rows.end()) {
            check = "unknown key (ignored)";
        } else if (TypeOf(e.v) != row->second.type) {
            check = std::string("WRONG TYPE, wants ") + DataMainTypeName(row->second.type) + " (reads as " +
                    Show(row->second.defaultFist) + ")";
        } else if (row->second.shifr == 0 || row->second.type == DataMainType::Float) {
            check = e.s == 0 || row->second.shifr == 0
                        ? "unchecked"
                        : "WRONG (reads as " + Show(row->second.defaultFist) + ")";
        } else {
            std::int16_t expected = CheckCode(e.v, row->second.shifr);
            check = expected == e.s ? "ok"
                                    : "WRONG, expected " + std::to_string(expected) + " (reads as " +
                                          Show(row->second.defaultFist) + ")";
        }
        std::printf("%-20s %6d %-7s %-14s %7d  %s\n", DataMainPeremenName(key), e.key, TypeName(e.v),
                    Show(e.v).c_str(), e.s, check.c_str());
    }
    return 0;
}

std::optional<DataValue> ParseValue(DataMainType type, const std::string& text) {
    switch (type) {
        case DataMainType::Int: {
            std::int32_t v = 0;
            auto r = std::from_chars(text.data(), text.data() + text.size(), v);
            if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
            return DataValue(v);
        }
        case DataMainType::Float: {
            float v = 0;
            auto r = sg::NumberFromChars(text.data(), text.data() + text.size(), v);
            if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v))
                return std::nullopt;
            return DataValue(v);
        }
        case DataMainType::Bool:
            if (text == "true" || text == "1") return DataValue(true);
            if (text == "false" || text == "0") return DataValue(false);
            return std::nullopt;
        case DataMainType::String:
            return DataValue(text);
    }
    return std::nullopt;
}

// The range a key's value must lie in for the game to make sense of it, as text; empty when any
// value of the key's type will do.
std::string RangeProblem(DataMainPeremen key, const DataValue& value) {
    auto* i = std::get_if<std::int32_t>(&value);
    if (key == DataMainPeremen::nLevel && i && (*i < 1 || *i > Foundation::kMaxLevel))
        return "nLevel must be from 1 to " + std::to_string(Foundation::kMaxLevel);
    if (key == DataMainPeremen::countCoin && i && *i < 0) return "countCoin must be 0 or more";
    return {};
}

// A value typed on the command line, fit to be echoed in one line.
std::string Printable(const std::string& text) {
    return sg::PrintableForMessage(text, 60);
}

DataMainSettings ReadSettings(const std::string& projectFile) {
    if (projectFile.empty()) return {};
    sg::BoundedRead read = sg::ReadBoundedFile(projectFile, sg::file_kinds::kProject);
    if (!read.text)
        throw std::runtime_error("the project file " + sg::PrintableForMessage(projectFile) + " " +
                                 read.problem);
    try {
        auto doc = nlohmann::json::parse(*read.text, nullptr, true, true);
        if (!doc.is_object()) throw std::runtime_error("it is not a JSON object");
        return DataMainSettings::FromGameSettings(doc.value("gameSettings", nlohmann::json::object()));
    } catch (const std::exception& e) {
        throw std::runtime_error("the project file " + projectFile + " cannot be read: " + e.what());
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"silkgrove-save: reads, checks and edits progress save files"};
    app.require_subcommand(1);
    std::string dataDir, projectFile;
    app.add_option("--data-dir", dataDir,
                   "the data folder (default: $SILKGROVE_DATA_DIR, $XDG_DATA_HOME/silkgrove or "
                   "~/.local/share/silkgrove)");
    app.add_option("--project", projectFile,
                   "project.json whose game settings hold the check-code constants");

    std::string file;
    auto* dump = app.add_subcommand(
        "dump", "print the keys, values and check codes of a save file (default: the data folder's)");
    dump->add_option("FILE", file, "a save file");
    auto* check = app.add_subcommand("check", "exit status 0 when the file can be read, 1 when not");
    check->add_option("FILE", file, "a save file")->required();
    std::string keyName, valueText;
    auto* get = app.add_subcommand("get", "print a key's value as the game reads it");
    get->add_option("KEY", keyName,
                    "nLevel, countCoin, speed, difficulty, tutorialSceneIndex, tutorialWasShown")
        ->required();
    auto* set = app.add_subcommand("set", "write a key's value and save");
    set->add_option("KEY", keyName, "the key")->required();
    set->add_option("VALUE", valueText, "a value of the key's type")->required();
    auto* reset = app.add_subcommand("reset", "empty the table and save: every key reads as its default");

    CLI11_PARSE(app, argc, argv);
    // The tool's output is its answer; only warnings of the store reach stderr.
    sg::Log::SetMinimumLevel(sg::LogLevel::Warning);

    try {
        DataMainSettings settings = ReadSettings(projectFile);
        if (*check) {
            auto read = DataMainStore::ReadFile(sg::PosixFileSystem::Instance(), file);
            if (!read.table) {
                std::cerr << file << ": cannot be read: " << read.error << "\n";
                return 1;
            }
            std::cout << file << ": readable, " << read.table->Entries().size() << " pairs\n";
            return 0;
        }
        std::optional<std::filesystem::path> dirOption;
        if (!dataDir.empty()) dirOption = dataDir;
        sg::DataFolder folder = sg::DataFolder::Resolve(dirOption);
        if (*dump)
            return Dump(file.empty() ? folder.FilePath("/DataMain.bin") : std::filesystem::path(file),
                        settings);

        sg::DataStorage storage(sg::PosixFileSystem::Instance(), folder);
        const bool writes = *set || *reset;
        DataMainStore store(storage, settings,
                            writes ? DataMainStore::Access::ReadWrite : DataMainStore::Access::ReadOnly);
        if (*reset) {
            store.Reset();
            std::cout << "reset " << store.FilePath().string() << "\n";
            return 0;
        }
        auto key = ParseDataMainPeremen(keyName);
        auto row = key ? store.Template().find(*key) : store.Template().end();
        if (row == store.Template().end()) {
            std::cerr << "unknown key " << Printable(keyName) << "\n";
            return 2;
        }
        if (*get) {
            std::cout << Show(store.GetDataMain(*key)) << "\n";
            return 0;
        }
        auto value = ParseValue(row->second.type, valueText);
        if (!value) {
            std::cerr << keyName << " wants a " << (row->second.type == DataMainType::Float ? "finite " : "")
                      << "value of type " << DataMainTypeName(row->second.type) << ", not "
                      << Printable(valueText) << "\n";
            return 2;
        }
        if (std::string problem = RangeProblem(*key, *value); !problem.empty()) {
            std::cerr << problem << ", not " << Printable(valueText) << "\n";
            return 2;
        }
        if (store.WasReset())
            std::cout << "no valid version marker: the save was reset first (every other key reads as "
                         "its default)\n";
        store.SetDataMain(*key, *value, true);
        std::cout << DataMainPeremenName(*key) << " = " << Show(store.GetDataMain(*key)) << "\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "silkgrove-save: " << sg::PrintableForMessage(e.what(), 4000) << "\n";
        return 3;
    }
}
