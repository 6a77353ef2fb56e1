// Shows the child "Caption" of its object while the mouse pointer rests over
// the object's collider, as a tooltip: it appears when the pointer comes over
// and goes when the pointer leaves or the object is switched off. The caption
// is hidden when the component starts, whatever the template says.
#pragma once

#include "engine/Component.h"
#include "toolkit/TouchHandler.h"

class GameObject;

class HoverCaption : public Component, public TouchHandler {
    QD_COMPONENT(HoverCaption)
  public:
    static constexpr const char* kCaptionName = "Caption";

    bool shown() const { return _shown; }

    void Awake() override;
    void OnDisable() override;
    void OnHover(bool over) override;

  private:
    void Show(bool show);
    GameObject* Caption() const;
    bool _shown = false;
};
