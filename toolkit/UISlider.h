// A value from 0 to 1 set by pressing or dragging along the slider's own
// widget. The foreground widget shows the value (a filled sprite's fill
// amount, or the widget's length); the thumb, when set, sits at the value.
// With numberOfSteps > 1 the value snaps to that many steps.
#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "toolkit/TouchHandler.h"

class UIWidget;

class UISlider : public Component, public TouchHandler {
    QD_COMPONENT(UISlider)
  public:
    enum class FillDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Handle<GameObject> foreground;
    Handle<GameObject> thumb;
    FillDirection fillDirection = FillDirection::LeftToRight;
    int numberOfSteps = 0;
    std::vector<std::function<void()>> onChange;

    float value() const { return _value; }
    void SetValue(float v);
    // The value under a touch position (design pixels, origin bottom-left).
    float ValueAt(glm::vec2 screenPos) const;

    void Start() override;
    void OnPress(bool pressed) override;
    void OnDrag(glm::vec2 delta) override;
    void Serialize(FieldArchive& ar) override;

  private:
    void Apply();
    float _value = 1.0f;
    int _fullLength = -1;  // the foreground's length at value 1
};
