/*
 * Measures time as the difference of two millisecond tick counts, taken from the steady clock or a
 * replacement source.
 */
#include "widgets/TickStopTimer.h"

#include <chrono>

#include "engine/Format.h"

int TickStopTimer::TickCount() {
    if (tickSource) return tickSource();
    using namespace std::chrono;
    return static_cast<int>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void TickStopTimer::Start() {
    _tickStart = TickCount();
    _tickEnd = 0;
}

float TickStopTimer::GetElapsedTime_Second() {
    // Reading does not stop the timer: a later call measures from the same start again.
    _tickEnd = TickCount();
    return float(_tickEnd - _tickStart) / 1000.0f;
}

std::string TickStopTimer::GetElapsedTimeString() {
    return Format("Elapsed Time : {0,0:F2} Seconds", GetElapsedTime_Second());
}
