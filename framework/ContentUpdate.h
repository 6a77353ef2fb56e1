// The game's use of the bundle patcher: when the deployment setting
// "content.baseUrl" names a content server, the title scene starts one patch
// (manifest, sizes, downloads under the progress display) and bundles from the
// server then take precedence over the built-in resources.
//
// The update never holds the player: it runs in the background on objects kept
// across scene loads, while the title moves on (at a tap, or after a short
// wait), and what it brings takes effect at the next scene change after it
// ends (SceneDirector's scene-exit moment), never in the middle of a scene.
// The manifest of the last whole update is kept beside the bundle cache
// ("BundleManifest.txt" in the data folder), so a start without the server
// plays with the cached bundles it names. A patch that fails after its retries
// leaves the content in use as it was and says so in an instant message and
// the log.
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
    static constexpr const char* kKeptManifest = "BundleManifest.txt";
    static constexpr float kMessageSeconds = 2.5f;
    // The progress display after the title: half size, at the bottom edge.
    static constexpr float kCompactScale = 0.5f;
    static constexpr float kCompactY = -337.0f;

    // The content server's base address, ending in "/"; "" when none is set.
    static std::string BaseUrl();
    // The one built at start-up (app/AppServices); null, with a warning, when none was.
    static ContentUpdate* Instance();
    static ContentUpdate* Find();
    // "<dataDir>/BundleManifest.txt".
    static std::string KeptManifestPath();

    // Puts the kept manifest's cached bundles in use and starts the patch in
    // the background; `done` is called once, with true after END, false after
    // a final error. A second call while one runs only replaces `done`.
    void Begin(std::function<void(bool ok)> done);
    bool running() const { return _running; }
    // An update ended and waits for the next scene change to take effect.
    bool waiting() const { return _waiting; }
    PatchManager::PATCH_STATE lastState() const { return _lastState; }

  private:
    void UseKeptManifest();
    void CompactProgress();
    void KeepManifest(const BundleManifest& manifest);
    void OnState(PatchManager::PATCH_STATE state);
    void Done(bool ok);
    // At a scene change: what ended takes effect; false once nothing is left to do.
    bool OnSceneExit();

    std::function<void(bool ok)> _done;
    bool _running = false;
    bool _waiting = false;
    bool _listening = false;
    bool _compact = false;
    PatchManager::PATCH_STATE _lastState = PatchManager::PATCH_STATE::NONE;
};
