/*
 * Counts pulses and maps each type to a strong, long rumble or a weak, short one; None is ignored
 * and leaves the count and last type unchanged, as does Cancel.
 */
#include "platform/DesktopHaptics.h"

void DesktopHaptics::Haptic(HapticType type) {
    if (type == HapticType::None) return;
    ++_pulses;
    _last = type;
    const bool heavy =
        type == HapticType::HeavyImpact || type == HapticType::RigidImpact || type == HapticType::Failure;
    _rumble.Rumble(heavy ? 0xC000 : 0x6000, heavy ? 120 : 60);
}

void DesktopHaptics::Cancel() {
    _rumble.Stop();
}
