// Haptic feedback: one pulse of a kind per call, and cancel.
#pragma once

class Haptics {
  public:
    enum class HapticType : int {
        Selection = 0,
        Success = 1,
        Warning = 2,
        Failure = 3,
        LightImpact = 4,
        MediumImpact = 5,
        HeavyImpact = 6,
        RigidImpact = 7,
        SoftImpact = 8,
        None = 9,
    };
    virtual ~Haptics() = default;
    virtual void Haptic(HapticType type) = 0;
    virtual void Cancel() = 0;
};
