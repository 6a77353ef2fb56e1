/*
 * Keeps loaded objects and asset bundles by name and decides which bundle version a lookup may
 * see. Entries are listed by name and hash; GetAssetBundle then opens a listed version from the
 * bundle cache on first use, while the preload opens the whole list and can download what is
 * absent. A hold copies the list, so that an update can rewrite the original while lookups go on
 * with the copy. Its order is hold, update, restore if the update failed, then release.
 */
#include "data/DataContainer.h"

#include "engine/Debug.h"
#include "engine/Services.h"
#include "engine/TypeRegistry.h"
#include "engine/assets/BundleCache.h"
#include "engine/assets/BundleManifest.h"

QD_REGISTER_COMPONENT(DataContainer)

DataContainer* DataContainer::Instance() {
    return Services::Get<DataContainer>();
}

void DataContainer::InitAssetBundleURL(const std::string& baseURL, const std::string& targetPlatform,
                                       const std::string& manifest, bool isLocalResource) {
    _assetbundleBaseURL = baseURL;
    _assetbundleTargetURL = targetPlatform;
    _assetbundleManifest = manifest;
    _isLocalResource = isLocalResource;
}

std::string DataContainer::MakeAssetBundleURL(const std::string& name) const {
    // Plain joining with no separator added, so the parts must bring their own slashes: "b/", "t/"
    // and "ui" give "b/t/ui".
    return _assetbundleBaseURL + _assetbundleTargetURL + name;
}

std::string DataContainer::MakeAssetBundleManifestURL() const {
    return _assetbundleBaseURL + _assetbundleTargetURL + _assetbundleManifest;
}

AssetPtr DataContainer::GetData(const std::string& key) const {
    auto it = _dataContainer.find(key);
    return it == _dataContainer.end() ? nullptr : it->second;
}

void DataContainer::AddData(const std::string& key, AssetPtr object) {
    // A null is not stored: since emplace keeps the first entry, it would block the key for a
    // later object.
    if (!object) return;
    _dataContainer.emplace(key, std::move(object));
}

void DataContainer::AddAssetBundleLocal(const std::string& name, AssetBundlePtr bundle) {
    if (!bundle) return;
    _assetBundleContainerLocal.emplace(name, std::move(bundle));
}

bool DataContainer::AddAssetBundleData(const std::string& name, const std::string& hash) {
    // Tested first, so the hash listed first stays in force for a repeated name.
    if (_assetbundleDataList.count(name)) {
        Debug::LogWarning("Bundle " + name + " is listed twice");
        return false;
    }
    if (!BundleManifest::IsBundleName(name) || !BundleManifest::IsHash(hash)) {
        Debug::LogWarning("Bundle entry refused: \"" + name + "\" \"" + hash + "\"");
        return false;
    }
    _assetbundleDataList[name] = AssetBundleData{name, hash};
    return true;
}

AssetBundlePtr DataContainer::LoadCached(const AssetBundleData& data) {
    BundleCache cache = BundleCache::Current();
    AssetBundlePtr bundle = cache.Load(data._assetbundleName, data._hash);
    if (bundle) cache.MarkAsUsed(data._assetbundleName, data._hash);
    return bundle;
}

AssetBundlePtr DataContainer::GetAssetBundle(const std::string& name) {
    // In local mode neither the list nor the bundle cache is consulted.
    if (_isLocalResource) {
        auto it = _assetBundleContainerLocal.find(name);
        return it == _assetBundleContainerLocal.end() ? nullptr : it->second;
    }
    const auto& list = _held ? _inUse : _assetbundleDataList;
    auto entry = list.find(name);
    // The list is asked before the loaded bundles, so a bundle that is loaded but not listed is
    // not handed out.
    if (entry == list.end()) return nullptr;
    if (auto it = _assetBundleContainer.find(name); it != _assetBundleContainer.end()) return it->second;
    // A lookup cannot wait for a download: versions not cached yet come with the preload or the patcher.
    AssetBundlePtr bundle = LoadCached(entry->second);
    if (!bundle) {
        Debug::LogWarning("Bundle " + name + " (" + entry->second._hash + ") is not in the bundle cache");
        return nullptr;
    }
    _assetBundleContainer[name] = bundle;
    return bundle;
}

