// The social-network SDK as far as app events need it: initialisation with a
// completion and a visibility handler, app activation, deferred app links,
// purchases and app events with the SDK's standard names.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

class SocialSdk {
  public:
    // The SDK's standard app-event names.
    static constexpr const char* kEventSpentCredits = "spent_credits";
    static constexpr const char* kEventCompletedTutorial = "completed_tutorial";
    static constexpr const char* kEventViewedContent = "viewed_content";

    using InitDone = std::function<void()>;
    // Called with false while the SDK covers the game, true when it is shown again.
    using VisibilityChanged = std::function<void(bool isGameShown)>;

    virtual ~SocialSdk() = default;

    virtual bool IsInitialized() const = 0;
    virtual void Init(InitDone onInitComplete, VisibilityChanged onVisibility) = 0;
    virtual void ActivateApp() = 0;
    virtual void FetchDeferredAppLinkData(std::function<void(const std::string& url)> done) = 0;
    virtual void LogPurchase(float amount, const std::string& currency, const nlohmann::json& params) = 0;
    virtual void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                             const nlohmann::json& params) = 0;
};
