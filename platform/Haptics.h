// Haptic feedback stand-in: one haptic kind per call, and cancel. The desktop
// has no motor; the calls are counted so the game's use can be checked.
#pragma once

class Haptics {
public:
    enum class HapticTypes : int {
        Selection = 0,
        Success = 1,
        Warning = 2,
        Failure = 3,
        LightImpact = 4,
        MediumImpact = 5,
        HeavyImpact = 6,
        RigidImpact = 7,
        SoftImpact = 8,
        None = -1,
    };

    static void Haptic(HapticTypes type);
    static void Cancel();

    static int hapticCount();
    static int cancelCount();
};
