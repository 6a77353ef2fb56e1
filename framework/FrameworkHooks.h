// Where the framework reaches the services above it without including them:
// the analytics service's screen and timing reports and the push service's
// local reminders. Each service fills its hooks from a static initialiser in
// its own source, so every program that links it has them; an unset hook does
// nothing. A documented process-wide singleton, used on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class FrameworkHooks {
  public:
    static FrameworkHooks& Get();

    // A screen was shown (the active scene's name).
    std::function<void(const std::string& screen)> logScreen;
    // A scene step took `elapsedMs` ("SceneLoading", "SceneDuration").
    std::function<void(const std::string& category, int64_t elapsedMs, const std::string& scene)> logTiming;
    // The player quits: schedule the come-back reminder.
    std::function<void()> scheduleQuitReminder;
    // The application resumed: cancel scheduled reminders and clear received pushes.
    std::function<void()> clearReminders;

    // Call the hook when it is set.
    static void LogScreen(const std::string& screen);
    static void LogTiming(const std::string& category, int64_t elapsedMs, const std::string& scene);
    static void ScheduleQuitReminder();
    static void ClearReminders();
};
