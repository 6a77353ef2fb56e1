/*
 * Routes typed text and keys to the one field held in g_selection and keeps the label in step with
 * it. ReceiveText passes text to Insert, and Update handles Backspace and Return; edits go through
 * SetValue, which refreshes the label before it calls the onChange handlers. SetSelected refreshes
 * too, because Refresh chooses the shown text from both the value and the selection.
 */
#include "toolkit/UIInput.h"

#include "engine/FieldArchive.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/TypeRegistry.h"
#include "toolkit/LabelMarkup.h"
#include "toolkit/UILabel.h"

QD_REGISTER_COMPONENT(UIInput)

namespace {
// The one selected field (the toolkit's documented keyboard focus).
Handle<UIInput> g_selection;

// DecodeUtf8 moves i past the character it reads, so the number of calls is the number of
// characters, not bytes.
size_t CountChars(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++n) DecodeUtf8(s, i);
    return n;
}
}  // namespace

UIInput* UIInput::selection() {
    return g_selection.Get();
}

void UIInput::ReceiveText(std::string_view text) {
    if (UIInput* in = selection(); in && in->isActiveAndEnabled()) in->Insert(text);
}

UILabel* UIInput::Label() {
    if (!label) label = gameObject()->GetComponentInChildren<UILabel>(true);
    return label.Get();
}

void UIInput::Start() {
    Refresh();
}

void UIInput::SetValue(const std::string& v) {
    if (v == _value) return;
    _value = v;
    Refresh();
    // Iterates over a copy, so a handler may add to or clear onChange without breaking the loop.
    const auto handlers = onChange;
    for (const auto& h : handlers)
        if (h) h();
}

void UIInput::SetSelected(bool selected) {
    UIInput* previous = selection();
    if (selected)
        g_selection = this;
    else if (isSelected())
        g_selection.Reset();
    // Must follow the change of g_selection: Refresh asks isSelected, and only now does the old
    // field drop its cursor bar.
    if (previous && previous != this) previous->Refresh();
    Refresh();
}

void UIInput::Insert(std::string_view text) {
    // Edits a copy and stores it once, so a longer text calls the handlers once and not per
    // character.
    std::string v = _value;
    for (size_t i = 0; i < text.size();) {
        const size_t start = i;
        const uint32_t cp = DecodeUtf8(text, i);
        if (cp < 32) continue;  // control characters come as keys
        // Checked before each character, so text that is too long is cut at the limit instead of
        // refused.
        if (characterLimit > 0 && CountChars(v) >= size_t(characterLimit)) break;
        v.append(text.substr(start, i - start));
    }
    SetValue(v);
}

void UIInput::Submit() {
    const auto handlers = onSubmit;
    for (const auto& h : handlers)
        if (h) h();
}

void UIInput::Update() {
    if (!isSelected()) return;
    if (Input::GetKeyDown(KeyCode::Backspace) && !_value.empty()) {
        // Drop the last whole UTF-8 character.
        size_t cut = _value.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(_value[cut]) & 0xC0) == 0x80) --cut;
        SetValue(_value.substr(0, cut));
    }
    if (Input::GetKeyDown(KeyCode::Return)) {
        // Deselects before the handlers run, so a handler that selects a field is not overruled
        // afterwards.
        SetSelected(false);
        Submit();
    }
}

void UIInput::OnDisable() {
    if (isSelected()) g_selection.Reset();
}

void UIInput::OnClick() {
    SetSelected(true);
}

void UIInput::Refresh() {
    UILabel* l = Label();
    if (!l) return;
    if (_value.empty() && !isSelected()) {
        l->SetSupportEncoding(true);
        l->SetText(defaultText);
    } else {
        // What the player typed is shown as typed, brackets included.
        l->SetSupportEncoding(false);
        // The cursor bar exists only in the label and never enters _value.
        l->SetText(isSelected() ? _value + "|" : _value);
    }
}

void UIInput::Serialize(FieldArchive& ar) {
    ar.Field("label", label);
    ar.Field("defaultText", defaultText);
    ar.Field("characterLimit", characterLimit);
    ar.Field("_value", _value);
}
