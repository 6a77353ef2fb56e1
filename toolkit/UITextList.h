// A scrolling list of paragraphs shown in one label (a chat or log window):
// new paragraphs are added at the bottom, the oldest drop out past the
// history limit, and the label shows the newest lines that fit, or older ones
// after scrolling.
#pragma once

#include <deque>
#include <string>

#include "engine/Component.h"
#include "toolkit/TouchHandler.h"

class UILabel;

class UITextList : public Component, public TouchHandler {
    QD_COMPONENT(UITextList)
  public:
    Handle<UILabel> textLabel;  // the label on this object when empty
    int paragraphHistory = 100;

    void Add(const std::string& text);
    void Clear();
    size_t paragraphCount() const { return _paragraphs.size(); }
    // Paragraphs scrolled up from the newest (0 shows the newest).
    int scrollOffset() const { return _offset; }
    void SetScrollOffset(int paragraphs);

    void OnScroll(float delta) override;
    void OnDrag(glm::vec2 delta) override;
    void Start() override;
    void Serialize(FieldArchive& ar) override;

  private:
    UILabel* label();
    void Rebuild();
    std::deque<std::string> _paragraphs;
    int _offset = 0;
    float _dragRemainder = 0;
};
