/*
 * Keeps subscribers and scheduled notifications under rising ids and reports deliveries to the
 * subscribers. DeliverLocal moves a notification from the scheduled table to the delivered list
 * before any callback runs. Each walks a copy of the subscriber table, so a callback may subscribe
 * or unsubscribe: one removed meanwhile is skipped, and a new one waits for the next report.
 */
#include "platform/NotificationServiceBase.h"

int NotificationServiceBase::Subscribe(NotificationEvents events) {
    const int id = _nextSubscriber++;
    _subscribers[id] = std::move(events);
    return id;
}

std::string NotificationServiceBase::ScheduleLocalNotification(const LocalNotification& notification) {
    // Ids run "1", "2" and so on and are not reused after a cancel, so a stale id cannot hit a
    // later notification.
    const std::string id = std::to_string(_nextId++);
    _scheduled[id] = notification;
    return id;
}

bool NotificationServiceBase::CancelAllLocalNotifications(std::string* error) {
    if (failCancelAll) {
        if (error) *error = "the notification service refused to cancel";
        return false;
    }
    _scheduled.clear();
    return true;
}

void NotificationServiceBase::DeliverRemote(const RemoteNotification& notification, bool launchedApp) {
    _delivered.push_back(notification);
    Each([&](const NotificationEvents& e) {
        if (launchedApp) {
            if (e.launchedWithRemote) e.launchedWithRemote(notification);
        } else if (e.remoteReceived) {
            e.remoteReceived(notification);
        }
    });
}

void NotificationServiceBase::DeliverLocal(const std::string& id, bool launchedApp) {
    const auto it = _scheduled.find(id);
    if (it == _scheduled.end()) return;
    // Copied first, because the erase destroys the entry that the callbacks still need.
    const LocalNotification n = it->second;
    _scheduled.erase(it);
    _delivered.push_back({n.alertBody, n.userInfo});
    Each([&](const NotificationEvents& e) {
        if (launchedApp) {
            if (e.launchedWithLocal) e.launchedWithLocal(n);
        } else if (e.localReceived) {
            e.localReceived(n);
        }
    });
}

void NotificationServiceBase::FinishRemoteRegistration(const std::string& token, const std::string& error) {
    Each([&](const NotificationEvents& e) {
        if (e.remoteRegistrationFinished) e.remoteRegistrationFinished(token, error);
    });
}
