/*
 * Compares the published bundles with the cached ones and downloads the missing versions, in
 * routines that let frames go on while requests and workers run. CheckPatchInfo starts the chain:
 * GetPatchInfo reads the manifest and hashes cached files, CheckPatchData fills _downloadList, and
 * DownLoadListSize adds up the bytes before the caller hears GET_PATCH_CHECK. The caller then
 * starts UpdatePatch, whose routine awaits DownLoadAsset for one list entry after another and
 * advances _curPatchCount. States pass through UpdatePatchState, which offers errors to RetryPatch
 * before the callback hears of them; Refuse goes round the retries.
 */
#include "data/PatchManager.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "data/Admission.h"
#include "data/ResManager.h"
#include "data/TableManager.h"
#include "engine/BackgroundTask.h"
#include "engine/Engine.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Services.h"
#include "engine/TypeRegistry.h"
#include "engine/assets/BundleCache.h"
#include "engine/assets/BundleManifest.h"
#include "engine/assets/ContentHash.h"
#include "framework/base/Log.h"
#include "toolkit/UILabel.h"
#include "toolkit/UISlider.h"

QD_REGISTER_COMPONENT(PatchManager)

namespace {
// The text of kProgressTextId when the tables carry none.
constexpr const char* kProgressFallback = "Downloading {0:F0}%";
}  // namespace

PatchManager* PatchManager::Instance() {
    return Services::Get<PatchManager>();
}

PatchManager* PatchManager::Find() {
    GameObject* o = GameObject::FindRoot(kTypeName);
    return o ? o->GetComponent<PatchManager>() : nullptr;
}

