// The bookkeeping shared by the notification stand-ins: subscribers, the
// scheduled local notifications by id and the delivered ones.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/NotificationService.h"

class NotificationServiceBase : public NotificationService {
  public:
    int Subscribe(NotificationEvents events) override;
    void Unsubscribe(int id) override { _subscribers.erase(id); }
    void RegisterForNotifications(int types) override { registeredTypes = types; }
    void RegisterForRemoteNotifications() override { ++remoteRegistrations; }
    std::string ScheduleLocalNotification(const LocalNotification& notification) override;
    void CancelLocalNotification(const std::string& id) override { _scheduled.erase(id); }
    bool CancelAllLocalNotifications(std::string* error) override;
    void ClearNotifications() override { _delivered.clear(); }

    const std::map<std::string, LocalNotification>& scheduled() const { return _scheduled; }
    const std::vector<RemoteNotification>& delivered() const { return _delivered; }
    size_t subscriberCount() const { return _subscribers.size(); }

    // Delivery, as the system would do it: shown in the notification area
    // and reported to the subscribers.
    void DeliverRemote(const RemoteNotification& notification, bool launchedApp = false);
    void DeliverLocal(const std::string& id, bool launchedApp = false);
    void FinishRemoteRegistration(const std::string& token, const std::string& error = "");

    int registeredTypes = 0;
    int remoteRegistrations = 0;
    bool failCancelAll = false;  // CancelAllLocalNotifications fails (for tests)

  private:
    template <class F>
    void Each(F&& f) {
        const auto copy = _subscribers;
        for (auto& [id, events] : copy)
            if (_subscribers.count(id)) f(events);
    }

    std::map<int, NotificationEvents> _subscribers;
    int _nextSubscriber = 1;
    std::map<std::string, LocalNotification> _scheduled;
    std::vector<RemoteNotification> _delivered;
    int _nextId = 1;
};
