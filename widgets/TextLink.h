// Makes the links inside the label on its object clickable: a click reports
// the link under the touch (possibly "") to `_callback`.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "toolkit/TouchHandler.h"

class UILabel;

class TextLink : public Component, public TouchHandler {
    QD_COMPONENT(TextLink)
  public:
    Handle<UILabel> _label;
    std::function<void(const std::string&)> _callback;

    void Awake() override;
    void OnClick() override;
    void Serialize(FieldArchive& ar) override;
};
