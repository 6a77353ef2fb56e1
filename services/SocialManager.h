// The social-network component, as far as the analytics fan-out needs it: the
// SDK's start-up, its initialised state, app activations on resume, the time
// scale while the SDK covers the game, and the app events.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Component.h"

class SocialManager : public Component {
    QD_COMPONENT(SocialManager)
  public:
    // The one built at start-up (app/AppServices); null, with a warning, when none was.
    static SocialManager* Instance();
    // The existing component, or null; never creates one.
    static SocialManager* Find();

    // Starts the SDK; `callback` (optional) runs 0.2 s after it is ready.
    void Init(std::function<void()> callback = {});
    bool IsInit() const { return _isInit; }

    // App events (forwarded by AnalyticsIntegration while initialised).
    void LogPurchase(double price, const std::string& currency, const std::string& productId);
    void LogItem(double price, const std::string& signature);
    void LogFirstTimeExperience(const std::string& name);
    void LogRetention(const std::string& name);
    void LogRetention(const std::string& name, const std::string& param);
    void LogCustomCohort(int type, const std::string& filterName);

    void OnApplicationPause(bool paused) override;

    // Steps of the start-up, run by delayed calls.
    void InitCallback();
    void CallStoredCallback();

  private:
    void InitSdk();

    bool _isInit = false;
    std::function<void()> _callback;
};
