// Desktop haptics: pulses are counted; when
// the SDL game-controller subsystem is running and a controller is attached,
// the pulse also rumbles it.
#pragma once

#include "engine/backend/sdl/GameControllerRumble.h"
#include "platform/Haptics.h"

class DesktopHaptics : public Haptics {
  public:
    void Haptic(HapticType type) override;
    void Cancel() override;

    int pulseCount() const { return _pulses; }
    HapticType lastType() const { return _last; }

  private:
    GameControllerRumble _rumble;
    int _pulses = 0;
    HapticType _last = HapticType::None;
};
