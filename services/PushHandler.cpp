/*
 * Registers the device for notifications, reacts to the events the platform sends and schedules or
 * cancels local ones. OnEnable subscribes to the events, and on a mobile platform RegisterPush
 * relies on that: its completion arrives as an event, which leads through RegisterEnd to
 * CallDelegate. Elsewhere a short delay leads to the same callbacks through RegisterPushEnd. Calls
 * to the notification service for scheduling, cancelling and clearing are skipped in the editor.
 */
#include "services/PushHandler.h"

#include <chrono>
#include <ctime>
#include <random>

#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Services.h"
#include "framework/FrameworkHooks.h"
#include "framework/base/Log.h"
#include "platform/NotificationService.h"
#include "platform/Platform.h"
#include "services/ServiceHooks.h"

PushHandler* PushHandler::Instance() {
    return Services::Get<PushHandler>();
}

void PushHandler::OnEnable() {
    // The callbacks capture a handle instead of this, so an event that arrives after the object is
    // gone finds it empty and does nothing.
    Handle<PushHandler> self(this);
    NotificationEvents events;
    events.remoteRegistrationFinished = [self](const std::string& token, const std::string& error) {
        PushHandler* h = self.Get();
        if (!h) return;
        h->_deviceToken = token;
        Log::Normal("Request to register for remote notification finished");
        if (!error.empty()) Log::Normal("Error = " + error);
        Log::Normal("DeviceToken = " + token);
        // Runs after an error too, so those waiting for the registration hear of its end either
        // way; GetDeviceToken then tells whether there is a token.
        h->Invoke(&PushHandler::RegisterEnd, 0.2f);
    };
    events.launchedWithLocal = [self](const LocalNotification&) {
        if (!self) return;
        Log::Normal("Application did launch with local notification.");
        self->CancelAllLocalPush();
    };
    events.launchedWithRemote = [self](const RemoteNotification&) {
        if (!self) return;
        Log::Normal("Application did launch with remote notification.");
        self->ClearPush();
    };
    events.localReceived = [self](const LocalNotification&) {
        if (self) Log::Normal("Application received local notification.");
    };
    events.remoteReceived = [self](const RemoteNotification& n) {
        if (!self) return;
        Log::Normal("Application received remote notification.");
        ServiceHooks::ShowInstantMessage(n.alertBody, 1.0f);
    };
    _subscription = Platform::Notifications().Subscribe(std::move(events));
}

void PushHandler::OnDisable() {
    if (_subscription) Platform::Notifications().Unsubscribe(_subscription);
    // 0 stands for no subscription, so a second OnDisable does not unsubscribe again.
    _subscription = 0;
}

void PushHandler::OnApplicationPause(bool paused) {
    if (Application::isEditor()) return;
    if (paused) LocalPush();
}

void PushHandler::RegisterPush(GameHandlerDelegate del) {
    _delegate = std::move(del);
    if (Application::isMobilePlatform()) {
        NotificationService& service = Platform::Notifications();
        service.RegisterForNotifications(NotificationService::kBadge | NotificationService::kSound |
                                         NotificationService::kAlert);
        service.RegisterForRemoteNotifications();
        return;
    }
    // Without a mobile platform no registration event is awaited; the delay still lets
    // RegisterPush return before the callback runs.
    Invoke(&PushHandler::RegisterPushEnd, 0.1f);
}

int PushHandler::AddInitializeEndHandler(GameHandlerDelegate handler) {
    // The id is the counter's value before it is raised, so ids are not reused after a removal. A
    // handler added after a registration has ended waits for the next one.
    _handlers.emplace_back(_nextHandler, std::move(handler));
    return _nextHandler++;
}

void PushHandler::RemoveInitializeEndHandler(int id) {
    std::erase_if(_handlers, [id](const auto& h) { return h.first == id; });
}

void PushHandler::CallDelegate() {
    if (_delegate) _delegate();
    // Iterates over a copy because a handler may add or remove handlers, which would invalidate
    // the loop. One added during the pass is first called at the next; one removed during it is
    // still called in this one.
    const auto copy = _handlers;
    for (const auto& [id, h] : copy)
        if (h) h();
}

