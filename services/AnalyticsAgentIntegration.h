// Starts the second analytics agent with the deployment's key (setting
// "analytics.agentKey"; empty skips the start-up).
#pragma once

#include <string>

#include "engine/Component.h"
#include "platform/AnalyticsAgent.h"

class AnalyticsAgentIntegration : public Component {
    QD_COMPONENT(AnalyticsAgentIntegration)
  public:
    // The one built at start-up (app/AppServices); null, with a warning, when none was.
    static AnalyticsAgentIntegration* Instance();

    bool initialize = false;

    void Awake() override;
    void Initialize();
    void OnDestroy() override;

    const std::string& key() const { return _key; }

  private:
    // Writes debug lines only; handles nothing.
    class Listener : public AnalyticsAgent::MessagingListener {
      public:
        bool OnNotificationReceived(const std::string& message) override;
        bool OnNotificationClicked(const std::string& message) override;
        void OnNotificationCancelled(const std::string& message) override;
        void OnTokenRefresh(const std::string& token) override;
        bool OnForeignNotification(const std::string& message) override;
    };

    std::string _key;
    Listener _listener;
    bool _listenerSet = false;
};
