/*
 * Runs a call later as a routine on the registered PlatformTimer.
 */
#include "platform/PlatformTimer.h"

#include "engine/Services.h"

void PlatformTimer::After(float seconds, std::function<void()> call) {
    PlatformTimer* player = Services::Get<PlatformTimer>();
    if (!player) {
        if (call) call();
        return;
    }
    player->StartRoutine(player->Wait(seconds, std::move(call)));
}

Routine PlatformTimer::Wait(float seconds, std::function<void()> call) {
    if (seconds > 0.0f)
        co_await WaitSecondsRealtime{seconds};
    else
        co_await NextFrame{};
    // Checked after the wait, so an empty call still waits but does nothing.
    if (call) call();
}
