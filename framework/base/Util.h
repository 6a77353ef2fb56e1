// Small shared helpers of the framework.
#pragma once

#include <cstdint>
#include <functional>

class GameObject;
class UIScrollView;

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

    // Moves the scroll view's content at once, without a spring and without
    // pulling it back within its bounds, so that `target` sits at the centre
    // of the view; only the directions in which the view can move change.
    static void MoveScrollView(UIScrollView* scrollView, GameObject* target);

    static constexpr int64_t kUtcOffsetMilliseconds = 9LL * 3600LL * 1000LL;
};
