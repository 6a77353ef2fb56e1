// Touch events of the toolkit. A component that inherits this next to
// Component gets the events of the object it sits on whenever that object's
// box collider is the top one under the touch:
//
//   class MyThing : public Component, public TouchHandler {
//       void OnClick() override { ... }
//   };
//
// Every enabled component on the hit object that implements it is called.
#pragma once

#include <glm/glm.hpp>

class TouchHandler {
  public:
    virtual ~TouchHandler() = default;
    virtual void OnPress(bool /*pressed*/) {}
    virtual void OnClick() {}
    virtual void OnDragStart() {}
    // Movement since the last drag event, design pixels (y up).
    virtual void OnDrag(glm::vec2 /*delta*/) {}
    virtual void OnDragEnd() {}
    // Mouse wheel steps (positive away from the user).
    virtual void OnScroll(float /*delta*/) {}
    virtual void OnHover(bool /*over*/) {}
};
