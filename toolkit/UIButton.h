// A clickable widget: colours its tween target (the object itself unless set)
// for the normal, hover, pressed and disabled states, swaps sprites when
// state sprites are named, and calls its click handlers in order.
// A disabled button also switches its collider off, so touches pass it by.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "toolkit/TouchHandler.h"

class UIButton : public Component, public TouchHandler {
    QD_COMPONENT(UIButton)
  public:
    enum class State { Normal, Hover, Pressed, Disabled };

    Handle<GameObject> tweenTarget;
    glm::vec4 defaultColor{1.0f};  // taken from the target's widget when the button wakes
    glm::vec4 hoverColor{225 / 255.0f, 200 / 255.0f, 150 / 255.0f, 1.0f};
    glm::vec4 pressedColor{183 / 255.0f, 163 / 255.0f, 123 / 255.0f, 1.0f};
    glm::vec4 disabledColor{0.5f, 0.5f, 0.5f, 1.0f};
    std::string normalSprite, hoverSprite, pressedSprite, disabledSprite;
    std::vector<std::function<void()>> onClick;
    // When set, a tap clicks only while it answers true (the handlers stay
    // callable directly, as the back key does).
    std::function<bool()> acceptsTaps;

    // Played on every click of every button; the sound layer sets it.
    static std::function<void(UIButton&)> clickSound;
    // The button whose handlers are running, or null.
    static UIButton* current();

    bool isEnabled() const;
    void SetIsEnabled(bool enabled);
    State state() const { return _state; }
    void SetState(State state);
    void AddOnClick(std::function<void()> handler) { onClick.push_back(std::move(handler)); }
    // The object that is coloured (the tween target, or this object).
    GameObject* target() const;
    // Sets the normal colour (and the target's widget colour when the button is in its normal state).
    void SetDefaultColor(const glm::vec4& c);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPress(bool pressed) override;
    void OnHover(bool over) override;
    void OnClick() override;
    void Serialize(FieldArchive& ar) override;

  private:
    void Apply();

    State _state = State::Normal;
    bool _hovered = false;
    bool _defaultTaken = false;
};
