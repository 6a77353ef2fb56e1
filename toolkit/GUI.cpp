#include "toolkit/GUI.h"

#include <cstring>

#include "engine/Engine.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Font.h"
#include "toolkit/UIToolkit.h"

namespace {
// The result depends on the order of the values, so the same labels recorded in another order give
// another hash.
inline void Mix(uint64_t& h, uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h *= 0x100000001B3ull;
}

// Decodes one UTF-8 code point; invalid bytes read as themselves.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
    const unsigned char c = static_cast<unsigned char>(s[i++]);
    // The first byte tells how many bytes follow, and each adds six bits. C3 A9 has one extra
    // byte: 3 shifted by six, plus 0x29, is 0xE9. A sequence cut off by the end of the text stops
    // early.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    uint32_t cp = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : extra == 1 ? c & 0x1F : c;
    while (extra-- > 0 && i < s.size()) cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    return cp;
}

}  // namespace

void GUI::Label(const glm::vec4& rect, std::string_view text, const GUIStyle& style) {
    UIToolkit* toolkit = UIToolkit::Current();
    if (!toolkit || !Engine::HasCurrent()) return;
    toolkit->gui().Record(Engine::Current().time().frameCount, rect, text, style);
}

void GUILayer::Record(uint64_t frame, const glm::vec4& rect, std::string_view text, const GUIStyle& style) {
    // The first label of a new frame restarts the count and the hash. The items stay in place, so
    // their string storage is reused; only the first _count of them are valid.
    if (frame != _frame) {
        _frame = frame;
        _count = 0;
        _hash = 1469598103934665603ull;
    }
    Font* font = style.font.As<Font>().get();
    if (!font) {
        if (!_defaultFont && Engine::HasCurrent())
            _defaultFont =
                AssetCast<Font>(Engine::Current().assets().TryLoad("Font/Global_Dynamic", AssetKind::Font));
        font = _defaultFont.get();
    }
    if (!font) return;
    if (_count == _items.size()) _items.emplace_back();
    Item& item = _items[_count++];
    item.rect = rect;
    item.text.assign(text);
    item.fontSize = style.fontSize;
    item.color = style.textColor;
    item.font = font;
    for (char c : text) Mix(_hash, uint8_t(c));
    float f[8] = {
        rect.x,           rect.y, rect.z, rect.w, style.textColor.r, style.textColor.g, style.textColor.b,
        style.textColor.a};
    for (float v : f) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        Mix(_hash, bits);
    }
    Mix(_hash, uint64_t(style.fontSize) << 32 | _count);
}

const DrawList& GUILayer::Compose(const DrawList& widgets, uint64_t frame, int screenWidth,
                                  int screenHeight) {
    // Labels of the last frame's pass (or of this one's, when it ran before the draw).
    if (_count == 0 || _frame + 1 < frame) return widgets;
    const float sy = float(DrawList::kHeight) / float(screenHeight > 0 ? screenHeight : DrawList::kHeight);
    // Every glyph is in its atlas before any quad is made: a glyph added on the way
    // can grow the atlas, and quads made before would address the texels of its
    // old size. The atlases' sizes are part of what the composed list shows.
    // An atlas retired on the way forgets the glyphs put in before: then they go in again.
    uint64_t key = _hash;
    for (int attempt = 0; attempt < 2; ++attempt) {
        key = _hash;
        bool retired = false;
        for (size_t n = 0; n < _count; ++n) {
            const Item& item = _items[n];
            const int size = std::max(1, int(item.fontSize * sy + 0.5f));
            const uint32_t generation = item.font->atlasGeneration();
            for (size_t i = 0; i < item.text.size();)
                item.font->GetGlyph(NextCodepoint(item.text, i), size, Font::Normal);
            retired |= item.font->atlasGeneration() != generation;
            if (const Texture* tex = item.font->texture().get())
                Mix(key, (uint64_t(tex->width()) << 32) | uint32_t(tex->height()));
            Mix(key, item.font->atlasGeneration());
        }
        if (!retired) break;
    }
    const uint64_t labelsKey = key;
    Mix(key, widgets.version());
    if (key == _composedHash) return _composed;
    _composedHash = key;
    // Versions one apart, so that a canvas redraws only the damage: the widget
    // list's own (when it was rebuilt once since), and the labels' old and new
    // places when they changed. Far above any widget list's version, which a
    // renderer's caches also key by.
    const bool labelsChanged = !_composedValid || labelsKey != _labelsKey;
    const bool widgetsSame = _composedValid && widgets.version() == _composedWidgets;
    const bool widgetsNext = _composedValid && widgets.version() == _composedWidgets + 1;
    _composed = widgets;
    _composed.SetVersion((uint64_t(1) << 62) + ++_composedVersion);
    DrawDamage& damage = _composed.damage();
    if (widgetsSame)
        damage.Reset();
    else if (!widgetsNext)
        damage.SetFull();
    _composedValid = true;
    _composedWidgets = widgets.version();
    _labelsKey = labelsKey;
    DrawBounds drawn;
    const float sx = float(DrawList::kWidth) / float(screenWidth > 0 ? screenWidth : DrawList::kWidth);
    const glm::vec2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    for (size_t n = 0; n < _count; ++n) {
        const Item& item = _items[n];
        const int size = std::max(1, int(item.fontSize * sy + 0.5f));
        float pen = item.rect.x * sx;
        const float top = item.rect.y * sy;
        uint32_t prev = 0;
        for (size_t i = 0; i < item.text.size();) {
            const uint32_t cp = NextCodepoint(item.text, i);
            const FontGlyph* g = item.font->GetGlyph(cp, size, Font::Normal);
            pen += float(item.font->Kerning(prev, cp, size));
            prev = cp;
            if (!g) continue;
            const Texture* tex = item.font->texture().get();
            if (g->width > 0 && tex) {
                const float tw = float(tex->width()), th = float(tex->height());
                const float x0 = pen + g->offsetX, x1 = x0 + g->width, y0 = top, y1 = top + g->height;
                const glm::vec2 corners[4] = {{x0, y1}, {x0, y0}, {x1, y0}, {x1, y1}};
                const glm::vec2 guv[4] = {{g->x / tw, (g->y + g->height) / th},
                                          {g->x / tw, g->y / th},
                                          {(g->x + g->width) / tw, g->y / th},
                                          {(g->x + g->width) / tw, (g->y + g->height) / th}};
                _composed.AddQuad(tex, corners, guv, item.color, DrawClip{});
                drawn.Add(x0, y0);
                drawn.Add(x1, y1);
            }
            pen += float(g->advance);
        }
    }
    (void)uv;
    if (labelsChanged) {
        damage.Add(_labelBounds);
        damage.Add(drawn);
    }
    _labelBounds = drawn;
    _composed.FinishDamage();
    return _composed;
}
