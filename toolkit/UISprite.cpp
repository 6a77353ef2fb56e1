/*
 * Draws one named region of an atlas texture as textured quads filling the widget's local
 * rectangle. Setters store a value and mark the widget as changed only when it really differs, so
 * repeated calls cost little. Fill looks the region up through a small cache, then takes one of
 * three routes: a nine-cell frame, a partial quad, or one stretched quad. Flipping leaves the
 * rectangle alone and exchanges texture coordinates. Local y grows upward while texture rows count
 * downward, so vertical pairs run in opposite directions throughout.
 */
#include "toolkit/UISprite.h"

#include <algorithm>
#include <cmath>

#include "engine/TypeRegistry.h"

QD_REGISTER_COMPONENT(UISprite)

void UISprite::SetAtlas(std::shared_ptr<Atlas> atlas) {
    if (_atlas.asset == atlas) return;
    if (atlas) {
        _atlas.name = atlas->name();
        _atlas.folder.clear();
    }
    _atlas.asset = std::move(atlas);
    // The address comparison in GetAtlasSprite is not enough here: a freed atlas's address can be
    // reused by a later one, leaving _cachedSprite dangling.
    _cacheValid = false;
    MarkAsChanged();
}

void UISprite::SetSpriteName(const std::string& name) {
    if (name == _spriteName) return;
    _spriteName = name;
    _cacheValid = false;
    MarkAsChanged();
}

void UISprite::SetType(Type t) {
    if (t != _type) _type = t, MarkAsChanged();
}
void UISprite::SetFlip(Flip f) {
    if (f != _flip) _flip = f, MarkAsChanged();
}
void UISprite::SetFillAmount(float f) {
    // Clamp before comparing, so that setting 1.5 on a full sprite counts as no change.
    f = std::clamp(f, 0.0f, 1.0f);
    if (f != _fillAmount) _fillAmount = f, MarkAsChanged();
}
void UISprite::SetFillDirection(FillDirection d) {
    if (d != _fillDirection) _fillDirection = d, MarkAsChanged();
}
void UISprite::SetInvert(bool v) {
    if (v != _invert) _invert = v, MarkAsChanged();
}

const AtlasSprite* UISprite::GetAtlasSprite() {
    // The reference holds a general asset, so its kind is checked before the cast; any other kind
    // counts as no atlas.
    const Atlas* a = static_cast<const Atlas*>(
        _atlas.asset && _atlas.asset->kind() == AssetKind::Atlas ? _atlas.asset.get() : nullptr);
    // Comparing atlas and name also catches an atlas assigned without SetAtlas. A null result is
    // cached too, so a missing name is not searched for on each call.
    if (_cacheValid && a == _cachedAtlas && _cachedName == _spriteName) return _cachedSprite;
    _cachedAtlas = a;
    _cachedName = _spriteName;
    _cachedSprite = a && !_spriteName.empty() ? a->GetSprite(_spriteName) : nullptr;
    _cacheValid = true;
    return _cachedSprite;
}

uint32_t UISprite::ContentKey() const {
    // An atlas assigned straight into the field (by a loader) also changes what is drawn.
    return PointerKey(_atlas.asset.get());
}

void UISprite::MakePixelPerfect() {
    if (const AtlasSprite* s = GetAtlasSprite()) SetDimensions(s->width, s->height);
}

