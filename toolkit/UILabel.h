// A text widget with a dynamic font. The text is parsed for markup (see
// LabelMarkup.h) and laid out once per change into glyph quads from the
// font's glyph cache; drawing only copies those quads.
//
// Overflow: ShrinkContent lowers the font size until the text fits the
// widget; ClampContent drops lines that do not fit; ResizeFreely sizes the
// widget to the text (no wrapping); ResizeHeight wraps at the width and sizes
// the height. Horizontal alignment comes from `alignment` (Automatic: from the
// pivot); vertical placement from the pivot's row.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/FieldArchive.h"
#include "engine/assets/Font.h"
#include "toolkit/LabelMarkup.h"
#include "toolkit/UIWidget.h"

class UILabel : public UIWidget {
    QD_COMPONENT(UILabel)
  public:
    enum class Overflow { ShrinkContent, ClampContent, ResizeFreely, ResizeHeight };
    enum class Alignment { Automatic, Left, Center, Right };
    enum class Effect { None, Shadow, Outline };

    const std::string& text() const { return _text; }
    void SetText(const std::string& text);
    std::shared_ptr<Font> font() const { return _font.As<Font>(); }
    void SetFont(std::shared_ptr<Font> font);
    int fontSize() const { return _fontSize; }
    void SetFontSize(int size);
    Overflow overflowMethod() const { return _overflow; }
    void SetOverflowMethod(Overflow o);
    Alignment alignment() const { return _alignment; }
    void SetAlignment(Alignment a);
    bool supportEncoding() const { return _supportEncoding; }
    void SetSupportEncoding(bool on);
    void SetEffect(Effect e, const glm::vec4& color, glm::vec2 distance = {1, 1});
    void SetSpacing(int x, int y);
    void SetMaxLineCount(int lines);
    void SetDimensions(int w, int h) override;

    // The text without markup, the size the laid-out text takes, the size the font was drawn at.
    const std::string& processedText();
    glm::vec2 printedSize();
    int finalFontSize();
    int lineCount();
    // The link address under a world point ("" when there is none).
    std::string GetUrlAtPosition(const glm::vec3& worldPoint);

    void MakePixelPerfect() override;
    void Fill(UIDrawContext& ctx) override;
    void Serialize(FieldArchive& ar) override;
    // Lays the text out again when something changed; cheap otherwise.
    void UpdateLayout();
    void UpdateGeometry() override { UpdateLayout(); }
    uint32_t ContentKey() const override;
    // A hidden label lets go of a retired glyph atlas; shown again, it lays its
    // text out anew if the atlas it used is gone.
    void OnDisable() override;

  private:
    struct Glyph {
        float x0, y0, x1, y1;  // local, y up
        int u, v, w, h;        // atlas pixels
        glm::vec4 color;
        bool colored;
    };
    struct Line {
        float x0, y0, x1, y1;  // underline or strike bar, local
        glm::vec4 color;
        bool colored;
    };
    struct LinkBox {
        float x0, y0, x1, y1;
        int link;
    };
    // A trial (shrinking to fit) places no glyphs when the text does not fit.
    bool LayoutAt(int size, bool wrap, float maxWidth, float maxHeight, bool clampLines, bool trial = false);

    std::string _text;
    AssetRef _font;
    int _fontSize = 24;
    Overflow _overflow = Overflow::ShrinkContent;
    Alignment _alignment = Alignment::Automatic;
    bool _supportEncoding = true;
    Effect _effect = Effect::None;
    glm::vec4 _effectColor{0, 0, 0, 1};
    glm::vec2 _effectDistance{1, 1};
    int _spacingX = 0, _spacingY = 0;
    int _maxLineCount = 0;

    uint32_t _layoutVersion = 0;
    const Font* _layoutFont = nullptr;
    // The atlas the glyph cells are in and its generation: kept while the font
    // has retired it since, so the quads stay right until the next layout.
    std::shared_ptr<Texture> _layoutAtlas;
    uint32_t _layoutGeneration = 0;
    MarkupText _parsed;
    std::vector<Glyph> _glyphs;
    std::vector<Line> _lines;
    std::vector<LinkBox> _linkBoxes;
    glm::vec2 _printed{0};
    int _finalSize = 0;
    int _lineCount = 0;
};
