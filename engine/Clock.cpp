/*
 * Time comes from the current engine when there is one, otherwise from the system clock.
 */
#include "engine/Clock.h"

#include "engine/Engine.h"

Clock::TimePoint Clock::Now() {
    if (!Engine::HasCurrent()) return std::chrono::system_clock::now();
    return Engine::Current().ClockNow();
}

int64_t Clock::NowMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(Now().time_since_epoch()).count();
}
