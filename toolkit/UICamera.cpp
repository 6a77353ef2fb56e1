/*
 * Routes touches, mouse wheel and hover to the TouchHandler components of the object under them.
 * Route raycasts when a touch begins and remembers the hit object; later drags, the release and
 * the click go to that object wherever the finger moves. Raycast gathers colliders through Collect
 * and ranks them, and Notify delivers each event. The static getters read the main camera's
 * fields, which Route fills in before it calls handlers, so a handler can ask about the touch it
 * is handling.
 */
#include "toolkit/UICamera.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/FieldArchive.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "toolkit/BoxCollider.h"
#include "toolkit/TouchHandler.h"
#include "toolkit/UIDragScrollView.h"
#include "toolkit/UIPanel.h"
#include "toolkit/UIScrollView.h"
#include "toolkit/UIWidget.h"

QD_REGISTER_COMPONENT(UICamera)

namespace {
// The enabled cameras in the order they were enabled; the toolkit's documented
// registry of touch routers (cameras add and remove themselves).
std::vector<UICamera*>& Cameras() {
    static std::vector<UICamera*> cameras;
    return cameras;
}
}  // namespace

// The camera enabled earliest is the one that routes. When it is disabled, the next in the list
// takes over.
UICamera* UICamera::main() {
    return Cameras().empty() ? nullptr : Cameras().front();
}

void UICamera::OnEnable() {
    auto& c = Cameras();
    if (std::find(c.begin(), c.end(), this) == c.end()) c.push_back(this);
}

void UICamera::OnDisable() {
    auto& c = Cameras();
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
    // Touches in progress are dropped without a release or drag-end event.
    _touches.clear();
}

void UICamera::RouteTouches() {
    if (UICamera* cam = main()) cam->Route();
}

int UICamera::currentTouchID() {
    return main() ? main()->_currentTouchId : -1;
}
UICamera::TouchState* UICamera::currentTouch() {
    return main() ? main()->_current : nullptr;
}
GameObject* UICamera::lastHit() {
    return main() ? main()->_lastHit.Get() : nullptr;
}
glm::vec2 UICamera::lastTouchPosition() {
    return main() ? main()->_lastPos : glm::vec2(0);
}
glm::vec3 UICamera::lastWorldPosition() {
    return ScreenToWorld(lastTouchPosition());
}
GameObject* UICamera::hoveredObject() {
    return main() ? main()->_hovered.Get() : nullptr;
}
bool UICamera::isDragging() {
    const TouchState* t = currentTouch();
    return t && t->dragStarted;
}

// Puts the world origin at screen point (360, 640) without scaling: (400, 600) becomes (40, -40,
// 0).
glm::vec3 UICamera::ScreenToWorld(glm::vec2 p) {
    return {p.x - 360.0f, p.y - 640.0f, 0.0f};
}

// Walks the tree depth first and adds every enabled collider that contains the point. Sorting
// order and panel depth are passed by value, so an enabled panel changes them for its own subtree
// and not for its siblings. An inactive object ends its whole branch.
void UICamera::Collect(GameObject* object, int sortingOrder, int panelDepth, const glm::vec3& world) {
    if (!object->activeSelf() || object->IsDestroyed()) return;
    if (UIPanel* p = object->GetComponent<UIPanel>(); p && p->enabled()) {
        // Clipped-away parts of a panel cannot be touched.
        if (!p->IsVisible(world)) return;
        sortingOrder = p->sortingOrder();
        panelDepth = p->depth();
    }
    for (const auto& c : object->components()) {
        auto* box = dynamic_cast<BoxCollider*>(c.get());
        // The number of hits so far is stored as the order, so a collider met later in the walk
        // has the higher number and wins a full tie.
        if (box && !box->IsDestroyed() && box->enabled() && box->Contains(world))
            _hits.push_back({box, sortingOrder, panelDepth, static_cast<int>(_hits.size())});
    }
    for (size_t i = 0; i < object->childCount(); ++i)
        Collect(object->GetChild(i), sortingOrder, panelDepth, world);
}

