/*
 * Turns agent calls into records through ServiceRecorder's Record, passing _log along each time.
 * Start decides whether events count: until it has received a non-empty key, the event calls
 * record nothing. Build and the setters are recorded whether or not the agent has started.
 */
#include "platform/DesktopAnalyticsAgent.h"

namespace {
// Starting from an explicit object makes empty params come out as {} rather than null.
nlohmann::json ToJson(const AnalyticsAgent::Params& params) {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : params) j[k] = v;
    return j;
}
}  // namespace

void DesktopAnalyticsAgent::Build(const Options& options) {
    _options = options;
    Record("build", "",
           {{"crashReporting", options.crashReporting},
            {"logEnabled", options.logEnabled},
            {"logLevel", static_cast<int>(options.logLevel)},
            {"messaging", options.messaging}},
           _log);
}

void DesktopAnalyticsAgent::Start(const std::string& key) {
    _key = key;
    // Each Start decides anew, so a later call with an empty key stops events again.
    _started = !key.empty();
    // Only the presence of a key is recorded, which keeps the key itself out of the log.
    Record("start", _started ? "started" : "no key", {}, _log);
}

void DesktopAnalyticsAgent::SetReportLocation(bool enabled) {
    Record("reportLocation", enabled ? "on" : "off", {}, _log);
}

void DesktopAnalyticsAgent::SetVersionName(const std::string& versionName) {
    Record("versionName", versionName, {}, _log);
}

void DesktopAnalyticsAgent::SetMessagingListener(MessagingListener* listener) {
    _listener = listener;
    Record("messagingListener", listener ? "set" : "cleared", {}, _log);
}

AnalyticsAgent::RecordStatus DesktopAnalyticsAgent::LogEvent(const std::string& name) {
    // The start check comes before the name check, so an empty name on an unstarted agent gives
    // NotStarted, not InvalidArgument.
    if (!_started) return RecordStatus::NotStarted;
    if (name.empty()) return RecordStatus::InvalidArgument;
    Record("event", name, {}, _log);
    return RecordStatus::Recorded;
}

AnalyticsAgent::RecordStatus DesktopAnalyticsAgent::LogTimedEvent(const std::string& name,
                                                                  const Params& params) {
    if (!_started) return RecordStatus::NotStarted;
    if (name.empty()) return RecordStatus::InvalidArgument;
    Record("timedEvent", name, ToJson(params), _log);
    return RecordStatus::Recorded;
}

// Has no status to return, so a call before Start is dropped silently. The end is not matched with
// an earlier LogTimedEvent, and an empty name is recorded here.
void DesktopAnalyticsAgent::EndTimedEvent(const std::string& name, const Params& params) {
    if (_started) Record("endTimedEvent", name, ToJson(params), _log);
}
