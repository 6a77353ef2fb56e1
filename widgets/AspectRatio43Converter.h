// Fits its object to a narrow screen once, on waking: with r the width over the
// height of the screen the game first started on (kept in the options), an r
// under 2 multiplies the object's vertical scale by f = 2 - r and moves it
// towards the centre by (f - 1) x half the design height. The component then
// removes itself after 2 s.
#pragma once

#include "engine/Component.h"

class AspectRatio43Converter : public Component {
    QD_COMPONENT(AspectRatio43Converter)
  public:
    // Greatest common divisor (Euclid's algorithm).
    static unsigned GCD(unsigned a, unsigned b);
    void Awake() override;
    void DestroySelf();
};
