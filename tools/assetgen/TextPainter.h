// Draws text onto a canvas with SDL2_ttf (DejaVu Sans Bold), for the few
// words baked into art (logo, "GOOD", "GREAT", "AD", contact sheet labels).
#pragma once

#include <map>
#include <string>

#include "tools/assetgen/Canvas.h"

typedef struct _TTF_Font TTF_Font;

namespace assetgen {

class TextPainter {
  public:
    static TextPainter& Instance();

    bool Ready() const { return _ready; }
    const std::string& FontPath() const { return _fontPath; }

    // Renders text as a coverage mask canvas (white, alpha = coverage).
    Canvas Render(const std::string& text, int pointSize, int outline = 0);
    // Draws text centred at (cx, cy) in a colour, with an optional outline
    // colour of `outline` pixels and a drop shadow offset.
    void DrawCentered(Canvas& target, const std::string& text, float cx, float cy, int pointSize,
                      const Color& fill, int outline = 0, const Color& outlineColor = Color::Black(),
                      int shadowDy = 0, const Color& shadowColor = Color::Black(0.3f));

  private:
    TextPainter();
    ~TextPainter();
    TTF_Font* Font(int pointSize);

    bool _ready = false;
    std::string _fontPath;
    std::map<int, TTF_Font*> _fonts;
};

}  // namespace assetgen
