// The one wall clock of the program. In a window it is the system clock; in
// a headless run (tests, scripts, the simulator) it starts at the real time
// when the engine is made and advances only with the simulated frames, so a
// scripted run sees the time it simulates and repeats whatever the speed of
// the machine. Without an engine it is the system clock.
#pragma once

#include <chrono>
#include <cstdint>

class Clock {
  public:
    using TimePoint = std::chrono::system_clock::time_point;
    static TimePoint Now();
    // Milliseconds since 1970-01-01 00:00:00 UTC.
    static int64_t NowMilliseconds();
};
