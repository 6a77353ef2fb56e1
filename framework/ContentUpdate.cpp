/*
 * Runs one content patch in the background and switches bundles at a scene exit. Begin sets up the
 * data container, adds the kept manifest's cached bundles, holds the bundles in use and starts
 * PatchManager, whose state reports come back through OnState. An end state sets _waiting and
 * calls Done; OnSceneExit later releases the hold and lets its listener go. _running keeps out a
 * second patch and late reports, while _waiting links the end of a patch to the next scene exit.
 */
#include "framework/ContentUpdate.h"

#include <fstream>
#include <sstream>

#include "data/Admission.h"
#include "data/DataContainer.h"
#include "engine/DurableFileWriter.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Services.h"
#include "engine/Settings.h"
#include "engine/TypeRegistry.h"
#include "engine/assets/BundleCache.h"
#include "framework/InstanceMsg.h"
#include "framework/SceneDirector.h"
#include "framework/base/Log.h"

QD_REGISTER_COMPONENT(ContentUpdate)

std::string ContentUpdate::BaseUrl() {
    std::string url = Settings::Get(kSetting);
    if (!url.empty() && url.back() != '/') url += '/';
    return url;
}

ContentUpdate* ContentUpdate::Instance() {
    return Services::Get<ContentUpdate>();
}

ContentUpdate* ContentUpdate::Find() {
    GameObject* o = GameObject::FindRoot(kTypeName);
    return o ? o->GetComponent<ContentUpdate>() : nullptr;
}

std::string ContentUpdate::KeptManifestPath() {
    const std::string& dataDir = Engine::Current().config().dataDir;
    return dataDir.empty() ? "" : dataDir + "/" + kKeptManifest;
}

void ContentUpdate::Begin(std::function<void(bool ok)> done) {
    // Stored before the _running check, so a second call during a patch swaps the callback; the
    // earlier one is then not called.
    _done = std::move(done);
    if (_running) return;
    _running = true;
    const std::string base = BaseUrl();
    Log::Normal("Content update from " + base);
    DataContainer* container = DataContainer::Instance();
    container->InitAssetBundleURL(base, std::string(kPlatform) + "/", kPlatform, false);
    if (!_waiting) UseKeptManifest();
    // Comes after UseKeptManifest, so the cached bundles are already registered when the hold is
    // taken.
    container->HoldBundlesInUse();
    if (!_listening)
        if (SceneDirector* director = SceneDirector::Instance()) {
            // One listener serves until OnSceneExit returns false and clears this flag; without
            // the flag a second Begin would register another.
            _listening = true;
            Handle<ContentUpdate> self(this);
            director->AddSceneExitListener([self] {
                ContentUpdate* update = self.Get();
                return update && update->OnSceneExit();
            });
        }
    PatchManager* patch = PatchManager::Instance();
    // Downloads go on behind the scenes that follow.
    patch->gameObject()->DontDestroyOnLoad();
    Handle<ContentUpdate> self(this);
    patch->CheckPatchInfo([self](PatchManager::PATCH_STATE state) {
        if (ContentUpdate* update = self.Get()) update->OnState(state);
    });
}

void ContentUpdate::UseKeptManifest() {
    const std::string path = KeptManifestPath();
    // Without a data folder the path is empty, so the open fails and the method returns, just as
    // when no manifest was kept yet.
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    std::ostringstream text;
    text << in.rdbuf();
    if (static_cast<int64_t>(text.str().size()) > Admission::kDocumentBytes) {
        Log::Warning("Content: " + path + " is too large; not used");
        return;
    }
    DataContainer* container = DataContainer::Instance();
    BundleCache cache = BundleCache::Current();
    int used = 0;
    const BundleManifest kept = BundleManifest::Parse(text.str(), path);
    for (const BundleManifest::Entry& entry : kept.entries()) {
        // Only versions the cache holds: a bundle it lacks stays built in. Their
        // bytes are checked when first opened (BundleCache::Load), off the title's start.
        if (!cache.HasFile(entry.name, entry.hash)) {
            Log::Warning("Content: " + entry.name + " of the last update is not in the bundle cache");
            continue;
        }
        if (container->AddAssetBundleData(entry.name, entry.hash)) ++used;
    }
    Log::Normal("Content: " + std::to_string(used) + " bundles of the last update in use");
}

void ContentUpdate::KeepManifest(const BundleManifest& manifest) {
    const std::string path = KeptManifestPath();
    if (path.empty()) return;
    Engine::Current().fileWriter().Submit(path, manifest.Write(), "The content manifest",
                                          "the next start without the server uses the built-in content");
}

void ContentUpdate::OnState(PatchManager::PATCH_STATE state) {
    using S = PatchManager::PATCH_STATE;
    // Recorded before the _running test, so lastState() also follows reports that arrive after the
    // patch ended.
    _lastState = state;
    if (!_running) return;
    switch (state) {
        case S::NONE:
            return;
        case S::UPDATE_PATCH:
            if (_compact) CompactProgress();
            return;
        case S::GET_PATCH_CHECK: {
            PatchManager* patch = PatchManager::Instance();
            Log::Normal("Content update: " + std::to_string(patch->GetPatchCount()) + " bundles, " +
                        std::to_string(patch->_downloadSize) + " bytes");
            // With nothing to fetch this enters END, which finishes below.
            if (patch->CheckExistPatch()) patch->UpdatePatch();
            return;
        }
        case S::END:
            Log::Normal("Content update done");
            KeepManifest(PatchManager::Instance()->manifest());
            // Set before Done, so the callback already sees waiting() as true and running() as
            // false.
            _waiting = true;
            Done(true);
            return;
        // Every state without a case of its own ends the update as failed, so a new progress state
        // in PatchManager needs a case here.
        default:
            Log::Warning(std::string("Content update failed (") + PatchManager::StateName(state) +
                         "): playing with the content at hand");
            // The content in use stays; the next scene change finds nothing new.
            DataContainer::Instance()->RestoreBundlesInUse();
            // A failure waits as well: the next scene exit then releases the hold and drops the
            // listener.
            _waiting = true;
            if (InstanceMsg* msg = InstanceMsg::Instance())
                msg->AddMsg(kFailedText, InstanceMsg::Position::Center, kMessageSeconds);
            Done(false);
            return;
    }
}

// Applied again at each UPDATE_PATCH report once _compact is set, so a display that did not exist
// at the scene exit is still shrunk when it appears.
void ContentUpdate::CompactProgress() {
    GameObject* patch = GameObject::FindRoot(PatchManager::kTypeName);
    GameObject* display = patch ? patch->Find("PatchState") : nullptr;
    if (!display) return;
    display->transform().localScale = glm::vec3(kCompactScale, kCompactScale, 1.0f);
    display->transform().localPosition = glm::vec3(0.0f, kCompactY, 0.0f);
}

bool ContentUpdate::OnSceneExit() {
    if (_running) {
        // Past the title the progress goes small, into the strip under the
        // game's buttons, so that it covers none of them.
        _compact = true;
        CompactProgress();
    }
    if (!_waiting) return true;  // still running (or not started): later
    _waiting = false;
    Log::Normal("Content: the update takes effect");
    DataContainer::Instance()->ReleaseBundlesInUse();
    // Returning false ends the listening, so the flag is cleared with it and a later Begin
    // registers anew.
    _listening = false;
    return false;
}

void ContentUpdate::Done(bool ok) {
    _running = false;
    // The callback is moved out and the member cleared before the call, so a Begin made inside it
    // can store a new callback that is not wiped afterwards.
    auto done = std::move(_done);
    _done = nullptr;
    if (done) done(ok);
}
