/*
 * Turns marked-up text into glyph, line and link boxes and draws them as quads from a font atlas.
 * Setters mark the widget changed and leave the work to UpdateLayout, which the getters, the link
 * lookup and Fill call first. It parses the text, runs LayoutAt as the overflow mode asks, may
 * resize the widget, then moves the boxes into local space. That result is kept until the version,
 * the font or the atlas generation differs, so code that reads the boxes has to call UpdateLayout
 * before it does.
 */
#include "toolkit/UILabel.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"

QD_REGISTER_COMPONENT(UILabel)

void UILabel::SetText(const std::string& text) {
    // Setting the same text again costs no layout, so callers may do it every frame.
    if (text == _text) return;
    _text = text;
    MarkAsChanged();
}

void UILabel::SetFont(std::shared_ptr<Font> font) {
    if (_font.asset == font) return;
    if (font) _font.name = font->name();
    _font.asset = std::move(font);
    MarkAsChanged();
}

void UILabel::SetFontSize(int size) {
    // The shrinking loop in UpdateLayout counts down to exactly 1 and relies on never starting
    // below it.
    size = std::max(size, 1);
    if (size != _fontSize) _fontSize = size, MarkAsChanged();
}
void UILabel::SetOverflowMethod(Overflow o) {
    if (o != _overflow) _overflow = o, MarkAsChanged();
}
void UILabel::SetAlignment(Alignment a) {
    if (a != _alignment) _alignment = a, MarkAsChanged();
}
void UILabel::SetSupportEncoding(bool on) {
    if (on != _supportEncoding) _supportEncoding = on, MarkAsChanged();
}
void UILabel::SetEffect(Effect e, const glm::vec4& color, glm::vec2 distance) {
    _effect = e;
    _effectColor = color;
    _effectDistance = distance;
    MarkAsChanged();
}
void UILabel::SetSpacing(int x, int y) {
    _spacingX = x;
    _spacingY = y;
    MarkAsChanged();
}
void UILabel::SetMaxLineCount(int lines) {
    _maxLineCount = std::max(0, lines);
    MarkAsChanged();
}

void UILabel::SetDimensions(int w, int h) {
    UIWidget::SetDimensions(w, h);
}

const std::string& UILabel::processedText() {
    // The layout may be stale until this call. The returned reference is to parsed text that the
    // next layout replaces.
    UpdateLayout();
    return _parsed.plain;
}
glm::vec2 UILabel::printedSize() {
    UpdateLayout();
    return _printed;
}
int UILabel::finalFontSize() {
    UpdateLayout();
    return _finalSize;
}
int UILabel::lineCount() {
    UpdateLayout();
    return _lineCount;
}

void UILabel::MakePixelPerfect() {
    const Overflow keep = _overflow;
    _overflow = Overflow::ResizeFreely;
    MarkAsChanged();
    UpdateLayout();
    // The layout just made is recorded as current, so putting the mode back does not undo the new
    // size; the old mode applies again from the next change on.
    _overflow = keep;
}

