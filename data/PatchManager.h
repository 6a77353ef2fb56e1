// Brings the bundle cache up to date with the content server: fetches the
// manifest bundle, lists the bundles whose version is not cached, sums their
// sizes (HEAD), downloads them one by one under a progress display
// ("Common/Patch/" "Prefab_PatchState") and retries a failed step after a
// pause that doubles with each failure in a row (1, 2, 4 ... s, at most 30),
// up to 30 failures in a row of one step. A manifest naming more bundles than
// "content.maxBundles", or an update larger than "content.maxBytes" or the
// free space of the data folder, is refused at once (no retry: the server
// would offer the same). The caller follows the states through its callback:
//
//   patch->CheckPatchInfo(callback);
//   GET_PATCH_CHECK -> if (patch->CheckExistPatch()) patch->UpdatePatch();
//   END             -> the bundles are current
//   an error state  -> only after its retries are spent
//
// Every download passes the Admission gate (size, type and, for bundles, the
// manifest's hash), and reaches the cache only as a whole bundle that opens
// (BundleCache::Store).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/DataContainer.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/assets/BundleManifest.h"
#include "engine/http/HttpRequest.h"

class UILabel;
class UISlider;

class PatchManager : public Component {
    QD_COMPONENT(PatchManager)
  public:
    enum class PATCH_STATE {
        NONE = 0,
        GET_PATCH_CHECK = 1,
        UPDATE_PATCH = 2,
        END = 3,
        ERROR_PATCHINFO = 4,
        ERROR_PATCHDATA_LIST_EMPTY = 5,
        ERROR_PATCHDATA_GET_SIZE = 6,
        ERROR_PATCHDATA_DOWNLOAD_ASSET_LIST = 7,
        ERROR_PATCHDATA_DOWNLOAD_ASSET = 8,
        ERROR_SIZE = 9,
    };
    using PatchDelegate = std::function<void(PATCH_STATE)>;

    static constexpr int kMaxFailedCount = 30;
    // Room left beside an update's bytes before it may start.
    static constexpr int64_t kSpareBytes = 16ll * 1024 * 1024;
    static constexpr int kProgressTextId = 100021;

    // The one of the loaded scene, the root object "PatchManager": made there on the first ask, as the
    // program registered it (app/AppServices); null, with a warning, when nothing did.
    static PatchManager* Instance();
    // The root object's patcher; never makes one.
    static PatchManager* Find();
    // Makes it in the loaded scene; the registry calls it when Find has none.
    static PatchManager* MakeInScene();
    static const char* StateName(PATCH_STATE state);

    void CheckPatchInfo(PatchDelegate callback);
    void CheckPatchData();
    void DownLoadListSize();
    bool CheckExistPatch();
    int GetPatchCount() const { return static_cast<int>(_downloadList.size()); }
    int64_t GetDownLoadTime() const;
    void UpdatePatch();
    int GetCurrentPatchProgress() const;
    void UpdatePatchState(PATCH_STATE state);
    bool RetryPatch(PATCH_STATE state);
    // The share of the pass done, 0 to 1, as the display shows it.
    float PatchFraction() const;
    // The pause before the retry after `failedCount` failures in a row.
    float RetryDelay(int failedCount) const;
    // "" when `bytes` fit the content cap and the data folder's free space; else why not.
    std::string CheckRoom(int64_t bytes) const;
    // The manifest the last check read.
    const BundleManifest& manifest() const { return _manifest; }

    void Update() override;

    PatchDelegate _delegate;
    PATCH_STATE _state = PATCH_STATE::NONE;
    bool _patchResult = true;
    int _curPatchCount = 0;
    std::vector<AssetBundleData> _downloadList;
    int64_t _downloadSize = 0;
    HttpRequestPtr _currentWWW;
    Handle<GameObject> _patchState;
    Handle<UILabel> _patchProgress;
    Handle<UISlider> _patchSlider;
    int _FailedCount = 0;
    PATCH_STATE _lastFailedStep = PATCH_STATE::END;
    int _curBytePerSecond = 6750000;
    float _retryBaseSeconds = 1.0f;
    float _retryMaxSeconds = 30.0f;
    float _retryDelay = 0.0f;  // the pause before the retry under way

  private:
    Routine GetPatchInfo();
    Routine GetDownLoadListSize();
    Routine UpdatePatchRoutine();
    Routine DownLoadAsset(AssetBundleData data);
    Routine RetryAfter(PATCH_STATE state, float seconds);
    void Refuse(PATCH_STATE state, const std::string& reason);
    void ShowProgress();

    float _shownFraction = -1.0f;
    BundleManifest _manifest;
    std::map<std::string, std::string> _fileHashes;  // cached files' hashes, made off the frame
};