// An enabled widget on the object itself decides. Otherwise enabled widgets of depth 5 and 3 below
// it give 3, disabled ones are ignored, and 0 is returned when there are none.
int UICamera::WidgetDepth(GameObject* object) const {
    if (UIWidget* w = object->GetComponent<UIWidget>(); w && w->enabled()) return w->depth();
    // No widget of its own: the lowest depth among the widgets below it.
    std::vector<UIWidget*>& below = _below;
    below.clear();
    object->GetComponentsInChildren(below);
    int depth = 0;
    bool any = false;
    for (UIWidget* w : below)
        if (w->enabled()) depth = any ? std::min(depth, w->depth()) : w->depth(), any = true;
    return depth;
}

GameObject* UICamera::Raycast(glm::vec2 screenPos) {
    _hits.clear();
    const glm::vec3 world = ScreenToWorld(screenPos);
    // Objects outside any enabled panel compete with sorting order 0 and panel depth 0.
    for (const auto& root : Engine::Current().world().roots()) Collect(root.get(), 0, 0, world);
    if (_hits.empty()) return nullptr;
    const Candidate* best = nullptr;
    int bestDepth = 0;
    for (const Candidate& c : _hits) {
        const int d = WidgetDepth(c.collider->gameObject());
        // Compares sorting order, then panel depth, then widget depth, then walk order; a later
        // key counts only when the earlier ones are equal. A widget of depth 1 in a panel of depth
        // 2 beats one of depth 50 in a panel of depth 1, given equal sorting orders.
        if (!best || c.sortingOrder > best->sortingOrder ||
            (c.sortingOrder == best->sortingOrder &&
             (c.panelDepth > best->panelDepth ||
              (c.panelDepth == best->panelDepth &&
               (d > bestDepth || (d == bestDepth && c.order > best->order)))))) {
            best = &c;
            bestDepth = d;
        }
    }
    return best->collider->gameObject();
}

template <class F>
void UICamera::Notify(GameObject* target, F&& call) {
    if (!target || target->IsDestroyed() || !target->activeInHierarchy()) return;
    // Ids first: a handler may add or remove components of the object.
    _targets.clear();
    for (const auto& c : target->components())
        if (dynamic_cast<TouchHandler*>(c.get())) _targets.push_back(c->Id());
    // Each id is resolved just before its call, so a component that an earlier handler destroyed
    // or disabled is skipped, and one added meanwhile does not get this event.
    for (ObjectId id : _targets) {
        auto* comp = static_cast<Component*>(Object::Resolve(id));
        if (!comp || !comp->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<TouchHandler*>(comp)) call(*h);
    }
}

// The result points into _touches and holds only until that vector changes.
UICamera::TouchState* UICamera::FindTouch(int id) {
    for (TouchState& t : _touches)
        if (t.id == id) return &t;
    return nullptr;
}

