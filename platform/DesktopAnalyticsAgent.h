// Desktop analytics agent: logs and records its calls; events are recorded
// only after Start. The key is never written to the log.
#pragma once

#include "platform/AnalyticsAgent.h"
#include "platform/ServiceRecord.h"

// Callers use the AnalyticsAgent side; the ServiceRecorder side supplies Record, through which the
// calls are noted under the name given to its constructor.
class DesktopAnalyticsAgent : public AnalyticsAgent, public ServiceRecorder {
  public:
    DesktopAnalyticsAgent() : ServiceRecorder("AnalyticsAgent") {}

    void Build(const Options& options) override;
    void Start(const std::string& key) override;
    std::string AgentVersion() const override { return "desktop-1.0"; }
    std::string ReleaseVersion() const override { return "desktop"; }
    void SetReportLocation(bool enabled) override;
    void SetVersionName(const std::string& versionName) override;
    void SetMessagingListener(MessagingListener* listener) override;
    RecordStatus LogEvent(const std::string& name) override;
    RecordStatus LogTimedEvent(const std::string& name, const Params& params) override;
    void EndTimedEvent(const std::string& name, const Params& params) override;

    bool started() const { return _started; }
    const Options& options() const { return _options; }
    MessagingListener* listener() const { return _listener; }

  protected:
    // Lets a subclass record under its own name and choose the _log value handed to Record; the
    // public constructor leaves that value true.
    explicit DesktopAnalyticsAgent(std::string name, bool log)
        : ServiceRecorder(std::move(name)), _log(log) {}
    // Protected so that a subclass can use the key; this class offers no public accessor for it.
    std::string _key;

  private:
    Options _options;
    // Stored and handed out through listener(); this agent calls none of its methods itself.
    MessagingListener* _listener = nullptr;
    // Follows the last Start call: true when its key was not empty. It gates events only.
    bool _started = false;
    bool _log = true;
};
