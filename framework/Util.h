// Small shared helpers of the framework.
#pragma once

#include <cstdint>
#include <functional>

class Util {
  public:
    // Milliseconds since 1970-01-01 00:00:00 on the clock UTC + 9 hours.
    static int64_t gettimeof64bit();

    // Milliseconds since 1970-01-01 00:00:00 UTC, from the system clock or
    // from the source a test installed.
    static int64_t UtcNowMilliseconds();

    // Replaces the wall clock (tests); an empty function restores the system clock.
    using ClockSource = std::function<int64_t()>;
    static void SetClockSource(ClockSource source);

    static constexpr int64_t kUtcOffsetMilliseconds = 9LL * 3600LL * 1000LL;
};