PatchManager* PatchManager::MakeInScene() {
    // The object takes the same kTypeName that Find searches the root objects by, so later lookups
    // reach this one.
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

void PatchManager::UpdatePatchState(PATCH_STATE state) {
    _state = state;
    const int value = static_cast<int>(state);
    // 4 to 9 are the values of the error enumerators, so a new error state must stay in this range
    // to be retried. While a retry is pending the callback hears nothing, though _state already
    // holds the error.
    if (value >= 4 && value <= 9 && RetryPatch(state)) return;
    if (_delegate) _delegate(_state);
    // Tests _state rather than the argument because the callback may have moved on: if it starts a
    // new check on END, _state is NONE by now and the display stays. A nested call that already
    // reached END has emptied the handles, so passing here again does no harm.
    if (_state == PATCH_STATE::END) {
        if (GameObject* display = _patchState.Get()) GameObject::Destroy(display);
        _patchState.Reset();
        _patchProgress.Reset();
        _patchSlider.Reset();
    }
}

bool PatchManager::RetryPatch(PATCH_STATE state) {
    Log::Format("RetryPatch() lastState : : {0}, state : {1}, failedCount : {2}", StateName(_lastFailedStep),
                StateName(state), _FailedCount);
    if (state == _lastFailedStep) {
        // The count belongs to one error state. Failures 1 to 30 each get a retry; the 31st makes
        // the count 31, and the false returned lets UpdatePatchState tell the caller.
        if (++_FailedCount > kMaxFailedCount) return false;
    } else {
        _FailedCount = 1;
        _lastFailedStep = state;
    }
    // A server that fails fast is not asked again at once: the pause doubles
    // with each failure in a row of this step, up to its cap.
    _retryDelay = RetryDelay(_FailedCount);
    if (state != PATCH_STATE::ERROR_SIZE) Log::Normal("Patch retry in " + Format("{0}", _retryDelay) + " s");
    StartRoutine(RetryAfter(state, _retryDelay));
    return true;
}

float PatchManager::RetryDelay(int failedCount) const {
    float delay = _retryBaseSeconds;
    // With the defaults, counts 1 to 5 give 1, 2, 4, 8 and 16 s; count 6 doubles to 32, which the
    // last line cuts to 30. The loop stops once the cap is reached, so a high count cannot make
    // the value grow without end.
    for (int i = 1; i < failedCount && delay < _retryMaxSeconds; ++i) delay *= 2.0f;
    return std::min(delay, _retryMaxSeconds);
}

// Starts the step that failed over again, chosen by the state passed in and not by _state. An
// empty download list goes back to the manifest, since downloading again would find the same empty
// list.
Routine PatchManager::RetryAfter(PATCH_STATE state, float seconds) {
    if (seconds > 0.0f) {
        WaitSecondsRealtime pause(seconds);
        co_await pause;
    }
    switch (state) {
        case PATCH_STATE::ERROR_PATCHINFO:
        case PATCH_STATE::ERROR_PATCHDATA_LIST_EMPTY:
            // A null callback keeps the one already stored, so the caller goes on hearing the
            // states after a retry.
            CheckPatchInfo(nullptr);
            break;
        case PATCH_STATE::ERROR_PATCHDATA_DOWNLOAD_ASSET_LIST:
        case PATCH_STATE::ERROR_PATCHDATA_DOWNLOAD_ASSET:
            // Goes on at _curPatchCount: if the fourth of ten bundles failed, the count is 3 and
            // the three stored ones are not gone through again.
            UpdatePatch();
            break;
        case PATCH_STATE::ERROR_PATCHDATA_GET_SIZE:
            DownLoadListSize();
            break;
        default:
            break;
    }
}

void PatchManager::Refuse(PATCH_STATE state, const std::string& reason) {
    // What the server offers is beyond what this device takes: asking again
    // would bring the same, so the caller hears it at once.
    Log::Warning("Patch refused: " + reason);
    _state = state;
    if (_delegate) _delegate(_state);
}

void PatchManager::CheckPatchInfo(PatchDelegate callback) {
    if (callback) _delegate = std::move(callback);
    // NONE is reported to the callback too, at the first check and again at each retry that comes
    // back here.
    UpdatePatchState(PATCH_STATE::NONE);
    // Emptied before the manifest is read again, so a bundle that it no longer names does not
    // linger in the list.
    DataContainer::Instance()->ClearAssetBundleDataList();
    StartRoutine(GetPatchInfo());
}

Routine PatchManager::GetPatchInfo() {
    // The code below asks the cache which versions it holds, so the check waits frame by frame
    // until the cache is ready.
    while (!BundleCache::Current().ready()) {
        NextFrame next;
        co_await next;
    }
    DataContainer* container = DataContainer::Instance();
    const std::string url = container->MakeAssetBundleManifestURL();
    Log::Format("GetPatchInfo() 2 - {0}", url);
    HttpRequestPtr request = HttpRequest::Get(url);
    request->SetHeader("Cache-Control", "no-store");
    const Admission::Rule rule{"manifest", Admission::kManifestBytes, "", Admission::Kind::Zip};
    // The limit has to be set before Send to act on the transfer itself; Check then judges the
    // finished answer by the same rule.
    Admission::Limit(*request, rule);
    request->Send();
    WaitFor wait(request);
    co_await wait;
    const std::string refused = Admission::Check(*request, rule);
    AssetBundlePtr bundle;
    if (refused.empty())
        bundle = AssetBundle::LoadFromMemory(request->TakeBody(), container->GetAssetBundleManifest());
    if (!bundle) {
        Log::Normal("Patch manifest failed: " + (refused.empty() ? std::string("not a bundle") : refused));
        UpdatePatchState(PATCH_STATE::ERROR_PATCHINFO);
        co_return;
    }
    const BundleManifest manifest = BundleManifest::FromBundle(bundle);
    bundle->Unload(true);
    const int maxBundles = Admission::MaxBundles();
    // Tested before _manifest and the container take anything over, so after a refusal manifest()
    // still gives the one from the last accepted check.
    if (static_cast<int>(manifest.entries().size()) > maxBundles) {
        Refuse(PATCH_STATE::ERROR_PATCHINFO,
               "the manifest names " + std::to_string(manifest.entries().size()) +
                   " bundles, more than the " + std::to_string(maxBundles) + " allowed (content.maxBundles)");
        co_return;
    }
    _manifest = manifest;
    for (const BundleManifest::Entry& entry : manifest.entries())
        container->AddAssetBundleData(entry.name, entry.hash);
    // Hashing the cached versions reads every byte of them: a worker does it
    // while frames go on, and CheckPatchData judges with what it found.
    BundleCache cache = BundleCache::Current();
    auto hashes = std::make_shared<std::map<std::string, std::string>>();
    std::vector<std::pair<std::string, std::string>> files;
    // The paths are gathered here and handed to the worker by value, so it touches neither the
    // container nor the cache. Bundles without a file get no hash entry.
    for (const auto& [name, data] : container->GetAssetBundleDataList())
        if (cache.HasFile(name, data._hash)) files.emplace_back(name, cache.PathOf(name, data._hash));
    BackgroundTaskPtr hashing = BackgroundTask::Run([files, hashes] {
        for (const auto& [name, path] : files) (*hashes)[name] = ContentHash::Md5HexOfFile(path);
        return true;
    });
    WaitFor hashed(hashing);
    co_await hashed;
    _fileHashes = std::move(*hashes);
    // Must run between the two lines around it: it reads _fileHashes, which is then emptied so
    // that a later call of its own does not judge by hashes of files that have since changed.
    CheckPatchData();
    _fileHashes.clear();
    DownLoadListSize();
}

void PatchManager::CheckPatchData() {
    _downloadList.clear();
    BundleCache cache = BundleCache::Current();
    for (const auto& [name, data] : DataContainer::Instance()->GetAssetBundleDataList()) {
        const auto known = _fileHashes.find(name);
        // A hash made by the worker is passed along to spare reading the file again; without one
        // the cache decides from the name and version alone.
        const bool cached = known != _fileHashes.end()
                                ? cache.IsVersionCached(data._assetbundleName, data._hash, known->second)
                                : cache.IsVersionCached(data._assetbundleName, data._hash);
        if (!cached) _downloadList.push_back(data);
    }
    // A new list starts at its first entry. UpdatePatch leaves this count alone, which is what
    // lets a retry resume.
    _curPatchCount = 0;
}

void PatchManager::DownLoadListSize() {
    _downloadSize = 0;
    // With nothing to download the caller still hears GET_PATCH_CHECK, with a size of 0; its call
    // of CheckExistPatch then leads to END.
    if (_downloadList.empty()) {
        UpdatePatchState(PATCH_STATE::GET_PATCH_CHECK);
        return;
    }
    StartRoutine(GetDownLoadListSize());
}

Routine PatchManager::GetDownLoadListSize() {
    DataContainer* container = DataContainer::Instance();
    bool failed = false;
    // A copy, because the routine pauses at each request and CheckPatchData may clear and refill
    // _downloadList meanwhile.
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
            _downloadSize += std::min<int64_t>(request->contentLength(), Admission::ContentBytes() + 1);
    }
    if (failed) {
        Log::Normal("Patch DownLoad Failed");
        UpdatePatchState(PATCH_STATE::ERROR_PATCHDATA_GET_SIZE);
    } else {
        Log::Normal("Patch DownLoad Size  " + std::to_string(_downloadSize));
        // The sum leaves out bundles of unknown length and counts an oversized one as the cap plus
        // 1. With a cap of 100, a bundle of 5000 adds 101, which is still enough to be refused
        // while the sum stays small.
        const std::string tooLarge = CheckRoom(_downloadSize);
        if (tooLarge.empty())
            UpdatePatchState(PATCH_STATE::GET_PATCH_CHECK);
        else
            Refuse(PATCH_STATE::ERROR_PATCHDATA_GET_SIZE, tooLarge);
    }
    NextFrame next;
    co_await next;
}

