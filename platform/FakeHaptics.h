// Test stand-in of haptic feedback: keeps the pulses and counts cancels.
#pragma once

#include <vector>

#include "platform/Haptics.h"

class FakeHaptics : public Haptics {
  public:
    std::vector<HapticType> pulses;
    int cancels = 0;
    void Haptic(HapticType type) override { pulses.push_back(type); }
    void Cancel() override { ++cancels; }
};
