// Stretches its object vertically for a screen whose width-to-height ratio (from the stored
// original screen size) is below 2: the scale y is multiplied by 2 - r and the
// object moves towards the centre by the height it lost. Removes itself 2 s later.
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
