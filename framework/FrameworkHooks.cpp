/*
 * Forwards each static call to the matching function in one shared set of hooks, or does nothing
 * when that hook is empty.
 */
#include "framework/FrameworkHooks.h"

FrameworkHooks& FrameworkHooks::Get() {
    // Built on first use, so static initialisers in other sources can fill hooks whatever order
    // they run in.
    static FrameworkHooks hooks;
    return hooks;
}

void FrameworkHooks::LogScreen(const std::string& screen) {
    if (Get().logScreen) Get().logScreen(screen);
}
void FrameworkHooks::LogTiming(const std::string& category, int64_t elapsedMs, const std::string& scene) {
    if (Get().logTiming) Get().logTiming(category, elapsedMs, scene);
}
void FrameworkHooks::ScheduleQuitReminder() {
    if (Get().scheduleQuitReminder) Get().scheduleQuitReminder();
}
void FrameworkHooks::ClearReminders() {
    if (Get().clearReminders) Get().clearReminders();
}
