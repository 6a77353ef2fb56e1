// The immediate-mode drawing pass: components draw plain text from OnGUI
// with GUI::Label, in screen pixels with the origin at the top-left. What a
// frame's OnGUI pass draws is shown above every panel from the next draw on,
// and goes away when a frame's pass draws nothing.
//
//   void DrawFPS::OnGUI() { GUI::Label(_textRect, _line, _text); }
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/FieldArchive.h"
#include "engine/render/DrawList.h"

class Font;

struct GUIStyle {
    int fontSize = 14;
    glm::vec4 textColor{1.0f};
    AssetRef font;  // the built-in "Font/Global_Dynamic" when empty
};

class GUI {
  public:
    // rect: x, y, width, height in screen pixels (top-left origin). The text
    // starts at the rectangle's top-left and is not wrapped.
    static void Label(const glm::vec4& rect, std::string_view text, const GUIStyle& style);
};

// The recorded labels of one toolkit; UIToolkit lays them over its list.
class GUILayer {
  public:
    void Record(uint64_t frame, const glm::vec4& rect, std::string_view text, const GUIStyle& style);
    // The widget list with this layer's labels drawn over it (the list itself when there are none).
    const DrawList& Compose(const DrawList& widgets, uint64_t frame, int screenWidth, int screenHeight);
    size_t labelCount() const { return _count; }

  private:
    struct Item {
        glm::vec4 rect;
        std::string text;
        int fontSize;
        glm::vec4 color;
        Font* font;
    };
    std::vector<Item> _items;  // reused from frame to frame
    size_t _count = 0;
    uint64_t _frame = 0;
    uint64_t _hash = 0, _composedHash = 0, _composedVersion = 0;
    // What the last composed list was made of: the widget list's version, the
    // labels' part of the key and where the labels were drawn.
    uint64_t _composedWidgets = 0, _labelsKey = 0;
    bool _composedValid = false;
    DrawBounds _labelBounds;
    DrawList _composed;
    std::shared_ptr<Font> _defaultFont;
};
