// Moves a target object by touch drags inside a clipping panel: the target
// follows the finger (per axis by `scale`), glides on with momentum after
// the finger lifts, springs back inside the panel's bounds when restricted,
// and moves by `scrollMomentum` per mouse-wheel step. Drags on children reach
// it through DragScrollItem. A PinchZoom on the same object pauses it while
// two fingers scale.
#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Object.h"
#include "toolkit/TouchHandler.h"

class UIPanel;
class UIWidget;
class PinchZoom;

class ScrollItem : public Component, public TouchHandler {
    QD_COMPONENT(ScrollItem)
  public:
    enum class DragEffect { None = 0, Momentum = 1, MomentumAndSpring = 2 };

    Handle<GameObject> target;
    Handle<UIPanel> panelRegion;
    glm::vec3 scrollMomentum{0.0f};
    bool restrictWithinPanel = false;
    Handle<UIWidget> contentRect;
    DragEffect dragEffect = DragEffect::MomentumAndSpring;
    float momentumAmount = 35.0f;
    Handle<PinchZoom> _pinchZoom;
    glm::vec3 scale{1.0f, 1.0f, 0.0f};
    float scrollWheelFactor = 0.0f;

    glm::vec3 mTargetPos{0.0f};
    glm::vec3 mLastPos{0.0f};
    glm::vec3 mMomentum{0.0f};
    glm::vec3 mScroll{0.0f};
    glm::vec2 mBoundsMin{0.0f}, mBoundsMax{0.0f};
    int mTouchID = 0;
    bool mStarted = false;
    bool mPressed = false;

    glm::vec3& dragMovement() { return scale; }

    void OnPress(bool pressed) override;
    void OnDrag(glm::vec2 delta) override;
    void OnScroll(float delta) override;
    void Move(const glm::vec3& worldDelta);
    virtual void MoveRelative(const glm::vec3& relative);
    void CancelMovement();
    void CancelSpring();
    void UpdateBounds();
    // Bounds of the target in the panel's local space (min, max), as last measured.
    void GetBounds(glm::vec2& min, glm::vec2& max) const {
        min = mBoundsMin;
        max = mBoundsMax;
    }
    void FindPanel();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void Serialize(FieldArchive& ar) override;

  private:
    bool Scaling() const;
    bool Constrain(bool immediate);
};
