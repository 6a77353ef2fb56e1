/*
 * Builds and drives one hidden text field, found by its object name under the scene root.
 * MakeInScene creates the object and calls Initialize, which puts the label and the input on it
 * and keeps handles to both. The other methods go through those handles and do nothing once the
 * widget is gone. Typed text is read from the label, not from the input, so Reset clears both.
 */
#include "framework/InstanceInput.h"

#include "engine/GameObject.h"
#include "engine/Services.h"
#include "engine/TypeRegistry.h"
#include "framework/SceneRoot.h"
#include "toolkit/UIInput.h"
#include "toolkit/UILabel.h"
#include "toolkit/UITexture.h"

namespace {
constexpr const char* kRootName = "InstantInput";
}

InstanceInput* InstanceInput::Find() {
    GameObject* o = SceneRoot::FindChild(kRootName);
    return o && !o->IsDestroyed() ? o->GetComponent<InstanceInput>() : nullptr;
}

InstanceInput* InstanceInput::Instance() {
    return Services::Get<InstanceInput>();
}

InstanceInput* InstanceInput::MakeInScene() {
    GameObject* o = GameObject::Create(kRootName, SceneRoot::Get());
    InstanceInput* input = o->AddComponent<InstanceInput>();
    input->Initialize();
    return input;
}

void InstanceInput::Initialize() {
    // 5000 units up is far beyond the 1280-high design area, so the object can stay active and
    // take focus without being seen.
    transform().localPosition = glm::vec3(0.0f, 5000.0f, 0.0f);
    UILabel* label = gameObject()->GetComponent<UILabel>();
    if (!label) label = gameObject()->AddComponent<UILabel>();
    UIInput* input = gameObject()->GetComponent<UIInput>();
    if (!input) input = gameObject()->AddComponent<UIInput>();
    input->label = Handle<UILabel>(label);
    _label = Handle<UILabel>(label);
    _input = Handle<UIInput>(input);
    ApplySettings();
}

void InstanceInput::ApplySettings() {
    UIInput* input = _input.Get();
    if (!input) return;
    // The desktop text input always submits on Return, takes any text and
    // has one keyboard; the character limit is the one setting it carries.
    input->characterLimit = kCharacterLimit;
}

void InstanceInput::Reset() {
    if (UILabel* label = _label.Get()) label->SetText("");
    if (UIInput* input = _input.Get()) input->SetValue("");
    ApplySettings();
}

std::string InstanceInput::GetString() const {
    UILabel* label = _label.Get();
    return label ? label->text() : std::string();
}

void InstanceInput::SetOnSubmit(std::function<void()> inputEvent) {
    UIInput* input = _input.Get();
    if (!input) return;
    // Clearing first keeps handlers of earlier callers from firing too; an empty function
    // therefore just removes them.
    input->onSubmit.clear();
    if (inputEvent) input->onSubmit.push_back(std::move(inputEvent));
}

void InstanceInput::Select() {
    if (UIInput* input = _input.Get()) input->SetSelected(true);
}
