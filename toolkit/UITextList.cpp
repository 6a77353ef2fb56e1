/*
 * Keeps paragraphs oldest first and turns the ones around the scroll offset into a single label
 * text. Adding, clearing and scrolling each change the stored state and then call Rebuild, which
 * measures with the label itself how many paragraphs fit. Without a label, text is still stored
 * but nothing is shown.
 */
#include "toolkit/UITextList.h"

#include <algorithm>

#include "engine/FieldArchive.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "toolkit/UILabel.h"

QD_REGISTER_COMPONENT(UITextList)

UILabel* UITextList::label() {
    if (!textLabel) textLabel = GetComponent<UILabel>();
    return textLabel.Get();
}

void UITextList::Start() {
    Rebuild();
}

void UITextList::Add(const std::string& text) {
    _paragraphs.push_back(text);
    // A history of 0 or less means no limit.
    while (paragraphHistory > 0 && static_cast<int>(_paragraphs.size()) > paragraphHistory)
        _paragraphs.pop_front();
    Rebuild();
}

void UITextList::Clear() {
    _paragraphs.clear();
    _offset = 0;
    Rebuild();
}

void UITextList::SetScrollOffset(int paragraphs) {
    // The inner max keeps the upper bound at 0 for an empty list, as std::clamp needs bounds in
    // order.
    _offset = std::clamp(paragraphs, 0, std::max(0, static_cast<int>(_paragraphs.size()) - 1));
    Rebuild();
}

void UITextList::OnScroll(float delta) {
    SetScrollOffset(_offset + (delta > 0 ? 1 : delta < 0 ? -1 : 0));
}

void UITextList::OnDrag(glm::vec2 delta) {
    UILabel* l = label();
    if (!l) return;
    // Dragging down by a line height shows one older paragraph.
    _dragRemainder -= delta.y;
    // Movement short of a step is carried to the next call: with a font size of 20, a delta.y of
    // 45 raises the offset by two and leaves -5. The minimum of 1 lets the loops end.
    const float step = float(std::max(1, l->fontSize()));
    while (_dragRemainder <= -step) _dragRemainder += step, SetScrollOffset(_offset + 1);
    while (_dragRemainder >= step) _dragRemainder -= step, SetScrollOffset(_offset - 1);
}

void UITextList::Rebuild() {
    UILabel* l = label();
    if (!l) return;
    // From the newest shown paragraph backwards, as many as the label can hold.
    const int last = static_cast<int>(_paragraphs.size()) - 1 - _offset;
    std::string text;
    const auto keep = l->overflowMethod();
    l->SetOverflowMethod(UILabel::Overflow::ResizeHeight);
    const int height = l->height();
    for (int i = last; i >= 0; --i) {
        std::string candidate = text.empty() ? _paragraphs[i] : _paragraphs[i] + "\n" + text;
        l->SetText(candidate);
        // The first paragraph tried stays even when it alone is too tall, so the label isn't left
        // blank.
        if (!text.empty() && l->printedSize().y > height) break;
        text = std::move(candidate);
    }
    l->SetOverflowMethod(keep);
    l->SetDimensions(l->width(), height);
    l->SetText(text);
}

void UITextList::Serialize(FieldArchive& ar) {
    ar.Field("textLabel", textLabel);
    ar.Field("paragraphHistory", paragraphHistory);
}
