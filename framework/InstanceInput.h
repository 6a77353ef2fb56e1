// A hidden single-line text input a caller can focus to obtain typed text.
// Lives on "InstantInput" under the scene's "Root", out of sight.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "toolkit/UIInput.h"
#include "toolkit/UILabel.h"

class InstanceInput : public Component {
    QD_COMPONENT(InstanceInput)
  public:
    static constexpr int kCharacterLimit = 16;

    // The one of the loaded scene: made there on the first ask, as the program
    // registered it (app/AppServices); null, with a warning, when nothing did.
    static InstanceInput* Instance();
    // Makes it in the loaded scene; the registry calls it when Find has none.
    static InstanceInput* MakeInScene();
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