void PushHandler::RegisterPushEnd() {
    CallDelegate();
}

void PushHandler::RegisterEnd() {
    if (!Application::isEditor()) {
        // Clears leftovers before the callbacks run, so that a notification scheduled by a
        // callback is not cancelled here.
        CancelAllLocalPush();
        ClearPush();
    }
    CallDelegate();
}

std::optional<std::string> PushHandler::GetDeviceToken() const {
    if (_deviceToken.empty()) return std::nullopt;
    return _deviceToken;
}

std::string PushHandler::NewGuid() {
    std::random_device device;
    // Two 32-bit draws fill the upper and lower half of the 64-bit seed.
    std::mt19937_64 gen((static_cast<uint64_t>(device()) << 32) ^ device());
    uint64_t hi = gen(), lo = gen();
    // Replaces the first digit of the third group: abcd becomes 4bcd.
    hi = (hi & ~0xF000ULL) | 0x4000ULL;                         // version 4
    // Forces the top two bits to 10, so the fourth group starts with 8, 9, a or b.
    lo = (lo & 0x3FFFFFFFFFFFFFFFULL) | 0x8000000000000000ULL;  // variant
    // 32 hex digits, 4 hyphens and the closing zero.
    char text[37];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(hi >> 32),
                  static_cast<unsigned>((hi >> 16) & 0xFFFF), static_cast<unsigned>(hi & 0xFFFF),
                  static_cast<unsigned>(lo >> 48), static_cast<unsigned long long>(lo & 0xFFFFFFFFFFFFULL));
    return text;
}

std::string PushHandler::AddLocalPush(const std::string& title, const std::string& msg, int second) {
    if (Application::isEditor()) return "";
    const auto now = Clock::Now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const int64_t nowMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();

    LocalNotification n;
    n.alertBody = msg;
    // In milliseconds, with the local UTC offset added: at UTC+2 and second = 60, now grows by
    // 7,200,000 + 60,000. The casts come before the multiplications because a 32-bit int would
    // overflow from 2,147,484 seconds, about 25 days.
    n.fireDate = nowMs + static_cast<int64_t>(local.tm_gmtoff) * 1000 + static_cast<int64_t>(second) * 1000;
    n.repeatInterval = 0;
    n.userInfo = {{"data", "custom data"}};
    n.soundName = "PushAlert.wav";
    n.hasAction = true;
    n.alertAction = "alert action";
    n.contentTitle = title;
    n.tickerText = msg;
    n.largeIcon = "pushicon.jpg";
    n.tag = NewGuid();
    // The service's own id, not the tag above, is what the caller has to keep for CancelLocalPush.
    const std::string id = Platform::Notifications().ScheduleLocalNotification(n);
    Log::Normal("ADD LocalPush ID : " + id);
    return id;
}

void PushHandler::CancelLocalPush(const std::string& pushID) {
    if (!Application::isEditor()) Platform::Notifications().CancelLocalNotification(pushID);
}

void PushHandler::CancelAllLocalPush() {
    if (Application::isEditor()) return;
    std::string error;
    if (!Platform::Notifications().CancelAllLocalNotifications(&error)) Log::Normal(error);
}

void PushHandler::ClearPush() {
    if (!Application::isEditor()) Platform::Notifications().ClearNotifications();
}

void PushHandler::LocalPush() {
    if (Application::isEditor()) return;
    CancelAllLocalPush();
    ServiceHooks::EnsureTableManager();
}

namespace {
// The framework's quit and resume moments schedule and clear the local reminders.
[[maybe_unused]] const bool kFrameworkHooksSet = [] {
    // Runs during static initialisation, before a PushHandler can be expected to exist. The hooks
    // therefore look the instance up each time they are called, and do nothing when there is none.
    FrameworkHooks& hooks = FrameworkHooks::Get();
    hooks.scheduleQuitReminder = [] {
        if (PushHandler* push = PushHandler::Instance()) push->LocalPush();
    };
    hooks.clearReminders = [] {
        if (PushHandler* push = PushHandler::Instance()) {
            push->CancelAllLocalPush();
            push->ClearPush();
        }
    };
    return true;
}();
}  // namespace