void UISprite::Fill(UIDrawContext& ctx) {
    const AtlasSprite* s = GetAtlasSprite();
    if (!s) return;
    // GetAtlasSprite has just set _cachedAtlas, and it returns a sprite only when that atlas is
    // non-null, so the lookup must come first.
    const Texture* tex = _cachedAtlas->texture().get();
    if (!tex || tex->width() <= 0 || tex->height() <= 0) return;
    const float tw = float(tex->width()), th = float(tex->height());
    const glm::vec4 r = localRect();
    const bool flipX = _flip == Flip::Horizontally || _flip == Flip::Both;
    const bool flipY = _flip == Flip::Vertically || _flip == Flip::Both;

    // Texture coordinates across the sprite: u0..u3 left to right, v0..v3 top to bottom.
    auto quad = [&](float x0, float y0, float x1, float y1, float su0, float sv0, float su1, float sv1) {
        // A stretched piece samples half a texel inside its edges, so linear
        // filtering does not pull in the neighbouring piece or sprite.
        if (std::fabs((x1 - x0) - (su1 - su0)) > 0.5f && su1 - su0 > 1.0f) su0 += 0.5f, su1 -= 0.5f;
        // Each axis decides by itself: 40 texels drawn 100 high sample from 0.5 to 39.5, while 40
        // drawn 40 high keep their exact edges.
        if (std::fabs((y1 - y0) - (sv1 - sv0)) > 0.5f && sv1 - sv0 > 1.0f) sv0 += 0.5f, sv1 -= 0.5f;
        glm::vec2 tl(su0 / tw, sv0 / th), br(su1 / tw, sv1 / th);
        if (flipX) std::swap(tl.x, br.x);
        if (flipY) std::swap(tl.y, br.y);
        ctx.Quad(tex, x0, y0, x1, y1, tl, br, _color);
    };
    const float sx0 = float(s->x), sy0 = float(s->y), sx1 = sx0 + float(s->width),
                sy1 = sy0 + float(s->height);

    if (_type == Type::Sliced && s->hasBorder()) {
        float bl = float(s->borderLeft), br = float(s->borderRight), bt = float(s->borderTop),
              bb = float(s->borderBottom);
        const float w = r.z - r.x, h = r.w - r.y;
        // Borders shrink together when the widget is smaller than they are.
        if (bl + br > w && bl + br > 0) {
            // For example, side borders of 20 and 40 in a width of 30 give k = 0.5, so they become
            // 10 and 20 and meet exactly.
            const float k = w / (bl + br);
            bl *= k, br *= k;
        }
        if (bt + bb > h && bt + bb > 0) {
            const float k = h / (bt + bb);
            bt *= k, bb *= k;
        }
        // The mirrored frame shows the source's right border on the left, so the drawn widths must
        // change sides as well.
        if (flipX) std::swap(bl, br);
        if (flipY) std::swap(bt, bb);
        const float xs[4] = {r.x, r.x + bl, r.z - br, r.z};
        const float ys[4] = {r.w, r.w - bt, r.y + bb, r.y};  // top to bottom
        // Source cuts use the unscaled borders: a shrunken border is squeezed, not cropped.
        float us[4] = {sx0, sx0 + float(s->borderLeft), sx1 - float(s->borderRight), sx1};
        float vs[4] = {sy0, sy0 + float(s->borderTop), sy1 - float(s->borderBottom), sy1};
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i) {
                if (i == 1 && j == 1 && !_fillCenter) continue;
                // With flipX, column 0 takes source column 2, and quad() then mirrors the image
                // inside that cell.
                const int ci = flipX ? 2 - i : i, cj = flipY ? 2 - j : j;
                if (xs[i + 1] - xs[i] <= 0 || ys[j] - ys[j + 1] <= 0) continue;
                // Flipping is handled by picking the mirrored source cell and swapping inside quad().
                quad(xs[i], ys[j + 1], xs[i + 1], ys[j], us[ci], vs[cj], us[ci + 1], vs[cj + 1]);
            }
        }
        return;
    }
    if (_type == Type::Filled && _fillAmount < 1.0f) {
        if (_fillAmount <= 0.0f) return;
        float x0 = r.x, y0 = r.y, x1 = r.z, y1 = r.w;
        float u0 = sx0, v0 = sy0, u1 = sx1, v1 = sy1;
        const float f = _fillAmount;
        if (_fillDirection == FillDirection::Horizontal) {
            if (!_invert)
                x1 = x0 + (x1 - x0) * f, u1 = u0 + (u1 - u0) * f;  // left part
            else
                x0 = x1 - (x1 - x0) * f, u0 = u1 - (u1 - u0) * f;  // right part
        } else {
            // The bottom part keeps v1, the lower texture edge, and moves v0: at 0.25 the lowest
            // quarter of the sprite fills the lowest quarter of the widget, unstretched by the
            // cut.
            if (!_invert)
                y1 = y0 + (y1 - y0) * f, v0 = v1 - (v1 - v0) * f;  // bottom part
            else
                y0 = y1 - (y1 - y0) * f, v1 = v0 + (v1 - v0) * f;  // top part
        }
        glm::vec2 tl(u0 / tw, v0 / th), brc(u1 / tw, v1 / th);
        if (flipX) std::swap(tl.x, brc.x);
        if (flipY) std::swap(tl.y, brc.y);
        ctx.Quad(tex, x0, y0, x1, y1, tl, brc, _color);
        return;
    }
    quad(r.x, r.y, r.z, r.w, sx0, sy0, sx1, sy1);
}

void UISprite::Serialize(FieldArchive& ar) {
    UIWidget::Serialize(ar);
    ar.Field("_atlas", _atlas);
    ar.Field("_spriteName", _spriteName);
    ar.Enum("_type", _type);
    ar.Enum("_flip", _flip);
    ar.Enum("_fillDirection", _fillDirection);
    ar.Field("_fillAmount", _fillAmount);
    ar.Field("_invert", _invert);
    ar.Field("_fillCenter", _fillCenter);
    // The archive may have written the fields directly, past the setters that normally drop the
    // cache.
    _cacheValid = false;
}
