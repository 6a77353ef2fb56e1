// A millisecond stopwatch on the system's steady clock (for measuring, not
// for game logic).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class TickStopTimer {
  public:
    int _tickStart = 0;
    int _tickEnd = 0;

    TickStopTimer() { Start(); }
    void Start();
    float GetElapsedTime_Second();
    // "Elapsed Time : 1.25 Seconds"
    std::string GetElapsedTimeString();

    // Milliseconds of the system tick count; tests may replace the source.
    static int TickCount();
    static inline std::function<int()> tickSource;
};
