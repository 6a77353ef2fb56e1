// Test stand-in of the app-platform SDK. The dependency check waits until the
// test answers it (Answer), unless `answerAtOnce` is set.
#pragma once

#include <utility>

#include "platform/AppPlatformSdk.h"
#include "platform/ServiceRecord.h"

// Records SDK calls with the log flag off and lets a test decide when and how the dependency check
// ends. CheckAndFixDependenciesAsync either answers before it returns, with atOnceStatus, or
// stores the callback in _pending until Answer delivers a status. Only one callback is held: a
// second check replaces the waiting one, which then gets no answer.
class FakeAppPlatformSdk : public AppPlatformSdk, public ServiceRecorder {
  public:
    FakeAppPlatformSdk() : ServiceRecorder("FakeAppPlatformSdk") {}

    bool answerAtOnce = false;
    DependencyStatus atOnceStatus = DependencyStatus::Available;
    int checkCount = 0;

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override {
        ++checkCount;
        if (answerAtOnce) {
            if (done) done(atOnceStatus);
            return;
        }
        _pending = std::move(done);
    }
    bool HasPendingCheck() const { return static_cast<bool>(_pending); }
    // Delivers the answer of the waiting dependency check.
    void Answer(DependencyStatus status) {
        // The callback is taken out before it runs, so it can start a new check that stays
        // pending, and a second Answer with nothing waiting does nothing.
        auto done = std::exchange(_pending, nullptr);
        if (done) done(status);
    }

    void SetAnalyticsCollectionEnabled(bool enabled) override {
        Record("analyticsCollection", enabled ? "on" : "off", {}, false);
    }
    void SetLogLevel(LogLevel level) override {
        Record("logLevel", std::to_string(static_cast<int>(level)), {}, false);
    }
    void SetCrashUserId(const std::string& userId) override { Record("crashUserId", userId, {}, false); }
    void SetCrashCustomKey(const std::string& key, const std::string& value) override {
        Record("crashCustomKey", key, {{"value", value}}, false);
    }

  private:
    std::function<void(DependencyStatus)> _pending;
};
