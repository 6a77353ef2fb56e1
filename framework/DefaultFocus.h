// Marks the button that has the keyboard focus when its popup, message box or
// tutorial page opens. A layer without a marked button focuses its "Yes",
// else "Ads", else "Close" button: the positive answer. Questions where a
// wrong press costs something (a purchase, throwing a game away) mark their
// cancel button instead.
#pragma once

#include <string_view>
#include <vector>

#include "engine/Component.h"

class GameObject;
class UIButton;

class DefaultFocus : public Component {
    QD_COMPONENT(DefaultFocus)
  public:
    // Marks the button named `buttonName` under `layer` (and no other).
    static void Set(GameObject* layer, std::string_view buttonName);
    // Of `buttons` (the layer's buttons that can be pressed now), the one to
    // focus first; null when there are none.
    static UIButton* Pick(const std::vector<UIButton*>& buttons);
};
