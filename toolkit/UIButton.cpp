/*
 * Keeps a button's state and shows it on the target: press, hover and enable events pick a state,
 * and Apply turns it into a colour and a sprite name. The hover flag is kept apart from the state,
 * so a release or re-enable knows which look to return to. Clicking leaves the state alone; it
 * plays the sound and runs the handlers with this button published as current().
 */
#include "toolkit/UIButton.h"

#include "engine/FieldArchive.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "toolkit/BoxCollider.h"
#include "toolkit/UISprite.h"
#include "toolkit/UIWidget.h"

QD_REGISTER_COMPONENT(UIButton)

std::function<void(UIButton&)> UIButton::clickSound;

namespace {
UIButton* g_current = nullptr;  // set only while click handlers run
}

UIButton* UIButton::current() {
    return g_current;
}

GameObject* UIButton::target() const {
    GameObject* t = tweenTarget.Get();
    return t ? t : gameObject();
}

// Takes the normal look from the target once. Skipped when Serialize or SetDefaultColor ran first,
// so a colour set there is not replaced by the widget's.
void UIButton::Awake() {
    if (!_defaultTaken) {
        if (UIWidget* w = target()->GetComponent<UIWidget>()) defaultColor = w->color();
        if (UISprite* s = target()->GetComponent<UISprite>(); s && normalSprite.empty())
            normalSprite = s->spriteName();
        _defaultTaken = true;
    }
}

void UIButton::SetDefaultColor(const glm::vec4& c) {
    defaultColor = c;
    _defaultTaken = true;
    if (_state == State::Normal) Apply();
}

// With a collider, its enabled flag decides along with the component's own; without one, the
// component alone decides.
bool UIButton::isEnabled() const {
    if (!isActiveAndEnabled()) return false;
    BoxCollider* box = GetComponent<BoxCollider>();
    return !box || box->enabled();
}

// A button with a collider keeps its component enabled and only the box is switched. The state is
// set last because OnDisable puts a button that is not yet Disabled back to Normal.
void UIButton::SetIsEnabled(bool enabled) {
    if (BoxCollider* box = GetComponent<BoxCollider>())
        box->SetEnabled(enabled);
    else
        SetEnabled(enabled);
    SetState(enabled ? (_hovered ? State::Hover : State::Normal) : State::Disabled);
}

void UIButton::OnEnable() {
    // Leaves Disabled only if the collider is on too, so reactivating the object does not revive a
    // button that was switched off.
    if (_state == State::Disabled && isEnabled()) _state = State::Normal;
    Apply();
}

void UIButton::OnDisable() {
    // Forgotten here so that the button does not come back in its hover look.
    _hovered = false;
    if (_state != State::Disabled) {
        _state = State::Normal;
        Apply();
    }
}

void UIButton::SetState(State state) {
    _state = state;
    Apply();
}

void UIButton::Apply() {
    GameObject* t = target();
    if (!t) return;
    glm::vec4 c = defaultColor;
    // Falls back to the normal sprite when the state names none; if that is empty as well, the
    // sprite stays as it is.
    const std::string* sprite = &normalSprite;
    switch (_state) {
        case State::Normal:
            break;
        case State::Hover:
            c = hoverColor, sprite = hoverSprite.empty() ? sprite : &hoverSprite;
            break;
        case State::Pressed:
            c = pressedColor, sprite = pressedSprite.empty() ? sprite : &pressedSprite;
            break;
        case State::Disabled:
            c = disabledColor, sprite = disabledSprite.empty() ? sprite : &disabledSprite;
            break;
    }
    if (UIWidget* w = t->GetComponent<UIWidget>()) w->SetColor(c);
    if (UISprite* s = t->GetComponent<UISprite>(); s && !sprite->empty()) s->SetSpriteName(*sprite);
}

void UIButton::OnPress(bool pressed) {
    if (!isEnabled()) return;
    SetState(pressed ? State::Pressed : (_hovered ? State::Hover : State::Normal));
}

void UIButton::OnHover(bool over) {
    // Recorded even while disabled or pressed, because OnPress and SetIsEnabled read it later to
    // choose between Hover and Normal.
    _hovered = over;
    if (!isEnabled() || _state == State::Pressed) return;
    SetState(over ? State::Hover : State::Normal);
}

void UIButton::OnClick() {
    if (!isEnabled() || (acceptsTaps && !acceptsTaps())) return;
    // Saved so that a click triggered from inside a handler gives current() back to the outer
    // button when it ends.
    UIButton* previous = g_current;
    g_current = this;
    if (clickSound) clickSound(*this);
    // Over a copy: a handler may add handlers or destroy the button.
    const auto handlers = onClick;
    for (const auto& h : handlers)
        if (h) h();
    // Touches no member, since the button may be gone by now.
    g_current = previous;
}

void UIButton::Serialize(FieldArchive& ar) {
    ar.Field("tweenTarget", tweenTarget);
    ar.Field("defaultColor", defaultColor);
    ar.Field("hoverColor", hoverColor);
    ar.Field("pressedColor", pressedColor);
    ar.Field("disabledColor", disabledColor);
    ar.Field("normalSprite", normalSprite);
    ar.Field("hoverSprite", hoverSprite);
    ar.Field("pressedSprite", pressedSprite);
    ar.Field("disabledSprite", disabledSprite);
    // Tells Awake to keep the values handled here.
    _defaultTaken = true;
}