// Lays out the parsed text at one font size, top-left at (0, 0), y down, into
// the member lists (positions relative to the text block). False when it does not fit.
bool UILabel::LayoutAt(int size, bool wrap, float maxWidth, float maxHeight, bool clampLines, bool trial) {
    // With wrap off maxWidth is ignored, and a maxHeight of 0 sets no height limit. Clearing the
    // lists here lets UpdateLayout call this repeatedly, as each call replaces the result of the
    // one before.
    Font* font = const_cast<Font*>(_layoutFont);
    _glyphs.clear();
    _lines.clear();
    _linkBoxes.clear();
    const float lineHeight = float(font->LineHeight(size));
    const float ascent = float(font->Ascent(size));
    const auto& chars = _parsed.chars;

    // Pass 1: break into lines [begin, end) with their widths.
    struct Span {
        size_t begin, end;
        float width;
    };
    std::vector<Span> spans;
    // SIZE_MAX in lastSpace means the current line has no space to break at yet.
    size_t lineBegin = 0, lastSpace = SIZE_MAX;
    float x = 0, widthAtSpace = 0;
    uint32_t prev = 0;
    bool fits = true;
    auto advanceOf = [&](size_t k, uint32_t previous) {
        const MarkupChar& c = chars[k];
        const int style = (c.bold ? Font::Bold : 0) | (c.italic ? Font::Italic : 0);
        const FontGlyph* g = font->GetMetrics(c.codepoint, size, style);
        return float((g ? g->advance : 0) + font->Kerning(previous, c.codepoint, size) + _spacingX);
    };
    for (size_t k = 0; k < chars.size(); ++k) {
        const uint32_t cp = chars[k].codepoint;
        if (cp == '\n') {
            spans.push_back({lineBegin, k, x});
            lineBegin = k + 1;
            lastSpace = SIZE_MAX;
            x = 0;
            prev = 0;
            continue;
        }
        const float adv = advanceOf(k, prev);
        // Half a pixel of excess is tolerated. The test on lineBegin keeps at least one character
        // on each wrapped line, and a space may hang over the edge rather than start a new line.
        if (wrap && x + adv > maxWidth + 0.5f && k > lineBegin && cp != ' ') {
            if (lastSpace != SIZE_MAX) {
                // For "aa bb" with advances of 10 and maxWidth 40, the last b would reach 50: the
                // first line becomes [0, 2) with width 20, and the next starts at index 3, so the
                // space belongs to neither.
                spans.push_back({lineBegin, lastSpace, widthAtSpace});
                lineBegin = lastSpace + 1;
                // Re-measure what follows the space.
                x = 0;
                prev = 0;
                for (size_t m = lineBegin; m < k; ++m) {
                    x += advanceOf(m, prev);
                    prev = chars[m].codepoint;
                }
            } else {
                // Without a space to go back to, the word is cut before this character.
                spans.push_back({lineBegin, k, x});
                lineBegin = k;
                x = 0;
                prev = 0;
            }
            lastSpace = SIZE_MAX;
        }
        if (wrap && cp == ' ') {
            lastSpace = k;
            // The width before the space is added, so a line broken here is aligned without its
            // trailing space.
            widthAtSpace = x;
        }
        // Measured again instead of reusing adv, because a break above resets prev and with it the
        // kerning.
        x += advanceOf(k, prev);
        prev = cp;
        if (wrap && x > maxWidth + 0.5f && lastSpace == SIZE_MAX)
            fits = false;  // a word longer than the line
    }
    // Runs for empty text too, which therefore counts as one line and is one line high.
    spans.push_back({lineBegin, chars.size(), x});

    int lines = static_cast<int>(spans.size());
    if (_maxLineCount > 0 && lines > _maxLineCount) {
        fits = false;
        if (clampLines) lines = _maxLineCount;
    }
    float blockHeight = lines * lineHeight + std::max(0, lines - 1) * _spacingY;
    if (maxHeight > 0 && blockHeight > maxHeight + 0.5f) {
        fits = false;
        if (clampLines) {
            // Solves n * lineHeight + (n - 1) * _spacingY <= maxHeight for n. With lines of 20,
            // spacing 4 and maxHeight 70, 74 / 24 gives 3 lines, 68 high. One line is kept even
            // when the box is lower than that.
            lines = std::max(1, int((maxHeight + _spacingY) / (lineHeight + _spacingY)));
            lines = std::min(lines, static_cast<int>(spans.size()));
            blockHeight = lines * lineHeight + std::max(0, lines - 1) * _spacingY;
        }
    }
    // A rejected trial stops before GetGlyph is called, leaving the lists empty; pass 1 needs
    // metrics only.
    if (trial && !fits) return false;
    float blockWidth = 0;
    for (int l = 0; l < lines; ++l) blockWidth = std::max(blockWidth, spans[l].width);

    // Pass 2: place glyphs of the kept lines, with alignment inside `maxWidth` (or the block).
    const float alignWidth = wrap ? maxWidth : blockWidth;
    Alignment align = _alignment;
    if (align == Alignment::Automatic) {
        // The pivot counts row by row, three to a row, so its remainder is the column: 5 gives 2,
        // which aligns right.
        const int col = static_cast<int>(_pivot) % 3;
        align = col == 0 ? Alignment::Left : col == 1 ? Alignment::Center : Alignment::Right;
    }
    for (int l = 0; l < lines; ++l) {
        const Span& sp = spans[l];
        // Centring rounds down to a whole unit: a line of 45 in 100 starts at 27, not 27.5.
        float pen = align == Alignment::Left     ? 0.0f
                    : align == Alignment::Center ? std::floor((alignWidth - sp.width) * 0.5f)
                                                 : alignWidth - sp.width;
        const float top = l * (lineHeight + _spacingY);
        prev = 0;
        for (size_t k = sp.begin; k < sp.end; ++k) {
            const MarkupChar& c = chars[k];
            const int style = (c.bold ? Font::Bold : 0) | (c.italic ? Font::Italic : 0);
            const FontGlyph* g = font->GetGlyph(c.codepoint, size, style);
            pen += float(font->Kerning(prev, c.codepoint, size));
            prev = c.codepoint;
            if (!g) continue;
            const float gx = pen + g->offsetX;
            // A glyph without width gets no quad but still moves the pen, and can still be
            // underlined or part of a link.
            if (g->width > 0)
                _glyphs.push_back({gx, top, gx + g->width, top + g->height, g->x, g->y, g->width, g->height,
                                   c.color, c.hasColor});
            const float adv = float(g->advance + _spacingX);
            if (c.underline) {
                const float y = top + ascent + std::max(1.0f, size * 0.08f);
                _lines.push_back({pen, y, pen + adv, y + std::max(1.0f, size * 0.06f), c.color, c.hasColor});
            }
            if (c.strike) {
                const float y = top + ascent * 0.62f;
                _lines.push_back({pen, y, pen + adv, y + std::max(1.0f, size * 0.06f), c.color, c.hasColor});
            }
            // One box per character, as high as the line, so a link that wraps needs no special
            // case.
            if (c.link >= 0) _linkBoxes.push_back({pen, top, pen + adv, top + lineHeight, c.link});
            pen += adv;
        }
    }
    _printed = {blockWidth, blockHeight};
    _lineCount = lines;
    return fits;
}

