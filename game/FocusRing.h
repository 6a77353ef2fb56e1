// The ring that shows which button has the keyboard focus: four bars around
// the button's touch area, drawn above the button in its own panel. It is a
// child of the button, so it moves, fades and goes with it.
#pragma once

class GameObject;
class UIButton;

class FocusRing {
  public:
    static constexpr const char* kName = "FocusRing";
    static constexpr int kDepth = 1000;  // above every widget of a popup or box
    static constexpr int kThickness = 5;
    static constexpr int kMargin = 6;  // between the button's area and the ring

    // Puts a ring around `button` (its collider's box, else its widget's size);
    // returns the ring object, or null without a button.
    static GameObject* Make(UIButton* button);
};
