// A text field: a click selects it; while selected, typed text (from the
// front end's text events, passed to UIInput::ReceiveText) is appended,
// Backspace removes the last character, Return submits and deselects. The
// label shows the value, or the default text when empty and not selected.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "toolkit/TouchHandler.h"

class UILabel;

class UIInput : public Component, public TouchHandler {
    QD_COMPONENT(UIInput)
  public:
    Handle<UILabel> label;  // the label on this object or below when empty
    std::string defaultText;
    int characterLimit = 0;  // 0: no limit (counted in characters)
    std::vector<std::function<void()>> onSubmit;
    std::vector<std::function<void()>> onChange;

    // The selected field, or null; typed text goes there.
    static UIInput* selection();
    // Front ends pass typed text here (UTF-8).
    static void ReceiveText(std::string_view text);

    const std::string& value() const { return _value; }
    void SetValue(const std::string& v);
    bool isSelected() const { return selection() == this; }
    void SetSelected(bool selected);
    void Submit();

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnClick() override;
    void Serialize(FieldArchive& ar) override;

  private:
    UILabel* Label();
    void Refresh();
    void Insert(std::string_view text);
    std::string _value;
};
