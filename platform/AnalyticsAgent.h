// The second analytics agent: built with options, started with a key, plain
// and timed events, location reporting, a version name and a messaging
// listener.
#pragma once

#include <map>
#include <string>

class AnalyticsAgent {
  public:
    enum class LogLevel : int { Verbose = 0, Debug, Info, Warn, Error, Assert };
    enum class RecordStatus : int { Recorded = 0, NotStarted, InvalidArgument, Failed };

    struct Options {
        bool crashReporting = false;
        bool logEnabled = false;
        LogLevel logLevel = LogLevel::Warn;
        bool messaging = false;
    };

    // Calls of the agent's messaging; each answers whether it handled the message.
    class MessagingListener {
      public:
        virtual ~MessagingListener() = default;
        virtual bool OnNotificationReceived(const std::string& message) = 0;
        virtual bool OnNotificationClicked(const std::string& message) = 0;
        virtual void OnNotificationCancelled(const std::string& message) = 0;
        virtual void OnTokenRefresh(const std::string& token) = 0;
        virtual bool OnForeignNotification(const std::string& message) = 0;
    };

    using Params = std::map<std::string, std::string>;

    virtual ~AnalyticsAgent() = default;

    virtual void Build(const Options& options) = 0;
    virtual void Start(const std::string& key) = 0;
    virtual std::string AgentVersion() const = 0;
    virtual std::string ReleaseVersion() const = 0;
    virtual void SetReportLocation(bool enabled) = 0;
    virtual void SetVersionName(const std::string& versionName) = 0;
    // The listener stays the caller's; pass null before it goes.
    virtual void SetMessagingListener(MessagingListener* listener) = 0;
    virtual RecordStatus LogEvent(const std::string& name) = 0;
    virtual RecordStatus LogTimedEvent(const std::string& name, const Params& params) = 0;
    virtual void EndTimedEvent(const std::string& name, const Params& params) = 0;

    static const char* Name(RecordStatus status);
};
