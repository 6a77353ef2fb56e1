// The cross-platform notification service: registration for remote
// notifications, scheduled local notifications, the notification area, and
// five events.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

struct LocalNotification {
    std::string alertBody;
    int64_t fireDate = 0;    // local time, milliseconds since 1970
    int repeatInterval = 0;  // 0: none
    std::map<std::string, std::string> userInfo;
    std::string soundName;
    // Apple
    bool hasAction = false;
    std::string alertAction;
    // Android
    std::string contentTitle;
    std::string tickerText;
    std::string largeIcon;
    std::string tag;
};

struct RemoteNotification {
    std::string alertBody;
    std::map<std::string, std::string> userInfo;
};

// The events; unset members are not called.
struct NotificationEvents {
    std::function<void(const std::string& token, const std::string& error)> remoteRegistrationFinished;
    std::function<void(const LocalNotification&)> launchedWithLocal;
    std::function<void(const RemoteNotification&)> launchedWithRemote;
    std::function<void(const LocalNotification&)> localReceived;
    std::function<void(const RemoteNotification&)> remoteReceived;
};

class NotificationService {
  public:
    // Registration types.
    static constexpr int kBadge = 1, kSound = 2, kAlert = 4;

    virtual ~NotificationService() = default;

    // One subscriber; Unsubscribe with the same id removes it.
    virtual int Subscribe(NotificationEvents events) = 0;
    virtual void Unsubscribe(int id) = 0;

    virtual void RegisterForNotifications(int types) = 0;
    virtual void RegisterForRemoteNotifications() = 0;
    // Returns the identifier of the scheduled notification.
    virtual std::string ScheduleLocalNotification(const LocalNotification& notification) = 0;
    virtual void CancelLocalNotification(const std::string& id) = 0;
    // False, with the reason in `error`, when the service could not cancel.
    virtual bool CancelAllLocalNotifications(std::string* error) = 0;
    // Removes delivered notifications from the notification area.
    virtual void ClearNotifications() = 0;
};
