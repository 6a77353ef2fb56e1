// Desktop haptics: pulses are counted; when
// the SDL game-controller subsystem is running and a controller is attached,
// the pulse also rumbles it.
#pragma once

#include "platform/Haptics.h"

struct _SDL_GameController;

class DesktopHaptics : public Haptics {
  public:
    ~DesktopHaptics() override;
    void Haptic(HapticType type) override;
    void Cancel() override;

    int pulseCount() const { return _pulses; }
    HapticType lastType() const { return _last; }

  private:
    _SDL_GameController* Controller();

    _SDL_GameController* _controller = nullptr;
    int _pulses = 0;
    HapticType _last = HapticType::None;
};
