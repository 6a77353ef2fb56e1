// Passes press, drag and wheel events of its object (a child of a ScrollItem's
// target) on to that ScrollItem.
#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Object.h"
#include "toolkit/TouchHandler.h"

class ScrollItem;

class DragScrollItem : public Component, public TouchHandler {
    QD_COMPONENT(DragScrollItem)
  public:
    Handle<ScrollItem> scrollItem;
    bool mAutoFind = false;
    bool mStarted = false;

    void Start() override;
    void OnDisable() override;
    void OnPress(bool pressed) override;
    void OnDrag(glm::vec2 delta) override;
    void OnScroll(float delta) override;
    void Serialize(FieldArchive& ar) override;

  private:
    void FindScrollItem();
};
