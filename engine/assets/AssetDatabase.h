// The built-in resource tree: resource path "InGame/Fx/Prefab_ComboFx" is the
// file <assetsDir>/InGame/Fx/Prefab_ComboFx.<ending>, and the ending gives the
// kind and the loader (AssetLoaders). Loaded assets are cached by path and kind
// until UnloadUnusedAssets finds that nobody else holds them. The second tree,
// "ExcludeResource/", is the folder <assetsDir>/ExcludeResource/.
//
// One database per Engine (Engine::assets()); AssetDatabase::Current() is the
// current engine's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/AsyncOperation.h"
#include "engine/assets/Asset.h"

class Font;

class AssetDatabase {
  public:
    static constexpr const char* kExcludeTree = "ExcludeResource/";
    // Sound files from this size up are not held in memory: they play from the file.
    static constexpr size_t kClipFromFileBytes = 256 * 1024;

    // Finds the asset an AssetRef of a template or scene file names.
    using Resolver = std::function<AssetPtr(const std::string& folder, const std::string& name,
                                            std::optional<AssetKind> kind)>;

    explicit AssetDatabase(std::string assetsDir);
    static AssetDatabase& Current();

    const std::string& root() const { return _root; }

    // Load logs "Asset not found: <path>" when nothing is there; TryLoad is quiet,
    // for lookups that try several places. The any-kind form takes the first kind
    // found in AssetKind order (an atlas before its texture).
    AssetPtr Load(const std::string& path, AssetKind kind);
    AssetPtr Load(const std::string& path);
    AssetPtr TryLoad(const std::string& path, AssetKind kind);
    AssetPtr TryLoad(const std::string& path);
    bool Exists(const std::string& path, AssetKind kind) const;

    // Every asset of `kind` in the folder ("InGame/Fx/") and its subfolders, by path.
    std::vector<AssetPtr> LoadFolder(const std::string& folder, AssetKind kind);

    // Raw bytes of a file of the tree by resource path with ending.
    bool ReadFile(const std::string& pathWithEnding, std::vector<uint8_t>& out) const;

    // Drops, on a later frame, the cached assets that nobody else holds; the
    // operation completes then.
    AsyncOperationPtr UnloadUnusedAssets();
    // Drops them now; returns how many went.
    size_t DropUnused();
    // The engine's frame step: runs the work queued on earlier frames.
    void ProcessPending();
    // Runs `work` in the asset phase of a later frame (asynchronous loads and releases).
    void RunLater(std::function<void()> work);
    bool hasPending() const { return !_pending.empty(); }
    size_t cachedCount() const { return _cache.size(); }

    // Asset references of template and scene files resolve here. The default
    // loads from this tree; the resource manager puts its own lookup in.
    void SetResolver(Resolver resolver) { _resolver = std::move(resolver); }
    AssetPtr Resolve(const std::string& folder, const std::string& name, std::optional<AssetKind> kind);

    // A resource path may not leave the tree: no absolute paths, "..", backslashes or NULs.
    static bool IsSafePath(const std::string& path);
    // Runs the loader of `ending` over `bytes` and names the result.
    static AssetPtr LoadBytes(const std::vector<uint8_t>& bytes, const std::string& path,
                              const std::string& ending, const AssetBytesFetcher& fetch);

  private:
    AssetPtr LoadFile(const std::string& path, AssetKind kind);

    struct Deferred {
        uint64_t frame;
        std::function<void()> work;
    };
    // Fonts loaded from this tree by a hash of their file: resource paths that
    // hold the same file share one open font.
    AssetPtr ShareFont(const std::vector<uint8_t>& bytes);
    void NoteFont(const std::vector<uint8_t>& bytes, const AssetPtr& font);

    std::string _root;
    std::map<std::string, AssetPtr> _cache;                                // path + "|" + kind
    std::unordered_multimap<size_t, std::weak_ptr<Font>> _fontsByContent;  // every font loaded
    std::vector<Deferred> _pending;
    Resolver _resolver;
};
