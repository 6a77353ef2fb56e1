/*
 * Works as a chain of coroutines tied together by UpdatePatchState, which every step calls to
 * report its outcome. CheckPatchInfo loads the manifest into DataContainer, CheckPatchData turns
 * it into _downloadList, and the sizes are summed before GET_PATCH_CHECK hands control to the
 * delegate. From there the caller starts UpdatePatch, whose routine walks the list with
 * _curPatchCount as its index, one bundle at a time. An error state first passes through
 * RetryPatch, which restarts the matching step and keeps the error from the delegate while retries
 * remain. Update only mirrors the shared counters into the display.
 */
#include "data/PatchManager.h"

#include "data/ResManager.h"
#include "data/TableManager.h"
#include "engine/BackgroundTask.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "engine/assets/BundleCache.h"
#include "engine/assets/BundleManifest.h"
#include "framework/Log.h"
#include "toolkit/UILabel.h"
#include "toolkit/UISlider.h"

QD_REGISTER_COMPONENT(PatchManager)

namespace {
// The text of kProgressTextId when the tables carry none.
constexpr const char* kProgressFallback = "Downloading {0:F0}%";
}  // namespace

PatchManager* PatchManager::Instance() {
    if (GameObject* o = GameObject::FindRoot(kTypeName))
        if (PatchManager* p = o->GetComponent<PatchManager>()) return p;
    return GameObject::Create(kTypeName)->AddComponent<PatchManager>();
}

const char* PatchManager::StateName(PATCH_STATE state) {
    switch (state) {
        case PATCH_STATE::NONE:
            return "NONE";
        case PATCH_STATE::GET_PATCH_CHECK:
            return "GET_PATCH_CHECK";
        case PATCH_STATE::UPDATE_PATCH:
            return "UPDATE_PATCH";
        case PATCH_STATE::END:
            return "END";
        case PATCH_STATE::ERROR_PATCHINFO:
            return "ERROR_PATCHINFO";
        case PATCH_STATE::ERROR_PATCHDATA_LIST_EMPTY:
            return "ERROR_PATCHDATA_LIST_EMPTY";
        case PATCH_STATE::ERROR_PATCHDATA_GET_SIZE:
            return "ERROR_PATCHDATA_GET_SIZE";
        case PATCH_STATE::ERROR_PATCHDATA_DOWNLOAD_ASSET_LIST:
            return "ERROR_PATCHDATA_DOWNLOAD_ASSET_LIST";
        case PATCH_STATE::ERROR_PATCHDATA_DOWNLOAD_ASSET:
            return "ERROR_PATCHDATA_DOWNLOAD_ASSET";
        case PATCH_STATE::ERROR_SIZE:
            return "ERROR_SIZE";
    }
    return "?";
}

// The single gate for state changes. A retried error returns before the delegate is called, so the
// caller sees only the states of the restarted step. The delegate may itself call back into this
// method, for instance through CheckExistPatch.
void PatchManager::UpdatePatchState(PATCH_STATE state) {
    _state = state;
    const int value = static_cast<int>(state);
    if (value >= 4 && value <= 9 && RetryPatch(state)) return;
    if (_delegate) _delegate(_state);
    // Tests the member, not the parameter, because the delegate may have moved the state on. If a
    // nested call already reached END, this clean-up simply finds the handles reset.
    if (_state == PATCH_STATE::END) {
        if (GameObject* display = _patchState.Get()) GameObject::Destroy(display);
        _patchState.Reset();
        _patchProgress.Reset();
        _patchSlider.Reset();
    }
}

// Returns true when the failure has been dealt with here and false when it should be reported. The
// count belongs to one error state: the first failure sets it to 1, the 30th still retries, and
// the 31st in succession makes it 31 and returns false. A failure with a different state starts
// again at 1.
bool PatchManager::RetryPatch(PATCH_STATE state) {
    Log::Format("RetryPatch() lastState : : {0}, state : {1}, failedCount : {2}", StateName(_lastFailedStep),
                StateName(state), _FailedCount);
    if (state == _lastFailedStep) {
        if (++_FailedCount > kMaxFailedCount) return false;
    } else {
        _FailedCount = 1;
        _lastFailedStep = state;
    }
    switch (state) {
        case PATCH_STATE::ERROR_PATCHINFO:
        case PATCH_STATE::ERROR_PATCHDATA_LIST_EMPTY:
            // Starts over from the manifest, because an empty list can only be refilled there. The
            // null callback leaves the caller's delegate in place.
            CheckPatchInfo(nullptr);
            break;
        case PATCH_STATE::ERROR_PATCHDATA_DOWNLOAD_ASSET_LIST:
        case PATCH_STATE::ERROR_PATCHDATA_DOWNLOAD_ASSET:
            // Goes on with the existing list. _curPatchCount is not reset, so if two of five
            // bundles are done, the new pass begins at index 2.
            UpdatePatch();
            break;
        case PATCH_STATE::ERROR_PATCHDATA_GET_SIZE:
            DownLoadListSize();
            break;
        default:
            break;
    }
    return true;
}

