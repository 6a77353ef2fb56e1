// The clock of the desktop stand-ins: a long-lived component that
// runs a call after some seconds of unscaled engine time (0: the next frame),
// so that their results arrive from the engine's own frame.
// Built at start-up (app/AppServices); without it a call runs at once.
#pragma once

#include <functional>

#include "engine/Component.h"

class PlatformTimer : public Component {
    QD_COMPONENT(PlatformTimer)
  public:
    // Runs `call` later; without an engine it runs at once.
    static void After(float seconds, std::function<void()> call);

  private:
    Routine Wait(float seconds, std::function<void()> call);
};