void UILabel::UpdateLayout() {
    // The kind is checked before the cast; an asset of another kind counts as no font.
    const Font* font = static_cast<const Font*>(
        _font.asset && _font.asset->kind() == AssetKind::Font ? _font.asset.get() : nullptr);
    if (_layoutVersion == _version && font == _layoutFont &&
        (!font || font->atlasGeneration() == _layoutGeneration)) {
        // A grown copy of the atlas holds the same cells.
        if (font && _layoutAtlas != font->texture()) _layoutAtlas = font->texture();
        return;
    }
    _layoutVersion = _version;
    // Everything is reset before the font check, so a label without a font reports zero size and
    // no lines instead of its former layout.
    _layoutFont = font;
    _parsed = MarkupText::Parse(_text, _supportEncoding);
    _glyphs.clear();
    _lines.clear();
    _linkBoxes.clear();
    _printed = {0, 0};
    _finalSize = _fontSize;
    _lineCount = 0;
    _layoutAtlas.reset();
    _layoutGeneration = 0;
    if (!font) return;

    // A glyph that fills the atlas retires it: the cells placed before are gone,
    // so the text is laid out once more into the fresh atlas.
    for (int attempt = 0; attempt < 2; ++attempt) {
        _layoutGeneration = font->atlasGeneration();
        switch (_overflow) {
            case Overflow::ResizeFreely:
                LayoutAt(_fontSize, false, 0, 0, false);
                break;
            case Overflow::ResizeHeight:
                LayoutAt(_fontSize, true, float(_width), 0, false);
                break;
            case Overflow::ClampContent:
                LayoutAt(_fontSize, true, float(_width), float(_height), true);
                break;
            case Overflow::ShrinkContent: {
                int size = _fontSize;
                while (!LayoutAt(size, true, float(_width), float(_height), false, true) && size > 1) --size;
                // The loop stops at 1 whether or not that size fits, and a failed trial has placed
                // nothing. This last pass places what the box can hold. Above 1, the successful
                // trial has already placed its glyphs.
                if (size == 1) LayoutAt(1, true, float(_width), float(_height), true);
                _finalSize = size;
                break;
            }
        }
        // An unchanged generation means that all cells placed in this attempt are in the current
        // atlas.
        if (font->atlasGeneration() == _layoutGeneration) break;
    }
    _layoutAtlas = font->texture();
    _layoutGeneration = font->atlasGeneration();
    if (_overflow == Overflow::ResizeFreely || _overflow == Overflow::ResizeHeight) {
        const int w = _overflow == Overflow::ResizeFreely ? int(std::ceil(_printed.x)) : _width;
        const int h = int(std::ceil(_printed.y));
        if (w != _width || h != _height) {
            // Sizing to the text must not count as a new change of the text.
            _width = std::max(w, 0);
            _height = std::max(h, 0);
            // The version still rises, as the draw builder's signature includes it; copying it to
            // _layoutVersion keeps the next UpdateLayout from starting over.
            ++_version;
            _layoutVersion = _version;
            if (_autoResizeBoxCollider) ResizeCollider();
        }
    }
    // Move from text-block space (top-left, y down) into the widget's local space (y up).
    const glm::vec4 r = localRect();
    const int row = static_cast<int>(_pivot) / 3;
    // The free height goes below the text for a top pivot, half to each side for a middle one and
    // above it for a bottom one. A box of 100 with text of 60 gives offsets of 0, 20 and 40.
    const float spare = (r.w - r.y) - _printed.y;
    const float offY = row == 0 ? 0.0f : row == 1 ? std::floor(spare * 0.5f) : spare;
    const float left = r.x, top = r.w - offY;
    for (Glyph& g : _glyphs) {
        // Flipping the axis swaps the edges, so y0 is taken from y1 to stay the lower one: with
        // top 50, a glyph from 4 to 20 ends up from 30 to 46.
        const float y0 = top - g.y1, y1 = top - g.y0;
        g.x0 += left, g.x1 += left, g.y0 = y0, g.y1 = y1;
    }
    for (Line& l : _lines) {
        const float y0 = top - l.y1, y1 = top - l.y0;
        l.x0 += left, l.x1 += left, l.y0 = y0, l.y1 = y1;
    }
    for (LinkBox& b : _linkBoxes) {
        const float y0 = top - b.y1, y1 = top - b.y0;
        b.x0 += left, b.x1 += left, b.y0 = y0, b.y1 = y1;
    }
}

