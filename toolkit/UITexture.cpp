/*
 * Draws either a blur over the widget's area or a texture as one quad or up to nine. Fill tests
 * the material first, so a blurring widget needs no texture. Otherwise the uv rectangle is
 * converted to top-left coordinates, and both the plain and the sliced route work from those
 * values.
 */
#include "toolkit/UITexture.h"

#include <algorithm>

#include "engine/TypeRegistry.h"

QD_REGISTER_COMPONENT(UITexture)

void UITexture::SetMainTexture(std::shared_ptr<Texture> texture) {
    if (_texture.asset == texture) return;
    if (texture) _texture.name = texture->name();
    _texture.asset = std::move(texture);
    MarkAsChanged();
}

void UITexture::SetMaterial(std::shared_ptr<Material> material) {
    if (_material.asset == material) return;
    if (material) _material.name = material->name();
    _material.asset = std::move(material);
    MarkAsChanged();
}

uint32_t UITexture::ContentKey() const {
    // The shift folds in address bits above the low 32, which the cast alone would drop.
    const uint64_t m = reinterpret_cast<uintptr_t>(_material.asset.get());
    return PointerKey(_texture.asset.get()) ^ static_cast<uint32_t>((m * 31) ^ (m >> 29));
}

void UITexture::MakePixelPerfect() {
    // A 256 pixel wide texture with a uv width of 0.5 gives 128; fractions are cut off.
    if (auto t = mainTexture()) SetDimensions(int(t->width() * _uvRect.z), int(t->height() * _uvRect.w));
}

void UITexture::Fill(UIDrawContext& ctx) {
    const glm::vec4 r = localRect();
    if (auto m = material(); m && m->isBlur()) {
        // The blur covers the widget's screen-space bounding box.
        glm::vec2 mn(1e9f), mx(-1e9f);
        // The limits start inverted so the first corner replaces both. All four corners are
        // tested, since under a rotation any of them may be the outermost.
        for (glm::vec2 p : {ctx.LocalToPixel(r.x, r.y), ctx.LocalToPixel(r.x, r.w),
                            ctx.LocalToPixel(r.z, r.w), ctx.LocalToPixel(r.z, r.y)}) {
            mn = glm::min(mn, p);
            mx = glm::max(mx, p);
        }
        ctx.list->AddBlur(mn.x, mn.y, mx.x, mx.y, m->blurRadius(), _color.a * ctx.alpha, ctx.clip);
        return;
    }
    auto tex = mainTexture();
    if (!tex || tex->width() <= 0) return;
    const float tw = float(tex->width()), th = float(tex->height());
    // uvRect counts from the bottom-left; the draw list wants top-left based coordinates.
    const float u0 = _uvRect.x, u1 = _uvRect.x + _uvRect.z;
    // With y = 0 and height 0.25, the bottom quarter, vTop is 0.75 and vBottom is 1.
    const float vTop = 1.0f - (_uvRect.y + _uvRect.w), vBottom = 1.0f - _uvRect.y;
    if (_type == Type::Sliced && (_border.x > 0 || _border.y > 0 || _border.z > 0 || _border.w > 0)) {
        // Border pixels count as local units one to one: a width of 100 with side borders of 20 is
        // cut at 20 and 80. Each cut stops at the opposite edge of the widget.
        const float xs[4] = {r.x, std::min(r.x + _border.x, r.z), std::max(r.z - _border.z, r.x), r.z};
        const float ys[4] = {r.w, std::max(r.w - _border.w, r.y), std::min(r.y + _border.y, r.w), r.y};
        const float us[4] = {u0, u0 + _border.x / tw, u1 - _border.z / tw, u1};
        // Rows run from top to bottom, so the top border (w) comes before the bottom one (y).
        const float vs[4] = {vTop, vTop + _border.w / th, vBottom - _border.y / th, vBottom};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                if (xs[i + 1] > xs[i] && ys[j] > ys[j + 1])
                    ctx.Quad(tex.get(), xs[i], ys[j + 1], xs[i + 1], ys[j], {us[i], vs[j]},
                             {us[i + 1], vs[j + 1]}, _color);
        return;
    }
    ctx.Quad(tex.get(), r.x, r.y, r.z, r.w, {u0, vTop}, {u1, vBottom}, _color);
}

void UITexture::Serialize(FieldArchive& ar) {
    UIWidget::Serialize(ar);
    ar.Field("_texture", _texture);
    ar.Field("_material", _material);
    ar.Enum("_type", _type);
    ar.Field("_uvRect", _uvRect);
    ar.Field("_border", _border);
}