// `bytes` must not be negative, since the cast below would turn it into a huge number. An update
// of 100 MiB needs 116 MiB free with the 16 MiB margin, and exactly that much is accepted. When
// the free space cannot be read, only the cap decides.
std::string PatchManager::CheckRoom(int64_t bytes) const {
    const int64_t cap = Admission::ContentBytes();
    if (bytes > cap)
        return "the update takes " + std::to_string(bytes) + " bytes, more than the " + std::to_string(cap) +
               " allowed (content.maxBytes)";
    std::error_code ec;
    const std::filesystem::space_info space = std::filesystem::space(Engine::Current().config().dataDir, ec);
    // Room for the new versions and their temporary files, with a margin.
    if (!ec && static_cast<uintmax_t>(bytes) + kSpareBytes > space.available)
        return "the update takes " + std::to_string(bytes) + " bytes and the data folder has " +
               std::to_string(space.available) + " free";
    return "";
}

// More than a question: with an empty list it moves the state to END, which the callback hears
// before false is returned.
bool PatchManager::CheckExistPatch() {
    if (!_downloadList.empty()) return true;
    UpdatePatchState(PATCH_STATE::END);
    return false;
}

// Whole seconds at the assumed speed, rounded down: 13,500,000 bytes at 6,750,000 a second give 2,
// and anything under one second's worth gives 0. The guard also keeps a speed of 0 from dividing.
int64_t PatchManager::GetDownLoadTime() const {
    if (_downloadSize < 1 || _curBytePerSecond <= 0) return 0;
    return _downloadSize / _curBytePerSecond;
}

// Percent of the current request alone, 0 when there is none. The request is kept while its bytes
// are being stored, so the value stays at 100 during that time.
int PatchManager::GetCurrentPatchProgress() const {
    if (!_currentWWW) return 0;
    if (_currentWWW->isDone()) return 100;
    return static_cast<int>(_currentWWW->progress() * 100.0f);
}