void UICamera::Route() {
    const InputState& in = Engine::Current().input();
    int processed = 0;
    for (const Touch& touch : in.touches()) {
        // Without multi-touch only the first touch in the input list is handled in a frame.
        if (!allowMultiTouch && processed > 0) break;
        ++processed;
        TouchState* t = FindTouch(touch.fingerId);
        // A touch first seen after it began (while ignored) never becomes a press; one
        // that began and ended within one frame is a press and a release.
        const bool quickTap = !t && touch.phase == TouchPhase::Ended;
        if (!t && touch.phase != TouchPhase::Began && !quickTap) continue;
        _currentTouchId = touch.fingerId;
        if (touch.phase == TouchPhase::Began || quickTap) {
            // A Began for an id that is still tracked reuses its entry, which is then reset so
            // that no drag flag or distance carries over.
            if (!t) {
                _touches.push_back(TouchState{});
                t = &_touches.back();
            }
            *t = TouchState{};
            t->id = touch.fingerId;
            t->startPos = t->pos = touch.position;
            _lastPos = touch.position;
            // The hit is stored in the touch and in _lastHit before OnPress goes out, so the
            // getters are already right inside the handler. A null hit is tracked too; its events
            // reach nobody.
            GameObject* hit = Raycast(touch.position);
            t->pressed = hit;
            _lastHit = hit;
            _current = t;
            Notify(hit, [](TouchHandler& h) { h.OnPress(true); });
            // A normal press waits for later frames, while a quick tap goes on to the release
            // below.
            if (!quickTap) continue;
        }
        _current = t;
        _lastPos = touch.position;
        const glm::vec2 delta = touch.position - t->pos;
        t->pos = touch.position;
        if (delta != glm::vec2(0)) {
            // Adds up the path travelled, whereas a drag starts by straight distance from the
            // start. With both thresholds at 40, 30 right and 30 back makes 60, which rules out
            // the click though no drag began.
            t->totalDelta += glm::length(delta);
            GameObject* pressed = t->pressed.Get();
            if (!t->dragStarted && glm::length(touch.position - t->startPos) >= dragThreshold) {
                // Set before the call so that isDragging() is true inside OnDragStart. The
                // movement that crossed the threshold is then also sent as the first OnDrag;
                // earlier movement is not.
                t->dragStarted = true;
                Notify(pressed, [](TouchHandler& h) { h.OnDragStart(); });
            }
            if (t->dragStarted) Notify(pressed, [delta](TouchHandler& h) { h.OnDrag(delta); });
            if (t->clickNotification == ClickNotification::BasedOnDelta && t->totalDelta > clickThreshold)
                t->clickNotification = ClickNotification::None;
        }
        // The order is release, drag end, click. A cancelled touch gets the first two but never a
        // click.
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
            GameObject* pressed = t->pressed.Get();
            Notify(pressed, [](TouchHandler& h) { h.OnPress(false); });
            if (t->dragStarted) Notify(pressed, [](TouchHandler& h) { h.OnDragEnd(); });
            // The second raycast makes sure the finger lifted over the object it pressed. It runs
            // after the release handlers, so whatever they moved or hid counts.
            if (touch.phase == TouchPhase::Ended && t->clickNotification != ClickNotification::None &&
                pressed && Raycast(touch.position) == pressed)
                Notify(pressed, [](TouchHandler& h) { h.OnClick(); });
            // Copied out because the erase below moves and destroys entries; _current is cleared
            // first for the same reason.
            const int id = t->id;
            _current = nullptr;
            _touches.erase(std::remove_if(_touches.begin(), _touches.end(),
                                          [id](const TouchState& s) { return s.id == id; }),
                           _touches.end());
        }
    }
    // Touches the engine no longer reports (cancelled between frames) are dropped.
    if (in.touches().empty() && !_touches.empty()) _touches.clear();

    // Wheel and hover follow the mouse.
    const glm::vec2 mouse = in.mousePosition();
    const glm::vec2 wheel = in.mouseScrollDelta();
    // Casts a ray only when the wheel turned or the mouse moved with no touch present, as it walks
    // the whole scene.
    if (wheel.y != 0 || (mouse != _lastMouse && in.touches().empty())) {
        GameObject* over = Raycast(mouse);
        // Needs real mouse movement, so content scrolling under a resting mouse does not change
        // the hover.
        if (mouse != _lastMouse && over != _hovered.Get()) {
            // The old object is told first, while hoveredObject() still returns it; the new one is
            // stored before its own call.
            Notify(_hovered.Get(), [](TouchHandler& h) { h.OnHover(false); });
            _hovered = over;
            Notify(over, [](TouchHandler& h) { h.OnHover(true); });
        }
        if (wheel.y != 0) {
            Notify(over, [d = wheel.y](TouchHandler& h) { h.OnScroll(d); });
            // Content without a drag handler of its own (a button in a list) still
            // scrolls the view it sits in.
            if (over && !over->IsDestroyed() && !over->GetComponent<UIDragScrollView>())
                if (UIScrollView* view = over->GetComponentInParent<UIScrollView>()) view->Scroll(wheel.y);
        }
    }
    // Stored even when a touch held the hover back, so that movement is not made up for later;
    // hover waits for the next move.
    _lastMouse = mouse;
}

void UICamera::Serialize(FieldArchive& ar) {
    ar.Field("allowMultiTouch", allowMultiTouch);
    ar.Field("dragThreshold", dragThreshold);
    ar.Field("clickThreshold", clickThreshold);
}
