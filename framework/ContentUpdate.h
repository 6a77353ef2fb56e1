// The game's use of the bundle patcher: when the deployment setting
// "content.baseUrl" names a content server, the title scene runs one patch
// (manifest, sizes, downloads under the progress display) before the first
// game, and bundles from the server then take precedence over the built-in
// resources. A patch that fails after its retries never blocks play: the game
// goes on with what it has and says so in an instant message and the log.
#pragma once

#include <functional>
#include <string>

#include "data/PatchManager.h"
#include "engine/Component.h"

class ContentUpdate : public Component {
    QD_COMPONENT(ContentUpdate)
  public:
    static constexpr const char* kSetting = "content.baseUrl";
    // The folder below the base address and the manifest bundle's name.
    static constexpr const char* kPlatform = "desktop";
    static constexpr const char* kFailedText = "Content update failed: playing with the content at hand";
    static constexpr float kMessageSeconds = 2.5f;

    // The content server's base address, ending in "/"; "" when none is set.
    static std::string BaseUrl();

    // Starts the patch; `done` is called once, with true after END, false after a final error.
    void Begin(std::function<void(bool ok)> done);
    bool running() const { return _running; }
    PatchManager::PATCH_STATE lastState() const { return _lastState; }

  private:
    void OnState(PatchManager::PATCH_STATE state);
    void Done(bool ok);

    std::function<void(bool ok)> _done;
    bool _running = false;
    PatchManager::PATCH_STATE _lastState = PatchManager::PATCH_STATE::NONE;
};
