// Desktop social SDK: initialises at once; activations, purchases and app
// events are logged and recorded.
#pragma once

#include "platform/ServiceRecord.h"
#include "platform/SocialSdk.h"

// Implements the social SDK by recording its calls through ServiceRecorder. The public constructor
// records under the name "SocialSdk" with logging on, while the protected one lets a subclass
// choose its own name and log flag. Init sets _initialized and stores the visibility handler in
// _visibility, where a subclass can reach it.
class DesktopSocialSdk : public SocialSdk, public ServiceRecorder {
  public:
    DesktopSocialSdk() : ServiceRecorder("SocialSdk") {}

    bool IsInitialized() const override { return _initialized; }
    void Init(InitDone onInitComplete, VisibilityChanged onVisibility) override;
    void ActivateApp() override;
    void FetchDeferredAppLinkData(std::function<void(const std::string& url)> done) override;
    void LogPurchase(float amount, const std::string& currency, const nlohmann::json& params) override;
    void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                     const nlohmann::json& params) override;

  protected:
    DesktopSocialSdk(std::string name, bool log) : ServiceRecorder(std::move(name)), _log(log) {}
    bool _initialized = false;
    bool _log = true;
    VisibilityChanged _visibility;
};
