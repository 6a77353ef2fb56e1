/*
 * Delays a callback with a coroutine on a shared component, or calls it at once when none can be
 * had.
 */
#include "platform/PlatformTimer.h"

#include "engine/FindOrCreate.h"

void PlatformTimer::After(float seconds, std::function<void()> call) {
    PlatformTimer* player = Engine::HasCurrent() ? FindOrCreate<PlatformTimer>() : nullptr;
    if (!player) {
        if (call) call();
        return;
    }
    player->StartRoutine(player->Wait(seconds, std::move(call)));
}

Routine PlatformTimer::Wait(float seconds, std::function<void()> call) {
    // Zero or less still waits one frame.
    if (seconds > 0.0f)
        co_await WaitSecondsRealtime{seconds};
    else
        co_await NextFrame{};
    if (call) call();
}
