// Put on touchable content (with a box collider) inside a scroll view:
// passes its press, drag and wheel events to the scroll view above it.
#pragma once

#include "engine/Component.h"
#include "toolkit/TouchHandler.h"
#include "toolkit/UIScrollView.h"

class UIDragScrollView : public Component, public TouchHandler {
    QD_COMPONENT(UIDragScrollView)
  public:
    Handle<UIScrollView> scrollView;  // found among the parents when empty

    void Start() override;
    void OnDisable() override;
    void OnPress(bool pressed) override;
    void OnDrag(glm::vec2 delta) override;
    void OnScroll(float delta) override;
    void Serialize(FieldArchive& ar) override;

  private:
    UIScrollView* Find();
    bool _pressed = false;
};