void PatchManager::UpdatePatch() {
    Log::Normal("Start Patch");
    // Retries come through here as well and reuse the display that is already up. If the template
    // is missing, the download runs without one.
    if (!_patchState) {
        GameObject* display = ResManager::GetObject_Inst("Common/Patch/", "Prefab_PatchState", gameObject());
        if (display) {
            display->SetName("PatchState");
            _patchState = display;
            if (GameObject* label = display->Find("Progress"))
                _patchProgress = label->GetComponent<UILabel>();
            if (GameObject* slider = display->Find("Slider")) _patchSlider = slider->GetComponent<UISlider>();
            // No real fraction is negative, so the first ShowProgress is sure to write the label
            // and slider.
            _shownFraction = -1.0f;
        }
    }
    UpdatePatchState(PATCH_STATE::UPDATE_PATCH);
    StartRoutine(UpdatePatchRoutine());
}

Routine PatchManager::UpdatePatchRoutine() {
    const int total = static_cast<int>(_downloadList.size());
    if (total == 0) {
        _currentWWW.reset();
        UpdatePatchState(PATCH_STATE::ERROR_PATCHDATA_LIST_EMPTY);
        NextFrame next;
        co_await next;
        co_return;
    }
    // Clears the failure left by the previous pass; otherwise a retry would leave the loop at
    // once.
    _patchResult = true;
    while (_curPatchCount < total && _patchResult) {
        // A request still held here belongs to another pass. This one waits frame by frame instead
        // of starting a second download beside it.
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
    _currentWWW.reset();
    // The error depends on whether anything was stored yet. Both kinds retry through UpdatePatch,
    // but RetryPatch counts them apart, so a failure after the first success starts again at 1.
    if (_patchResult)
        UpdatePatchState(PATCH_STATE::END);
    else
        UpdatePatchState(_curPatchCount <= 0 ? PATCH_STATE::ERROR_PATCHDATA_DOWNLOAD_ASSET_LIST
                                             : PATCH_STATE::ERROR_PATCHDATA_DOWNLOAD_ASSET);
}

// Takes its entry by value because the list may be refilled while the routine is paused. It
// returns nothing: success shows as a higher _curPatchCount, failure as _patchResult set to false.
Routine PatchManager::DownLoadAsset(AssetBundleData data) {
    const std::string url = DataContainer::Instance()->MakeAssetBundleURL(data._assetbundleName);
    BundleCache cache = BundleCache::Current();
    // Asked again just before the request, so a version that reached the cache since the list was
    // made is counted without a download.
    bool stored = cache.IsVersionCached(data._assetbundleName, data._hash);
    if (!stored) {
        _currentWWW = HttpRequest::Get(url);
        const Admission::Rule rule{"bundle " + data._assetbundleName, Admission::ContentBytes(), data._hash,
                                   Admission::Kind::Zip};
        Admission::Limit(*_currentWWW, rule);
        _currentWWW->Send();
        WaitFor wait(_currentWWW);
        co_await wait;
        if (_currentWWW->failed()) {
            Log::Normal(_currentWWW->error());
        } else {
            // Hashing, writing and checking megabytes of file stalls for
            // milliseconds: a worker does it, touching nothing but the bytes and
            // the file, while frames go on. Bytes that are not the published
            // version are dropped here and fetched again by the retry.
            auto refused = std::make_shared<std::string>();
            BackgroundTaskPtr store =
                BackgroundTask::Run([cache, rule, refused, name = data._assetbundleName, hash = data._hash,
                                     bytes = _currentWWW->TakeBody()]() mutable {
                    *refused = Admission::Check(bytes, rule);
                    return refused->empty() && cache.Store(name, hash, bytes);
                });
            // `refused` and the store result may be read only after this wait, as the worker
            // writes them until then.
            WaitFor written(store);
            co_await written;
            stored = store->result();
            if (!refused->empty()) Log::Warning(*refused);
        }
    }
    // No pause lies between this and the count going up, so the display does not step back: 3 done
    // plus 100 percent becomes 4 done plus 0.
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

float PatchManager::PatchFraction() const {
    if (_downloadList.empty()) return 0.0f;
    // Each bundle weighs the same whatever its size. With 10 bundles, 3 done and the current one
    // at 50 percent, this is 350 / 1000 = 0.35.
    return float(_curPatchCount * 100 + GetCurrentPatchProgress()) / float(_downloadList.size() * 100);
}

void PatchManager::Update() {
    // During a retry pause _state is an error, so the display keeps its last figures until
    // UpdatePatch sets the state again.
    if (_state == PATCH_STATE::UPDATE_PATCH && _patchState) ShowProgress();
}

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
