/*
 * Turns a touch position into a value from 0 to 1 and shows it on the foreground and the thumb.
 * OnPress and OnDrag send the touch through ValueAt to SetValue, which on a real change stores the
 * value, runs Apply and then calls the handlers. Start runs Apply alone, so a loaded value is
 * shown without notifying anyone.
 */
#include "toolkit/UISlider.h"

#include <algorithm>
#include <cmath>

#include "engine/FieldArchive.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "toolkit/UICamera.h"
#include "toolkit/UISprite.h"
#include "toolkit/UIWidget.h"

QD_REGISTER_COMPONENT(UISlider)

void UISlider::Start() {
    Apply();
}

void UISlider::SetValue(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    // Both ends count as steps: 5 steps leave 4 gaps, so 0.6 becomes round(2.4) / 4 = 0.5. One
    // step would divide by zero, hence the test for more than 1.
    if (numberOfSteps > 1) v = std::round(v * (numberOfSteps - 1)) / float(numberOfSteps - 1);
    if (v == _value) return;
    _value = v;
    Apply();
    // Iterating over a copy lets a handler add or remove entries in onChange without breaking the
    // loop.
    const auto handlers = onChange;
    for (const auto& h : handlers)
        if (h) h();
}

float UISlider::ValueAt(glm::vec2 screenPos) const {
    const UIWidget* w = GetComponent<UIWidget>();
    if (!w) return _value;
    const glm::vec3 local = transform().InverseTransformPoint(UICamera::ScreenToWorld(screenPos));
    const glm::vec4 r = w->localRect();
    const bool horizontal =
        fillDirection == FillDirection::LeftToRight || fillDirection == FillDirection::RightToLeft;
    // On a rectangle from -100 to 100, a touch at 50 gives 150 / 200 = 0.75, or 0.25 when the
    // direction is reversed. The minimum length of 1 prevents a division by zero on an empty
    // widget.
    float t = horizontal ? (local.x - r.x) / std::max(1.0f, r.z - r.x)
                         : (local.y - r.y) / std::max(1.0f, r.w - r.y);
    if (fillDirection == FillDirection::RightToLeft || fillDirection == FillDirection::TopToBottom)
        t = 1.0f - t;
    return std::clamp(t, 0.0f, 1.0f);
}

void UISlider::OnPress(bool pressed) {
    if (pressed) SetValue(ValueAt(UICamera::lastTouchPosition()));
}

void UISlider::OnDrag(glm::vec2) {
    if (UICamera::TouchState* t = UICamera::currentTouch()) SetValue(ValueAt(t->pos));
}

void UISlider::Apply() {
    const bool horizontal =
        fillDirection == FillDirection::LeftToRight || fillDirection == FillDirection::RightToLeft;
    const bool inverted =
        fillDirection == FillDirection::RightToLeft || fillDirection == FillDirection::TopToBottom;
    if (GameObject* fg = foreground.Get()) {
        if (UISprite* s = fg->GetComponent<UISprite>(); s && s->type() == UISprite::Type::Filled) {
            s->SetFillDirection(horizontal ? UISprite::FillDirection::Horizontal
                                           : UISprite::FillDirection::Vertical);
            s->SetInvert(inverted);
            s->SetFillAmount(_value);
        } else if (UIWidget* w = fg->GetComponent<UIWidget>()) {
            // The full length is read once, before the first resize, because later the widget's
            // size already reflects the value. The foreground must therefore have its full length
            // when Apply first runs; 200 at a value of 0.25 then becomes 50.
            if (_fullLength < 0) _fullLength = horizontal ? w->width() : w->height();
            const int len = static_cast<int>(std::lround(_fullLength * _value));
            horizontal ? w->SetWidth(len) : w->SetHeight(len);
        }
    }
    if (GameObject* th = thumb.Get()) {
        if (const UIWidget* w = GetComponent<UIWidget>()) {
            const glm::vec4 r = w->localRect();
            // The thumb moves along the slider's axis only and keeps its other coordinates. Its
            // position comes from the slider's local rectangle, so it lines up when the thumb is a
            // direct child.
            const float t = inverted ? 1.0f - _value : _value;
            glm::vec3 p = th->transform().localPosition;
            if (horizontal)
                p.x = r.x + (r.z - r.x) * t;
            else
                p.y = r.y + (r.w - r.y) * t;
            th->transform().localPosition = p;
        }
    }
}

void UISlider::Serialize(FieldArchive& ar) {
    ar.Field("foreground", foreground);
    ar.Field("thumb", thumb);
    ar.Enum("fillDirection", fillDirection);
    ar.Field("numberOfSteps", numberOfSteps);
    ar.Field("_value", _value);
}
