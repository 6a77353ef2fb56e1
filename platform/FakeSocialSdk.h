// Test stand-in of the social SDK. Init waits for CompleteInit unless
// `initAtOnce` is set; a test can cover and show the game (SetGameShown) or
// drop the initialised state (Deinitialize).
#pragma once

#include <utility>

#include "platform/DesktopSocialSdk.h"

class FakeSocialSdk : public DesktopSocialSdk {
  public:
    FakeSocialSdk() : DesktopSocialSdk("FakeSocialSdk", false) {}

    bool initAtOnce = false;
    int initCount = 0;

    void Init(InitDone onInitComplete, VisibilityChanged onVisibility) override {
        ++initCount;
        _visibility = std::move(onVisibility);
        Record("init", "", {}, false);
        if (initAtOnce) {
            _initialized = true;
            if (onInitComplete) onInitComplete();
        } else {
            _pendingInit = std::move(onInitComplete);
        }
    }
    void CompleteInit() {
        _initialized = true;
        auto done = std::exchange(_pendingInit, nullptr);
        if (done) done();
    }
    void Deinitialize() { _initialized = false; }
    void SetGameShown(bool shown) {
        if (_visibility) _visibility(shown);
    }
    int ActivateCount() const { return static_cast<int>(Find("activateApp").size()); }

  private:
    InitDone _pendingInit;
};
