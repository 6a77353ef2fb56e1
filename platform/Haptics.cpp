/*
 * Counts pulses and cancels in one process-wide pair of counters; None is not counted as a pulse,
 * and nothing resets the totals.
 */
#include "platform/Haptics.h"

namespace {
struct Counters {
    int haptic = 0;
    int cancel = 0;
};
Counters& State() {
    static Counters counters;
    return counters;
}
}  // namespace

void Haptics::Haptic(HapticTypes type) {
    if (type != HapticTypes::None) ++State().haptic;
}
void Haptics::Cancel() { ++State().cancel; }
int Haptics::hapticCount() { return State().haptic; }
int Haptics::cancelCount() { return State().cancel; }