std::string UILabel::GetUrlAtPosition(const glm::vec3& worldPoint) {
    UpdateLayout();
    // The link boxes are in local space, so the point is brought there; its depth is ignored and
    // the first box that holds it wins.
    const glm::vec3 p = gameObject()->transform().InverseTransformPoint(worldPoint);
    for (const LinkBox& b : _linkBoxes)
        if (p.x >= b.x0 && p.x <= b.x1 && p.y >= b.y0 && p.y <= b.y1) return _parsed.links[b.link];
    return {};
}

void UILabel::Fill(UIDrawContext& ctx) {
    UpdateLayout();
    if (!_layoutFont || (_glyphs.empty() && _lines.empty())) return;
    Font* font = const_cast<Font*>(_layoutFont);
    const Texture* tex = _layoutAtlas.get();
    if (!tex) return;
    const float tw = float(tex->width()), th = float(tex->height());
    // Lines use this one point of the atlas for both texture corners, which lets them share the
    // glyphs' texture.
    const glm::vec2 white(font->whiteU() / tw, font->whiteV() / th);
    auto colorOf = [&](const glm::vec4& c, bool colored) {
        if (!colored) return _color;
        // Markup replaces the colour but not the fade: its alpha 0.8 on a label with alpha 0.5
        // gives 0.4. ctx.Quad then applies the alpha of the parents and panel.
        return glm::vec4(c.r, c.g, c.b, c.a * _color.a);
    };
    auto drawAll = [&](glm::vec2 offset, const glm::vec4* forced) {
        for (const Glyph& g : _glyphs)
            ctx.Quad(tex, g.x0 + offset.x, g.y0 + offset.y, g.x1 + offset.x, g.y1 + offset.y,
                     {g.u / tw, g.v / th}, {(g.u + g.w) / tw, (g.v + g.h) / th},
                     forced ? *forced : colorOf(g.color, g.colored));
        for (const Line& l : _lines)
            ctx.Quad(tex, l.x0 + offset.x, l.y0 + offset.y, l.x1 + offset.x, l.y1 + offset.y, white, white,
                     forced ? *forced : colorOf(l.color, l.colored));
    };
    if (_effect != Effect::None) {
        const glm::vec4 ec(_effectColor.r, _effectColor.g, _effectColor.b, _effectColor.a * _color.a);
        const glm::vec2 d = _effectDistance;
        // Effect copies are added before the text so that it is drawn over them, and in a single
        // colour that overrides markup. Local y is up, so a positive distance moves this copy
        // right and down. An outline adds the other three diagonals, five quads per glyph in all.
        drawAll({d.x, -d.y}, &ec);
        if (_effect == Effect::Outline) {
            drawAll({-d.x, d.y}, &ec);
            drawAll({d.x, d.y}, &ec);
            drawAll({-d.x, -d.y}, &ec);
        }
    }
    drawAll({0, 0}, nullptr);
}

