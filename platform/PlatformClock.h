// The clock of the desktop stand-ins: a long-lived component that
// runs a call after some seconds of unscaled engine time (0: the next frame),
// so that their results arrive from the engine's own frame.
#pragma once

#include <functional>

#include "engine/Component.h"

class PlatformClock : public Component {
    QD_COMPONENT(PlatformClock)
  public:
    // Runs `call` later; without an engine it runs at once.
    static void After(float seconds, std::function<void()> call);

  private:
    Routine Wait(float seconds, std::function<void()> call);
};
