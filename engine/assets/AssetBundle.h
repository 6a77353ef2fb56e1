// An asset bundle: a zip file of assets, read with libzip. An asset is found by
// its file name without ending ("Prefab_ComboFx" for "fx/Prefab_ComboFx.prefab.xml");
// its kind and loader come from the ending, as in the built-in tree, and a
// loader's companion files (an atlas's PNG) come from the same bundle.
//
// Entries whose names could leave the bundle when unpacked (absolute paths, "..",
// backslashes, drive letters) are refused with a log line and never loaded.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/AsyncOperation.h"
#include "engine/assets/Asset.h"

struct zip;

class AssetBundle;
using AssetBundlePtr = std::shared_ptr<AssetBundle>;

// A load that completes on a later frame.
class AssetBundleRequest : public AsyncOperation {
  public:
    AssetPtr asset;
};
class AssetBundleCreateRequest : public AsyncOperation {
  public:
    AssetBundlePtr assetBundle;
};

class AssetBundle : public std::enable_shared_from_this<AssetBundle> {
  public:
    ~AssetBundle();
    AssetBundle(const AssetBundle&) = delete;
    AssetBundle& operator=(const AssetBundle&) = delete;

    // Null (logged) when the file is missing or not a zip.
    // The bundle's name is the file name unless given.
    static constexpr size_t kMaxBundleBytes = 256u << 20;
    static AssetBundlePtr LoadFromFile(const std::string& file, const std::string& name = {});
    static AssetBundlePtr LoadFromMemory(std::vector<uint8_t> bytes, const std::string& name);
    static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(const std::string& file);

    // Whether an entry name stays inside the bundle when unpacked.
    static bool IsSafeEntryName(const std::string& entry);

    const std::string& name() const { return _name; }
    bool loaded() const { return _archive != nullptr; }
    // The accepted entries, in archive order.
    std::vector<std::string> GetAllAssetNames() const;
    bool Contains(const std::string& name) const;

    // By name without ending; any kind takes the first in AssetKind order.
    AssetPtr LoadAsset(const std::string& name, AssetKind kind);
    AssetPtr LoadAsset(const std::string& name);
    std::vector<AssetPtr> LoadAllAssets(AssetKind kind);
    std::shared_ptr<AssetBundleRequest> LoadAssetAsync(const std::string& name,
                                                       std::optional<AssetKind> kind = {});

    // Raw bytes of an entry, by its full name or by its file name.
    bool ReadEntry(const std::string& entry, std::vector<uint8_t>& out);

    // Closes the archive. With `unloadAllLoadedObjects` the bundle also lets go
    // of the assets it loaded; holders keep theirs alive either way.
    void Unload(bool unloadAllLoadedObjects);
    size_t loadedAssetCount() const { return _loaded.size(); }

  private:
    AssetBundle() = default;
    bool Open(zip* archive, const std::string& name);
    AssetPtr LoadEntry(size_t entryIndex);

    struct Entry {
        std::string fullName;  // in the archive
        std::string fileName;  // last part
        std::string stem;      // file name without ending
        std::string ending;
        AssetKind kind;
        uint64_t index;
    };
    std::string _name;
    std::vector<uint8_t> _memory;  // the zip itself when opened from memory
    zip* _archive = nullptr;
    std::vector<Entry> _entries;
    std::map<std::string, AssetPtr> _loaded;  // entry full name
};
