/*
 * Runs one patch through PatchManager and reports its outcome once. Begin sets the address and
 * starts the check, OnState follows the patcher's states and starts the download, and Done hands
 * the result to the caller.
 */
#include "framework/ContentUpdate.h"

#include "data/DataContainer.h"
#include "engine/Settings.h"
#include "engine/TypeRegistry.h"
#include "framework/InstanceMsg.h"
#include "framework/Log.h"

QD_REGISTER_COMPONENT(ContentUpdate)

std::string ContentUpdate::BaseUrl() {
    std::string url = Settings::Get(kSetting);
    if (!url.empty() && url.back() != '/') url += '/';
    return url;
}

void ContentUpdate::Begin(std::function<void(bool ok)> done) {
    // Both are set before the check starts, because OnState does no more than note the state while
    // _running is false.
    _done = std::move(done);
    _running = true;
    const std::string base = BaseUrl();
    Log::Normal("Content update from " + base);
    DataContainer::Instance()->InitAssetBundleURL(base, std::string(kPlatform) + "/", kPlatform, false);
    // The patcher may call back after this component is destroyed; the handle then gives null and
    // the call is dropped.
    Handle<ContentUpdate> self(this);
    PatchManager::Instance()->CheckPatchInfo([self](PatchManager::PATCH_STATE state) {
        if (ContentUpdate* update = self.Get()) update->OnState(state);
    });
}

void ContentUpdate::OnState(PatchManager::PATCH_STATE state) {
    using S = PatchManager::PATCH_STATE;
    _lastState = state;
    if (!_running) return;
    switch (state) {
        case S::NONE:
        case S::UPDATE_PATCH:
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
            Done(true);
            return;
        // Any state not named above counts as a failure, so a new progress state must be added to
        // the ignored cases.
        default:
            Log::Warning(std::string("Content update failed (") + PatchManager::StateName(state) +
                         "): playing with the content at hand");
            if (InstanceMsg* msg = InstanceMsg::Instance())
                msg->AddMsg(kFailedText, InstanceMsg::Position::Center, kMessageSeconds);
            Done(false);
            return;
    }
}

void ContentUpdate::Done(bool ok) {
    _running = false;
    // The callback is moved out and the state reset before the call, so `done` may call Begin
    // again without its new callback being cleared.
    auto done = std::move(_done);
    _done = nullptr;
    if (done) done(ok);
}