void PatchManager::CheckPatchInfo(PatchDelegate callback) {
    if (callback) _delegate = std::move(callback);
    UpdatePatchState(PATCH_STATE::NONE);
    // Entries of an earlier manifest must go before the new one is read, or bundles it no longer
    // names would still be checked and downloaded.
    DataContainer::Instance()->ClearAssetBundleDataList();
    StartRoutine(GetPatchInfo());
}

Routine PatchManager::GetPatchInfo() {
    // CheckPatchData will ask the cache which versions it holds, so nothing starts until the cache
    // is ready.
    while (!BundleCache::Current().ready()) {
        NextFrame next;
        co_await next;
    }
    DataContainer* container = DataContainer::Instance();
    const std::string url = container->MakeAssetBundleManifestURL();
    Log::Format("GetPatchInfo() 2 - {0}", url);
    HttpRequestPtr request = HttpRequest::Get(url);
    request->SetHeader("Cache-Control", "no-store");
    request->Send();
    WaitFor wait(request);
    co_await wait;
    AssetBundlePtr bundle;
    if (!request->failed())
        bundle = AssetBundle::LoadFromMemory(request->TakeBody(), container->GetAssetBundleManifest());
    // Covers both a failed request and a body that does not open as a bundle; the log line tells
    // the two apart.
    if (!bundle) {
        Log::Normal("Patch manifest failed: " + (request->failed() ? request->error() : "not a bundle"));
        UpdatePatchState(PATCH_STATE::ERROR_PATCHINFO);
        co_return;
    }
    const BundleManifest manifest = BundleManifest::FromBundle(bundle);
    for (const BundleManifest::Entry& entry : manifest.entries())
        container->AddAssetBundleData(entry.name, entry.hash);
    CheckPatchData();
    bundle->Unload(true);
    DownLoadListSize();
}

// Rebuilds the list from the container, so the manifest entries must have been added first. The
// counter returns to 0 together with the list because it serves as the index into it.
void PatchManager::CheckPatchData() {
    _downloadList.clear();
    BundleCache cache = BundleCache::Current();
    for (const auto& [name, data] : DataContainer::Instance()->GetAssetBundleDataList())
        if (!cache.IsVersionCached(data._assetbundleName, data._hash)) _downloadList.push_back(data);
    _curPatchCount = 0;
}

void PatchManager::DownLoadListSize() {
    // Reset on each attempt, since a failed pass leaves the partial sum of the requests that had
    // succeeded.
    _downloadSize = 0;
    if (_downloadList.empty()) {
        UpdatePatchState(PATCH_STATE::GET_PATCH_CHECK);
        return;
    }
    StartRoutine(GetDownLoadListSize());
}

Routine PatchManager::GetDownLoadListSize() {
    DataContainer* container = DataContainer::Instance();
    bool failed = false;
    // A copy, because the loop suspends at each request and CheckPatchData may rebuild
    // _downloadList in the meantime, which would invalidate the iteration.
    const std::vector<AssetBundleData> list = _downloadList;
    for (const AssetBundleData& data : list) {
        HttpRequestPtr request = HttpRequest::Head(container->MakeAssetBundleURL(data._assetbundleName));
        request->SetHeader("Cache-Control", "no-store");
        request->Send();
        WaitFor wait(request);
        co_await wait;
        if (request->failed()) {
            Log::Normal(request->error());
            failed = true;
            break;
        }
        // A server may leave the length out (chunked answers): the size is only an estimate.
        if (request->contentLength() < 0)
            Log::Warning("Patch size unknown for " + data._assetbundleName);
        else
            _downloadSize += request->contentLength();
    }
    if (failed) {
        Log::Normal("Patch DownLoad Failed");
        UpdatePatchState(PATCH_STATE::ERROR_PATCHDATA_GET_SIZE);
    } else {
        Log::Normal("Patch DownLoad Size  " + std::to_string(_downloadSize));
        UpdatePatchState(PATCH_STATE::GET_PATCH_CHECK);
    }
    NextFrame next;
    co_await next;
}

// With nothing to download this also finishes the patch: the delegate receives END before the call
// returns false.
bool PatchManager::CheckExistPatch() {
    if (!_downloadList.empty()) return true;
    UpdatePatchState(PATCH_STATE::END);
    return false;
}

// Whole seconds, rounded down: 20,000,000 bytes at 6,750,000 per second give 2. An unknown size or
// a speed of zero or less gives 0, which also avoids dividing by zero.
int64_t PatchManager::GetDownLoadTime() const {
    if (_downloadSize < 1 || _curBytePerSecond <= 0) return 0;
    return _downloadSize / _curBytePerSecond;
}

int PatchManager::GetCurrentPatchProgress() const {
    if (!_currentWWW) return 0;
    if (_currentWWW->isDone()) return 100;
    return static_cast<int>(_currentWWW->progress() * 100.0f);
}

