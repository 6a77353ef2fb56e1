// Touch routing of the toolkit. Each frame the first enabled UICamera reads
// the engine's touches (the mouse is touch 0) and finds, for a new touch, the
// top box collider under it: the one whose panel draws last, then the highest
// widget depth (a collider without a widget takes the lowest depth among the
// widgets under it), then the later one in the hierarchy. Colliders outside
// their panel's clip region are not hit. Events go to every enabled
// TouchHandler on the hit object (see TouchHandler.h):
//   press:   OnPress(true) on the object under a new touch
//   drag:    OnDragStart once the touch moved past dragThreshold, then OnDrag(delta)
//   release: OnPress(false), then OnClick when released over the pressed object
//            and the click was not cancelled (clickNotification)
//   wheel:   OnScroll(delta) on the object under the mouse (without a UIDragScrollView
//            there, the scroll view among its parents scrolls); hover: OnHover.
// Touch positions are design pixels with the origin at the bottom-left.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

class GameObject;
class BoxCollider;

class UICamera : public Component {
    QD_COMPONENT(UICamera)
  public:
    enum class ClickNotification { None, Always, BasedOnDelta };

    struct TouchState {
        int id = 0;
        Handle<GameObject> pressed;
        glm::vec2 startPos{0}, pos{0};
        float totalDelta = 0;
        bool dragStarted = false;
        ClickNotification clickNotification = ClickNotification::Always;
    };

    bool allowMultiTouch = true;
    float dragThreshold = 5.0f;    // design pixels before a press becomes a drag
    float clickThreshold = 40.0f;  // total movement that cancels a BasedOnDelta click

    // The camera that routes touches this frame (the first enabled one), or null.
    static UICamera* main();
    // Routes the current engine's input through main(); installed as the engine's touch hook.
    static void RouteTouches();

    // State of the event being delivered (or the last one).
    static int currentTouchID();
    static TouchState* currentTouch();
    static GameObject* lastHit();  // object hit by the last press
    static glm::vec2 lastTouchPosition();
    static glm::vec3 lastWorldPosition();
    static GameObject* hoveredObject();
    static bool isDragging();

    // The top object with a collider under a point in design pixels (origin bottom-left).
    GameObject* Raycast(glm::vec2 screenPos);
    static glm::vec3 ScreenToWorld(glm::vec2 screenPos);

    void OnEnable() override;
    void OnDisable() override;
    void Serialize(FieldArchive& ar) override;

  private:
    // Sends an event to every enabled TouchHandler on `target`.
    template <class F>
    void Notify(GameObject* target, F&& call);

    struct Candidate {
        BoxCollider* collider;
        int sortingOrder, panelDepth, order;
    };
    void Route();
    void Collect(GameObject* object, int sortingOrder, int panelDepth, const glm::vec3& world);
    int WidgetDepth(GameObject* object) const;
    TouchState* FindTouch(int id);

    std::vector<TouchState> _touches;
    std::vector<Candidate> _hits;
    std::vector<ObjectId> _targets;
    mutable std::vector<class UIWidget*> _below;
    int _currentTouchId = -1;
    TouchState* _current = nullptr;
    Handle<GameObject> _lastHit;
    Handle<GameObject> _hovered;
    glm::vec2 _lastPos{0};
    glm::vec2 _lastMouse{-1};
};
