// The store behind the resource manager: the object cache (by full resource
// name or download address), the loaded asset bundles, and the bundles the
// current manifest names. In local mode (the start, and this game) bundles come
// only from those registered locally; otherwise from the bundle cache in the
// data folder, filled by the preload or the patcher.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/assets/Asset.h"
#include "engine/assets/AssetBundle.h"

class AssetBundleData {
  public:
    std::string _assetbundleName;
    std::string _hash;  // 128-bit content hash, 32 hex digits
};

// A bundle download; the network layer provides the downloader.
class BundleDownload : public AsyncOperation {
  public:
    std::vector<uint8_t> bytes;
};

class DataContainer : public Component {
    QD_COMPONENT(DataContainer)
  public:
    using PreLoadDelegate = std::function<void()>;
    using BundleDownloader = std::function<std::shared_ptr<BundleDownload>(const std::string& url)>;

    // The one built at start-up (app/AppServices); null, with a warning, when none was.
    static DataContainer* Instance();

    void InitAssetBundleURL(const std::string& baseURL, const std::string& targetPlatform,
                            const std::string& manifest, bool isLocalResource);
    bool IsLocalResource() const { return _isLocalResource; }
    const std::string& GetAssetBundleManifest() const { return _assetbundleManifest; }
    const std::map<std::string, AssetBundleData>& GetAssetBundleDataList() const {
        return _assetbundleDataList;
    }
    std::string MakeAssetBundleURL(const std::string& name) const;
    std::string MakeAssetBundleManifestURL() const;

    AssetPtr GetData(const std::string& key) const;
    // Keeps the first object stored under a key.
    void AddData(const std::string& key, AssetPtr object);
    void AddAssetBundleLocal(const std::string& name, AssetBundlePtr bundle);
    // False (logged) for a name already listed or a bad name or hash.
    bool AddAssetBundleData(const std::string& name, const std::string& hash);
    AssetBundlePtr GetAssetBundle(const std::string& name);

    void ClearData();
    void ClearData(const std::string& name);
    void ClearAssetBundleDataList();

    // While a content update runs beside a scene, the scene keeps the content
    // it started with: lookups stay with the bundles listed when the hold
    // began, and clearing (a new check of the patcher) leaves the loaded
    // bundles and cached objects alone. Release makes the list now in the
    // container the one in use, dropping what was loaded when it differs.
    void HoldBundlesInUse();
    void ReleaseBundlesInUse();
    // Puts back the list the hold began with (an update that failed).
    void RestoreBundlesInUse();
    bool holdingBundles() const { return _held; }
    // Name and hash of every listed bundle, as a manifest writes them.
    static bool SameList(const std::map<std::string, AssetBundleData>& a,
                         const std::map<std::string, AssetBundleData>& b);
    void PreLoadAssetBundleStart(PreLoadDelegate callback);

    // How bundles that are not in the bundle cache are fetched; without one the
    // preload only takes cached versions.
    void SetBundleDownloader(BundleDownloader downloader) { _downloader = std::move(downloader); }
    size_t cacheCount() const { return _dataContainer.size(); }
    // The downloaded bundles opened so far, by name.
    std::vector<std::string> LoadedBundleNames() const;

  private:
    Routine PreLoadAssetBundle();
    AssetBundlePtr LoadCached(const AssetBundleData& data);

    std::map<std::string, AssetPtr> _dataContainer;
    std::map<std::string, AssetBundlePtr> _assetBundleContainer;
    std::map<std::string, AssetBundlePtr> _assetBundleContainerLocal;
    bool _isLocalResource = true;
    std::string _assetbundleBaseURL;
    std::string _assetbundleTargetURL;
    std::string _assetbundleManifest;
    std::map<std::string, AssetBundleData> _assetbundleDataList;
    bool _held = false;
    std::map<std::string, AssetBundleData> _inUse;
    PreLoadDelegate _preLoadDelegate;
    BundleDownloader _downloader;
};