void PatchManager::UpdatePatch() {
    Log::Normal("Start Patch");
    // A retry finds the display already there and reuses it. If the prefab cannot be made, the
    // download still runs, only without a display.
    if (!_patchState) {
        GameObject* display = ResManager::GetObject_Inst("Common/Patch/", "Prefab_PatchState", gameObject());
        if (display) {
            display->SetName("PatchState");
            _patchState = display;
            if (GameObject* label = display->Find("Progress"))
                _patchProgress = label->GetComponent<UILabel>();
            if (GameObject* slider = display->Find("Slider")) _patchSlider = slider->GetComponent<UISlider>();
            _shownFraction = -1.0f;
        }
    }
    UpdatePatchState(PATCH_STATE::UPDATE_PATCH);
    StartRoutine(UpdatePatchRoutine());
}

// Runs one pass until the list is done or DownLoadAsset clears _patchResult.
Routine PatchManager::UpdatePatchRoutine() {
    const int total = static_cast<int>(_downloadList.size());
    if (total == 0) {
        _currentWWW.reset();
        UpdatePatchState(PATCH_STATE::ERROR_PATCHDATA_LIST_EMPTY);
        NextFrame next;
        co_await next;
        co_return;
    }
    _patchResult = true;
    while (_curPatchCount < total && _patchResult) {
        if (_currentWWW) {
            EndOfFrame end;
            co_await end;
        } else {
            co_await DownLoadAsset(_downloadList[static_cast<size_t>(_curPatchCount)]);
        }
        if (!_patchResult) break;
        EndOfFrame end;
        co_await end;
    }
    // Cleared before the state is reported, because an error may start the next pass from inside
    // UpdatePatchState.
    _currentWWW.reset();
    if (_patchResult)
        UpdatePatchState(PATCH_STATE::END);
    else
        UpdatePatchState(_curPatchCount <= 0 ? PATCH_STATE::ERROR_PATCHDATA_DOWNLOAD_ASSET_LIST
                                             : PATCH_STATE::ERROR_PATCHDATA_DOWNLOAD_ASSET);
}

// Takes the data by value so that the coroutine frame owns it across its suspensions, whatever
// happens to _downloadList. Success advances _curPatchCount; failure leaves it on this bundle and
// clears _patchResult.
Routine PatchManager::DownLoadAsset(AssetBundleData data) {
    const std::string url = DataContainer::Instance()->MakeAssetBundleURL(data._assetbundleName);
    BundleCache cache = BundleCache::Current();
    bool stored = cache.IsVersionCached(data._assetbundleName, data._hash);
    if (!stored) {
        _currentWWW = HttpRequest::Get(url);
        _currentWWW->Send();
        WaitFor wait(_currentWWW);
        co_await wait;
        if (_currentWWW->failed()) {
            Log::Normal(_currentWWW->error());
        } else {
            // Writing and checking megabytes of file stalls for milliseconds: a
            // worker does it, touching nothing but the file, while frames go on.
            BackgroundTaskPtr store = BackgroundTask::Run(
                [cache, name = data._assetbundleName, hash = data._hash,
                 bytes = _currentWWW->TakeBody()]() mutable { return cache.Store(name, hash, bytes); });
            WaitFor written(store);
            co_await written;
            stored = store->result();
        }
    }
    // Held until the file is stored, so progress reads 100 during the write. On success no
    // suspension lies between this reset and the increment below, so the display never drops back.
    _currentWWW.reset();
    if (!stored) {
        _patchResult = false;
        NextFrame next;
        co_await next;
        EndOfFrame end;
        co_await end;
        co_return;
    }
    cache.MarkAsUsed(data._assetbundleName, data._hash);
    ++_curPatchCount;
    Log::Normal("Download Complete - " + data._assetbundleName + " (" + url +
                ") Count : " + std::to_string(_curPatchCount) + " / " + std::to_string(_downloadList.size()));
    EndOfFrame end;
    co_await end;
}

// Finished bundles count 100 each and the current one its percentage: one of four done and the
// next at 50 gives 150 / 400 = 0.375. Bundles weigh the same whatever their size.
float PatchManager::PatchFraction() const {
    if (_downloadList.empty()) return 0.0f;
    return float(_curPatchCount * 100 + GetCurrentPatchProgress()) / float(_downloadList.size() * 100);
}

void PatchManager::Update() {
    if (_state == PATCH_STATE::UPDATE_PATCH && _patchState) ShowProgress();
}

// _shownFraction starts at -1, a value PatchFraction does not produce for a pass, so a new display
// is filled in on its first update. The label gets a percentage, the slider the fraction itself.
void PatchManager::ShowProgress() {
    const float fraction = PatchFraction();
    if (fraction == _shownFraction) return;  // text only when it changes
    _shownFraction = fraction;
    if (UILabel* label = _patchProgress.Get()) {
        std::string text = TableManager::CommonString(kProgressTextId);
        label->SetText(Format(text.empty() ? kProgressFallback : text, fraction * 100.0f));
    }
    if (UISlider* slider = _patchSlider.Get()) slider->SetValue(fraction);
}