void UILabel::Serialize(FieldArchive& ar) {
    UIWidget::Serialize(ar);
    ar.Field("_text", _text);
    ar.Field("_font", _font);
    ar.Field("_fontSize", _fontSize);
    ar.Enum("_overflow", _overflow);
    ar.Enum("_alignment", _alignment);
    ar.Field("_supportEncoding", _supportEncoding);
    ar.Enum("_effect", _effect);
    ar.Field("_effectColor", _effectColor);
    ar.Field("_spacingX", _spacingX);
    ar.Field("_spacingY", _spacingY);
    ar.Field("_maxLineCount", _maxLineCount);
}

uint32_t UILabel::ContentKey() const {
    // A font assigned straight into the field, a glyph atlas that grew, or a layout into
    // the next atlas changes the quads: their texture coordinates are fractions of the
    // atlas size, which grows in height as well as in width, so kept quads of either
    // older size read the wrong texels.
    const Texture* atlas = _layoutAtlas.get();
    // Width and height go into separate halves, so 512 by 256 and 256 by 512 give different
    // values. The generation below tells apart atlases of equal size.
    const uint32_t size = atlas ? (uint32_t(atlas->width()) << 16) ^ uint32_t(atlas->height()) : 0u;
    return PointerKey(_font.asset.get()) ^ (size * 2654435761u) ^ (_layoutGeneration * 40503u);
}

void UILabel::OnDisable() {
    UIWidget::OnDisable();
    // Lets go of the atlas while hidden. The boxes stay, and the early exit in UpdateLayout
    // fetches the texture again before the next Fill if the generation is still the same;
    // otherwise the text is laid out anew.
    _layoutAtlas.reset();
}
