/*
 * Delays a callback with a coroutine on a shared component, or calls it at once when none can be
 * had.
 */
#include "platform/PlatformClock.h"

#include "engine/FindOrCreate.h"

void PlatformClock::After(float seconds, std::function<void()> call) {
    PlatformClock* player = Engine::HasCurrent() ? FindOrCreate<PlatformClock>() : nullptr;
    if (!player) {
        if (call) call();
        return;
    }
    player->StartRoutine(player->Wait(seconds, std::move(call)));
}

Routine PlatformClock::Wait(float seconds, std::function<void()> call) {
    // Zero or less still waits one frame.
    if (seconds > 0.0f)
        co_await WaitSecondsRealtime{seconds};
    else
        co_await NextFrame{};
    if (call) call();
}
