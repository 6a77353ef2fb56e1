// A hidden single-line text input a caller can focus to obtain typed text.
// Lives on "InstantInput" under the scene's "Root", out of sight.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

class UILabel;
class UIInput;

class InstanceInput : public Component {
    QD_COMPONENT(InstanceInput)
  public:
    static constexpr int kCharacterLimit = 16;

    static InstanceInput* Instance();
    static InstanceInput* Find();

    void Initialize();
    void Reset();
    UILabel* GetLabel() const { return _label.Get(); }
    UIInput* GetInput() const { return _input.Get(); }
    std::string GetString() const;
    // Replaces every submit handler by this one.
    void SetOnSubmit(std::function<void()> inputEvent);
    void Select();

    Handle<UILabel> _label;
    Handle<UIInput> _input;

  private:
    void ApplySettings();
};
