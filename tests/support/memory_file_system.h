#pragma once
// A file system held in memory: files are byte strings by path, folders a set of paths. What a
// file receives is there once it is closed, as on a disk after the sync; a rename replaces its
// target. Nothing can fail, and nothing touches the disk.
#include <map>
#include <memory>
#include <set>
#include <stdexcept>

#include "engine/io/file_system.h"

namespace sg::test {

class MemoryFileSystem : public sg::FileSystem {
public:
    std::map<std::filesystem::path, std::vector<std::uint8_t>> files;
    std::set<std::filesystem::path> folders;

    bool Exists(const std::filesystem::path& path) override {
        return files.contains(path) || folders.contains(path);
    }
    std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& path,
                                                      std::size_t maxBytes) override {
        auto it = files.find(path);
        if (it == files.end() || it->second.size() > maxBytes) return std::nullopt;
        return it->second;
    }
    std::unique_ptr<sg::WritableFile> Create(const std::filesystem::path& path) override {
        files[path].clear();
        return std::make_unique<File>(*this, path);
    }
    void Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        auto it = files.find(from);
        if (it == files.end()) throw std::runtime_error("rename: no file " + from.string());
        std::vector<std::uint8_t> bytes = std::move(it->second);
        files.erase(it);
        files[to] = std::move(bytes);
    }
    void Remove(const std::filesystem::path& path) override {
        files.erase(path);
        folders.erase(path);
    }
    void SyncDirectory(const std::filesystem::path&) override {}
    void CreateDirectories(const std::filesystem::path& folder) override {
        for (std::filesystem::path p = folder; !p.empty() && p != p.root_path(); p = p.parent_path())
            folders.insert(p);
    }

private:
    class File : public sg::WritableFile {
    public:
        File(MemoryFileSystem& fs, std::filesystem::path path) : owner(fs), path(std::move(path)) {}
        void Write(std::span<const std::uint8_t> bytes) override { pending.insert(pending.end(), bytes.begin(), bytes.end()); }
        void Sync() override { owner.files[path] = pending; }
        void Close() override { owner.files[path] = pending; }

    private:
        MemoryFileSystem& owner;
        std::filesystem::path path;
        std::vector<std::uint8_t> pending;
    };
};

}  // namespace sg::test
