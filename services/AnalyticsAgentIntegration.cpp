/*
 * Brings up the analytics agent once and writes its messaging events to the debug log. Awake reads
 * the key, so it has to run before Initialize, which does nothing without one. The agent is then
 * built, started, given its listener and sent two test events; OnDestroy takes the listener away
 * again.
 */
#include "services/AnalyticsAgentIntegration.h"

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Services.h"
#include "engine/Settings.h"
#include "platform/Platform.h"

AnalyticsAgentIntegration* AnalyticsAgentIntegration::Instance() {
    return Services::Get<AnalyticsAgentIntegration>();
}

void AnalyticsAgentIntegration::Awake() {
    _key = Settings::Get("analytics.agentKey");
}

void AnalyticsAgentIntegration::Initialize() {
    // An empty key leaves initialize false, so a later call can still start the agent once Awake
    // has read a key.
    if (initialize || _key.empty()) return;
    AnalyticsAgent& agent = Platform::Agent();
    AnalyticsAgent::Options options;
    options.crashReporting = true;
    options.logEnabled = true;
    options.logLevel = AnalyticsAgent::LogLevel::Verbose;
    options.messaging = true;
    agent.Build(options);
    agent.Start(_key);
    Debug::Log("AnalyticsAgent: agent version " + agent.AgentVersion() + ", release " +
               agent.ReleaseVersion());
    agent.SetReportLocation(true);
    agent.SetVersionName(Application::version());
    // The agent gets the address of a member of this component, so OnDestroy must clear it before
    // the member is gone; _listenerSet records that there is something to clear.
    agent.SetMessagingListener(&_listener);
    _listenerSet = true;

    const auto plain = agent.LogEvent("AgentStartTest");
    const AnalyticsAgent::Params params = {{"Platform", "desktop"}, {"Version", Application::version()}};
    const auto timed = agent.LogTimedEvent("AgentTimedStartTest", params);
    // Ends the timed event opened just above under the same name; the status logged below is the
    // one from its start.
    agent.EndTimedEvent("AgentTimedStartTest", params);
    Debug::Log(std::string("AnalyticsAgent: test event ") + AnalyticsAgent::Name(plain) +
               ", timed test event " + AnalyticsAgent::Name(timed));
    initialize = true;
}

void AnalyticsAgentIntegration::OnDestroy() {
    if (_listenerSet) Platform::Agent().SetMessagingListener(nullptr);
    _listenerSet = false;
}

bool AnalyticsAgentIntegration::Listener::OnNotificationReceived(const std::string& message) {
    Debug::Log("AnalyticsAgent: notification received " + message);
    return false;
}
bool AnalyticsAgentIntegration::Listener::OnNotificationClicked(const std::string& message) {
    Debug::Log("AnalyticsAgent: notification clicked " + message);
    return false;
}
void AnalyticsAgentIntegration::Listener::OnNotificationCancelled(const std::string& message) {
    Debug::Log("AnalyticsAgent: notification cancelled " + message);
}
void AnalyticsAgentIntegration::Listener::OnTokenRefresh(const std::string& /*token*/) {
    // The token itself is kept out of the log.
    Debug::Log("AnalyticsAgent: messaging token refreshed");
}
bool AnalyticsAgentIntegration::Listener::OnForeignNotification(const std::string& message) {
    Debug::Log("AnalyticsAgent: foreign notification " + message);
    return false;
}
