// Content dragged inside a clipping panel. The scroll view sits on the
// panel's object and moves that object, shifting the panel's clip offset the
// other way, so the view stays put while the content (the panel's children)
// moves. Drags come from UIDragScrollView on the content; after a release the
// content glides with momentum and, when restricted, springs back inside the
// view.
#pragma once

#include <functional>
#include <glm/glm.hpp>

#include "engine/Component.h"

class UIPanel;

class UIScrollView : public Component {
    QD_COMPONENT(UIScrollView)
  public:
    enum class Movement { Horizontal, Vertical, Unrestricted, Custom };
    enum class DragEffect { None, Momentum, MomentumAndSpring };

    Movement movement = Movement::Horizontal;
    DragEffect dragEffect = DragEffect::MomentumAndSpring;
    bool restrictWithinPanel = true;
    bool disableDragIfFits = false;
    float momentumAmount = 35.0f;
    float scrollWheelFactor = 0.25f;
    glm::vec2 customMovement{1, 0};
    std::function<void()> onDragStarted, onDragFinished, onStoppedMoving;

    UIPanel* panel() const;
    bool canMoveHorizontally() const;
    bool canMoveVertically() const;
    bool isDragging() const { return _pressed && _dragStarted; }
    glm::vec3 currentMomentum() const { return _momentum; }
    void SetCurrentMomentum(const glm::vec3& m) { _momentum = m; }

    // Bounds of every widget under the panel, in the panel's local space.
    void GetBounds(glm::vec2& min, glm::vec2& max);
    void InvalidateBounds() { _boundsValid = false; }
    // Moves the content back inside the view; true when it had to move.
    bool RestrictWithinBounds(bool instant, bool horizontal = true, bool vertical = true);
    // Moves the content by a local offset (panel and clip offset together).
    void MoveRelative(const glm::vec3& relative);
    // Moves the content by a world offset.
    void MoveAbsolute(const glm::vec3& absolute);
    // 0..1 per axis: 0 shows the left/top of the content, 1 its right/bottom.
    void SetDragAmount(float x, float y);
    // Whether content lies beyond the bottom (top) edge of the view by more than `margin`.
    bool HasContentBelow(float margin = 4.0f);
    bool HasContentAbove(float margin = 4.0f);
    // Back to the left/top, no momentum.
    void ResetPosition();
    // Glides by a local offset from where the content is now, with a spring, then calls `onFinished`.
    void SpringBy(const glm::vec3& relative, float strength, std::function<void()> onFinished = nullptr);
    void CancelSpring() { _springing = false; }
    bool springing() const { return _springing; }
    void UpdateScrollbars() {}

    // Touch events, forwarded by UIDragScrollView.
    void Press(bool pressed);
    void Drag(glm::vec2 delta);
    void Scroll(float delta);

    void LateUpdate() override;
    void Serialize(FieldArchive& ar) override;

  private:
    glm::vec3 Mask(glm::vec3 v) const;
    bool ShouldMove();

    bool _pressed = false;
    bool _dragStarted = false;
    glm::vec3 _momentum{0};
    float _scroll = 0;
    bool _boundsValid = false;
    glm::vec2 _bmin{0}, _bmax{0};
    bool _springing = false;
    glm::vec3 _springTarget{0};
    float _springStrength = 13.0f;
    std::function<void()> _springDone;
};