std::vector<std::string> DataContainer::LoadedBundleNames() const {
    std::vector<std::string> names;
    for (const auto& [name, bundle] : _assetBundleContainer)
        if (bundle) names.push_back(name);
    return names;
}

void DataContainer::ClearData() {
    if (_held) return;  // the running scene's content stays until the release
    _dataContainer.clear();
    for (auto& [name, bundle] : _assetBundleContainer)
        if (bundle) bundle->Unload(true);
    _assetBundleContainer.clear();
}

void DataContainer::ClearData(const std::string& name) {
    if (_held) return;
    auto it = _assetBundleContainer.find(name);
    if (it == _assetBundleContainer.end()) return;
    if (it->second) it->second->Unload(true);
    _assetBundleContainer.erase(it);
}

void DataContainer::ClearAssetBundleDataList() {
    // During a hold this call does nothing, yet the list below is still emptied. The update can
    // fill it anew while the scene uses _inUse.
    ClearData();
    _assetbundleDataList.clear();
}

void DataContainer::HoldBundlesInUse() {
    // A second hold must not copy again, or _inUse could take over a half-updated list.
    if (_held) return;
    _inUse = _assetbundleDataList;
    _held = true;
}

void DataContainer::ReleaseBundlesInUse() {
    if (!_held) return;
    // Must come before ClearData, which returns at once while the hold is on.
    _held = false;
    // With equal lists the loaded bundles are still the right versions and stay open.
    if (!SameList(_inUse, _assetbundleDataList)) ClearData();
    _inUse.clear();
}

void DataContainer::RestoreBundlesInUse() {
    // Works only during the hold, so call it before the release. The release then finds equal
    // lists and keeps what is loaded.
    if (_held) _assetbundleDataList = _inUse;
}

bool DataContainer::SameList(const std::map<std::string, AssetBundleData>& a,
                             const std::map<std::string, AssetBundleData>& b) {
    if (a.size() != b.size()) return false;
    // Both maps iterate in key order, so equal lists match step by step; the size test keeps ib
    // from running past its end.
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
        if (ia->first != ib->first || ia->second._hash != ib->second._hash) return false;
    return true;
}

void DataContainer::PreLoadAssetBundleStart(PreLoadDelegate callback) {
    _preLoadDelegate = std::move(callback);
    StartRoutine(PreLoadAssetBundle());
}

Routine DataContainer::PreLoadAssetBundle() {
    // A copy: the list may change while the routine waits.
    std::map<std::string, AssetBundleData> list = _assetbundleDataList;
    for (auto& [name, data] : list) {
        AssetBundlePtr bundle = LoadCached(data);
        if (!bundle && _downloader) {
            std::shared_ptr<BundleDownload> download = _downloader(MakeAssetBundleURL(name));
            if (download) {
                WaitFor wait(download);
                co_await wait;
                // Downloaded bytes are stored in the cache first and opened from there, just like
                // a cached version. If storing fails, the preload of this bundle fails too.
                if (!download->failed() && BundleCache::Current().Store(name, data._hash, download->bytes))
                    bundle = LoadCached(data);
            }
        }
        if (!bundle) {
            Debug::LogWarning("Bundle preload failed: " + name);
            // A failed bundle is skipped after a frame's pause; the rest still load and the
            // callback still comes, so it does not prove that every bundle is there.
            NextFrame next;
            co_await next;
            continue;
        }
        // A lookup may have opened this bundle already; the old one is unloaded before its entry
        // is replaced.
        if (auto it = _assetBundleContainer.find(name); it != _assetBundleContainer.end() && it->second)
            it->second->Unload(false);
        _assetBundleContainer[name] = bundle;
    }
    // Moved out before the call, so a callback that starts another preload can set a new delegate
    // without it being cleared here.
    PreLoadDelegate callback = std::move(_preLoadDelegate);
    _preLoadDelegate = nullptr;
    if (callback) callback();
    EndOfFrame end;
    co_await end;
}
