/*
 * Keeps a widget's size, pivot, colour and depth, and works out where it lies. The setters that
 * affect drawing return early when nothing changes and otherwise raise the change version.
 * Geometry is derived afresh on each call: pivot offset, local rectangle, world corners, then the
 * pixel box that the visibility test cuts down. The render queue goes its own way, to the
 * callbacks, without raising the version.
 */
#include "toolkit/UIWidget.h"

#include <algorithm>

#include "engine/FieldArchive.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "toolkit/BoxCollider.h"
#include "toolkit/UIDrawContext.h"
#include "toolkit/UIPanel.h"

QD_REGISTER_COMPONENT(UIWidget)

int UIWidget::AddOnRender(RenderCallback callback) {
    const int id = _nextRenderId++;
    _onRender.emplace_back(id, std::move(callback));
    return id;
}

void UIWidget::RemoveOnRender(int id) {
    std::erase_if(_onRender, [id](const auto& e) { return e.first == id; });
}

void UIWidget::SetDrawCallRenderQueue(int queue) {
    if (queue == _drawCallQueue) return;
    _drawCallQueue = queue;
    if (_onRender.empty()) return;
    // Since the copy is what runs, a callback removed by an earlier one in this round is still
    // called once more.
    auto callbacks = _onRender;  // a callback may remove itself
    for (auto& [id, cb] : callbacks)
        if (cb) cb(queue);
}

void UIWidget::SetDepth(int depth) {
    if (depth == _depth) return;
    _depth = depth;
    MarkAsChanged();
}

void UIWidget::SetDimensions(int w, int h) {
    w = std::max(w, 0);
    h = std::max(h, 0);
    // Compared after clamping, so a negative size on an already empty widget changes nothing.
    if (w == _width && h == _height) return;
    _width = w;
    _height = h;
    MarkAsChanged();
    if (_autoResizeBoxCollider) ResizeCollider();
}

void UIWidget::SetPivot(Pivot p) {
    if (p == _pivot) return;
    _pivot = p;
    MarkAsChanged();
}

glm::vec2 UIWidget::pivotOffset() const {
    // Relies on the enum listing pivots row by row from the top: Right is 5, so column 2, row 1,
    // giving (1, 0.5).
    const int i = static_cast<int>(_pivot);
    const int col = i % 3, row = i / 3;  // row 0 top, 2 bottom
    return {col * 0.5f, 1.0f - row * 0.5f};
}

void UIWidget::SetColor(const glm::vec4& c) {
    if (c == _color) return;
    _color = c;
    MarkAsChanged();
}

void UIWidget::SetAlpha(float alpha) {
    if (alpha == _color.a) return;
    _color.a = alpha;
    MarkAsChanged();
}

glm::vec4 UIWidget::localRect() const {
    const glm::vec2 po = pivotOffset();
    // A 100 x 40 widget with pivot TopLeft has offset (0, 1) and spans (0, -40) to (100, 0).
    const float x0 = -po.x * _width, y0 = -po.y * _height;
    return {x0, y0, x0 + _width, y0 + _height};
}

void UIWidget::GetWorldCorners(glm::vec3 out[4]) const {
    const glm::vec4 r = localRect();
    const Transform& t = gameObject()->transform();
    out[0] = t.TransformPoint({r.x, r.y, 0});
    out[1] = t.TransformPoint({r.x, r.w, 0});
    out[2] = t.TransformPoint({r.z, r.w, 0});
    out[3] = t.TransformPoint({r.z, r.y, 0});
}

bool UIWidget::IsOnScreen() const {
    glm::vec3 corners[4];
    GetWorldCorners(corners);
    // Starts inside out so that the first corner sets all four bounds. The box is axis-aligned, so
    // a rotated widget may count by its box alone.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const glm::vec3& c : corners) {
        const glm::vec2 p = UIDrawContext::WorldToPixel(c);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    // Grown by a pixel, so that a widget of no size still counts where it is.
    x0 = std::max(x0 - 1.0f, 0.0f), y0 = std::max(y0 - 1.0f, 0.0f);
    x1 = std::min(x1 + 1.0f, float(DrawList::kWidth)), y1 = std::min(y1 + 1.0f, float(DrawList::kHeight));
    for (const UIPanel* p = panel(); p && x0 < x1 && y0 < y1; p = p->parentPanel()) {
        DrawClip c;
        // A panel that is disabled or gives no clip is passed over, but the panels above it still
        // cut the box.
        if (!p->enabled() || !p->PixelClip(c)) continue;
        x0 = std::max(x0, c.x0), y0 = std::max(y0, c.y0);
        x1 = std::min(x1, c.x1), y1 = std::min(y1, c.y1);
    }
    return x0 < x1 && y0 < y1;
}

UIPanel* UIWidget::panel() const {
    return gameObject()->GetComponentInParent<UIPanel>(true);
}

void UIWidget::SetAutoResizeBoxCollider(bool on) {
    _autoResizeBoxCollider = on;
    if (on) ResizeCollider();
}

void UIWidget::ResizeCollider() {
    if (BoxCollider* box = GetComponent<BoxCollider>()) box->FitTo(*this);
}

void UIWidget::Awake() {
    // Serialize handles the size without SetDimensions, so the collider is fitted here.
    if (_autoResizeBoxCollider) ResizeCollider();
}

void UIWidget::Serialize(FieldArchive& ar) {
    ar.Field("_depth", _depth);
    ar.Field("_width", _width);
    ar.Field("_height", _height);
    ar.Enum("_pivot", _pivot);
    ar.Field("_color", _color);
    ar.Field("_autoResizeBoxCollider", _autoResizeBoxCollider);
    MarkAsChanged();
}
