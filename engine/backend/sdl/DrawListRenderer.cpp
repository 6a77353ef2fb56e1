/*
 * Replays a draw list batch by batch into an SDL renderer's target, writing textured upright
 * rectangles straight into the pixels when a software surface is usable. Draw and DrawRegions
 * first record texture versions, start the blitter's frame and prepare the vertices, then run
 * DrawPass over bands, over given rectangles or over the whole target. DrawPass clears its area
 * and picks a path for each batch: blur, direct blit, rectangle copies or raw geometry. Direct
 * writes and SDL's queued drawing share one surface, so a pending flag makes sure the queue is run
 * before pixels are touched. Device textures, parts and blurs are cached between draws and matched
 * by version numbers.
 */
#include "engine/backend/sdl/DrawListRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/assets/Texture.h"
#include "engine/backend/sdl/SoftBlitter.h"

// PrepareVertices hands the vertex arrays to SDL through a reinterpret_cast, without a conversion.
// The fields therefore also have to stay in SDL_Vertex's order, which a comparison of sizes does
// not check.
static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex), "DrawVertex must match SDL_Vertex");

namespace {
// A device texture of a surface's pixels, blended with straight alpha and sampled linearly.
SDL_Texture* DeviceTexture(SDL_Renderer* renderer, SDL_Surface* pixels) {
    // SDL copies the pixels into the new texture, so the caller may free the surface afterwards,
    // as ResolvePart does with its temporary view.
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, pixels);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

// Blurs are worked out at a quarter of the width and height: a 400 x 200 region becomes 100 x 50,
// a sixteenth of the pixels to average.
constexpr int kBlurDownscale = 4;

// One horizontal then vertical box pass over RGBA pixels of w x h, radius r.
void BoxBlur(std::vector<uint32_t>& px, std::vector<uint32_t>& tmp, int w, int h, int r) {
    if (r <= 0 || w <= 0 || h <= 0) return;
    tmp.resize(px.size());
    // One routine serves both directions: `stride` leads from one line to the next and `step` from
    // one pixel to the next within a line. Rows use stride w and step 1, columns stride 1 and step
    // w.
    auto pass = [&](const uint32_t* src, uint32_t* dst, int len, int count, int stride, int step) {
        for (int line = 0; line < count; ++line) {
            const uint32_t* s = src + line * stride;
            uint32_t* d = dst + line * stride;
            for (int i = 0; i < len; ++i) {
                uint32_t sum[4] = {0, 0, 0, 0};
                int n = 0;
                // The window is cut off at the ends of the line and n counts what is left, so
                // edges do not darken. With len 10 and r 2, pixel 0 averages three pixels and
                // pixel 5 averages five. Pixel i itself is in the window, so n is at least 1.
                for (int k = std::max(0, i - r); k <= std::min(len - 1, i + r); ++k, ++n) {
                    uint32_t p = s[k * step];
                    sum[0] += p & 255;
                    sum[1] += (p >> 8) & 255;
                    sum[2] += (p >> 16) & 255;
                    sum[3] += p >> 24;
                }
                d[i * step] =
                    (sum[0] / n) | ((sum[1] / n) << 8) | ((sum[2] / n) << 16) | ((sum[3] / n) << 24);
            }
        }
    };
    // The second pass writes back into px, so the result ends up where the input was and tmp is
    // only scratch space.
    pass(px.data(), tmp.data(), w, h, w, 1);
    pass(tmp.data(), px.data(), h, w, 1, w);
}
}  // namespace

DrawListRenderer::DrawListRenderer(SDL_Renderer* renderer, SDL_Surface* softwareTarget)
    : _renderer(renderer) {
    SDL_RendererInfo info;
    _software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    // _surface is set only together with a working _blitter; the code below relies on this when it
    // reads _surface after testing _blitter alone. The surface is borrowed, not freed here, and
    // must outlive this object.
    if (_software && softwareTarget) {
        _blitter = std::make_unique<SoftBlitter>(softwareTarget);
        if (_blitter->ok())
            _surface = softwareTarget;
        else
            _blitter.reset();
    }
}

// SDL may hold draw calls back in a queue, while the blitter writes pixels at once. Code that
// leaves SDL drawing in the queue ahead of direct pixel access sets _sdlPending; with nothing
// pending this costs one test.
void DrawListRenderer::FlushSdl() {
    if (!_sdlPending) return;
    SDL_RenderFlush(_renderer);
    _sdlPending = false;
}

namespace {
// Tells whether four corners, in the order bottom-left, top-left, top-right, bottom-right, form an
// upright rectangle with matching texture edges and a single colour. The comparisons are exact, so
// the slightest turn or a colour gradient sends the quad down the triangle path. Mirrored quads
// still pass.
bool IsPlainRect(const SDL_Vertex* p) {
    return p[0].position.x == p[1].position.x && p[2].position.x == p[3].position.x &&
           p[0].position.y == p[3].position.y && p[1].position.y == p[2].position.y &&
           p[0].tex_coord.x == p[1].tex_coord.x && p[2].tex_coord.x == p[3].tex_coord.x &&
           p[0].tex_coord.y == p[3].tex_coord.y && p[1].tex_coord.y == p[2].tex_coord.y &&
           std::memcmp(&p[0].color, &p[1].color, 4) == 0 && std::memcmp(&p[0].color, &p[2].color, 4) == 0 &&
           std::memcmp(&p[0].color, &p[3].color, 4) == 0;
}

// A plain rectangle quad as a destination rectangle and the whole texels of
// a tw x th texture it covers (sprites inset their range by half a texel for
// filtering); false when it covers no area.
struct PlainQuad {
    float x, y, w, h;
    int sx, sy, sw, sh;
    bool flipX, flipY;
};

// Expects a quad that passed IsPlainRect: only corners 0, 1 and 3 are read, and the fourth is
// taken to agree with them.
bool ToPlainQuad(const SDL_Vertex* p, int tw, int th, PlainQuad& out) {
    const float x0 = std::min(p[0].position.x, p[3].position.x),
                x1 = std::max(p[0].position.x, p[3].position.x);
    const float y0 = std::min(p[0].position.y, p[1].position.y),
                y1 = std::max(p[0].position.y, p[1].position.y);
    if (x1 <= x0 || y1 <= y0) return false;
    const float u0 = std::min(p[0].tex_coord.x, p[3].tex_coord.x),
                u1 = std::max(p[0].tex_coord.x, p[3].tex_coord.x);
    const float v0 = std::min(p[0].tex_coord.y, p[1].tex_coord.y),
                v1 = std::max(p[0].tex_coord.y, p[1].tex_coord.y);
    out.x = x0;
    out.y = y0;
    out.w = x1 - x0;
    out.h = y1 - y0;
    // A flip is a disagreement between the direction of the texture and that of the position. A
    // quad mirrored in both comes out unflipped.
    out.flipX = (p[3].tex_coord.x < p[0].tex_coord.x) != (p[3].position.x < p[0].position.x);
    out.flipY = (p[1].tex_coord.y > p[0].tex_coord.y) != (p[1].position.y > p[0].position.y);
    // Rounding outward undoes the half-texel inset. Texels 10 to 19 of a 100 wide texture arrive
    // as u 0.105 to 0.195: floor(10.51) is 10 and ceil(19.49) is 20, so sw is 10. The 0.01 keeps
    // float error on a whole number, such as 20.00001, from adding a texel.
    out.sx = static_cast<int>(std::floor(u0 * tw + 0.01f));
    out.sy = static_cast<int>(std::floor(v0 * th + 0.01f));
    // A quad that samples a single point has equal u values and could come out zero texels wide;
    // it still gets one texel to draw from.
    out.sw = std::max(1, static_cast<int>(std::ceil(u1 * tw - 0.01f)) - out.sx);
    out.sh = std::max(1, static_cast<int>(std::ceil(v1 * th - 0.01f)) - out.sy);
    return true;
}
}  // namespace

// Walks the batch four vertices at a time and does not use the index list, so a textured batch
// must consist of whole quads in the corner order noted below.
void DrawListRenderer::BlitBatch(const DrawBatch& b, const DrawList& list, const BlitRect& clip) {
    (void)list;
    const SDL_Vertex* v = _vertices + b.firstVertex;
    const int quads = static_cast<int>(b.vertexCount / 4);
    const int tw = b.texture->width(), th = b.texture->height();
    for (int q = 0; q < quads; ++q) {
        const SDL_Vertex* p = v + q * 4;  // bottom-left, top-left, top-right, bottom-right
        // Most quads of a frame lie outside a band: two compares instead of the
        // shape tests (a pixel of margin for rounding).
        if (std::max(std::max(p[0].position.y, p[1].position.y), std::max(p[2].position.y, p[3].position.y)) <
                _rowsY0 - 1.0f ||
            std::min(std::min(p[0].position.y, p[1].position.y), std::min(p[2].position.y, p[3].position.y)) >
                _rowsY1 + 1.0f)
            continue;
        if (!IsPlainRect(p)) {
            // The bounding box keeps a turned quad outside the clip from building a device texture
            // for nothing. Its top edge also decides which band counts the quad.
            float x0 = p[0].position.x, x1 = x0, y0 = p[0].position.y, y1 = y0;
            for (int k = 1; k < 4; ++k) {
                x0 = std::min(x0, p[k].position.x), x1 = std::max(x1, p[k].position.x);
                y0 = std::min(y0, p[k].position.y), y1 = std::max(y1, p[k].position.y);
            }
            if (x1 < clip.x0 || x0 > clip.x1 || y1 < clip.y0 || y0 > clip.y1) continue;
            DrawQuadFromPart(b.texture, p);
            if (Counted(y0)) ++_drawCalls;
            continue;
        }
        PlainQuad r;
        if (!ToPlainQuad(p, tw, th, r)) continue;
        // An earlier turned quad of this or a previous batch may still wait in SDL's queue.
        // Without the flush it would land on top of this rectangle, though it belongs beneath.
        FlushSdl();
        const uint8_t rgba[4] = {p[0].color.r, p[0].color.g, p[0].color.b, p[0].color.a};
        _blitter->Blit(*b.texture, r.sx, r.sy, r.sw, r.sh, r.x, r.y, r.w, r.h, r.flipX, r.flipY, rgba, clip);
        if (Counted(r.y)) ++_drawCalls;
    }
}

// The route for a software renderer without a blitter. Plain rectangles become SDL copies; other
// quads are gathered into runs and drawn as two triangles each. A run is flushed before the next
// plain rectangle, which keeps the list's order.
void DrawListRenderer::DrawBatchAsRects(const DrawBatch& b, SDL_Texture* tex, const DrawList& list) {
    (void)list;
    const SDL_Vertex* v = _vertices + b.firstVertex;
    const int quads = static_cast<int>(b.vertexCount / 4);
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    int runStart = -1;  // consecutive quads that need the triangle path
    auto flushRun = [&](int end) {
        if (runStart < 0) return;
        for (int q = runStart; q < end; ++q) {
            SDL_RenderGeometry(_renderer, tex, v + q * 4, 4, kQuad, 6);
            ++_drawCalls;
        }
        runStart = -1;
    };
    for (int q = 0; q < quads; ++q) {
        const SDL_Vertex* p = v + q * 4;  // bottom-left, top-left, top-right, bottom-right
        if (!IsPlainRect(p)) {
            if (runStart < 0) runStart = q;
            continue;
        }
        // Quads runStart to q - 1 come earlier in the list, so they are drawn before this
        // rectangle.
        flushRun(q);
        PlainQuad r;
        if (!ToPlainQuad(p, tw, th, r)) continue;
        const SDL_Rect src{r.sx, r.sy, r.sw, r.sh};
        const SDL_FRect dst{r.x, r.y, r.w, r.h};
        const bool flipX = r.flipX, flipY = r.flipY;
        // A copy takes no vertex colours, so the quad's single colour is passed as the texture's
        // modulation instead.
        SDL_SetTextureColorMod(tex, p[0].color.r, p[0].color.g, p[0].color.b);
        SDL_SetTextureAlphaMod(tex, p[0].color.a);
        const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
        SDL_RenderCopyExF(_renderer, tex, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
        ++_drawCalls;
    }
    flushRun(quads);
    // The modulation stays with the cached device texture, so it is put back to neutral for later
    // users of it.
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
}

void DrawListRenderer::DrawQuadFromPart(const Texture* texture, const SDL_Vertex* p) {
    // SDL's software geometry samples the texel at int(u * width), int(v * height)
    // of each corner, interpolated between them. The part holds those texels and
    // one more on each side, so the interpolation, shifted by the part's corner,
    // reads the same texels as it would from the whole texture.
    const int tw = texture->width(), th = texture->height();
    int sx[4], sy[4];
    for (int k = 0; k < 4; ++k) {
        sx[k] = static_cast<int>(p[k].tex_coord.x * float(tw));
        sy[k] = static_cast<int>(p[k].tex_coord.y * float(th));
    }
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    if (*std::max_element(sx, sx + 4) >= tw || *std::max_element(sy, sy + 4) >= th) {
        // A corner on the far edge (u or v of 1): SDL reads up to the texture's
        // edge there, which a part cannot stand in for; the whole texture draws it.
        if (SDL_Texture* whole = Resolve(texture)) {
            SDL_RenderGeometry(_renderer, whole, p, 4, kQuad, 6);
            _sdlPending = true;
        }
        return;
    }
    // With corners on texels 10 and 20 the part spans 9 to 21, 13 texels wide. The corner on texel
    // 10 then gets u = 1.5 / 13, which SDL turns into int(1.5) = 1 of the part, texel 10 of the
    // whole.
    const int x0 = std::max(0, *std::min_element(sx, sx + 4) - 1);
    const int y0 = std::max(0, *std::min_element(sy, sy + 4) - 1);
    const int x1 = std::min(tw - 1, *std::max_element(sx, sx + 4) + 1);
    const int y1 = std::min(th - 1, *std::max_element(sy, sy + 4) + 1);
    // Corners that all lie two or more texels beyond the left or top edge leave an empty range,
    // and nothing is drawn.
    if (x1 < x0 || y1 < y0) return;
    SDL_Texture* part = ResolvePart(texture, x0, y0, x1 - x0 + 1, y1 - y0 + 1);
    if (!part) return;
    const float pw = float(x1 - x0 + 1), ph = float(y1 - y0 + 1);
    SDL_Vertex quad[4];
    for (int k = 0; k < 4; ++k) {
        quad[k] = p[k];
        // The middle of the texel, so that int(u * part width) lands on it exactly.
        quad[k].tex_coord.x = (float(sx[k] - x0) + 0.5f) / pw;
        quad[k].tex_coord.y = (float(sy[k] - y0) + 0.5f) / ph;
    }
    SDL_RenderGeometry(_renderer, part, quad, 4, kQuad, 6);
    _sdlPending = true;
}

// Finds or makes the device texture for exactly this rectangle of texels; an overlapping or larger
// part does not count as a match. The cache keeps ownership of the result, so callers must not
// destroy it.
SDL_Texture* DrawListRenderer::ResolvePart(const Texture* texture, int x, int y, int width, int height) {
    for (auto it = _parts.begin(); it != _parts.end(); ++it) {
        if (it->texture != texture || it->x != x || it->y != y || it->width != width || it->height != height)
            continue;
        // An unowned entry comes from a Texture that no shared_ptr holds. Its end cannot be
        // observed, so for those only the address and the version decide.
        if (!(it->owned && it->owner.expired()) && it->version == texture->version()) return it->part;
        // Gone (its address reused) or repainted: made again below.
        SDL_DestroyTexture(it->part);
        _parts.erase(it);
        break;
    }
    // Parts are few (the sprites drawn turned or skewed); a flood of them starts over.
    constexpr size_t kMostParts = 128;
    if (_parts.size() >= kMostParts) {
        for (PartEntry& e : _parts) SDL_DestroyTexture(e.part);
        _parts.clear();
    }
    SDL_Surface* pixels = texture->surface();
    // The view points into the Texture's own pixels, four bytes each, and keeps the full pitch so
    // that its rows line up. No texels are copied until the device texture is made.
    auto* corner = static_cast<uint8_t*>(pixels->pixels) + size_t(y) * pixels->pitch + size_t(x) * 4;
    SDL_Surface* view =
        SDL_CreateRGBSurfaceWithFormatFrom(corner, width, height, 32, pixels->pitch, SDL_PIXELFORMAT_RGBA32);
    if (!view) return nullptr;
    SDL_SetSurfaceBlendMode(view, SDL_BLENDMODE_NONE);
    SDL_Texture* t = DeviceTexture(_renderer, view);
    // Frees only the view's header: SDL leaves pixel memory it was given from outside alone.
    SDL_FreeSurface(view);
    if (!t) return nullptr;
    PartEntry e;
    // weak_from_this gives an empty pointer when no shared_ptr holds the Texture. Storing `owned`
    // apart tells that case from an owner that has since expired.
    e.owner = texture->weak_from_this();
    e.owned = !e.owner.expired();
    e.texture = texture;
    e.part = t;
    e.version = texture->version();
    e.x = x, e.y = y, e.width = width, e.height = height;
    _parts.push_back(e);
    return t;
}

size_t DrawListRenderer::cachedPartTexels() const {
    size_t n = 0;
    for (const PartEntry& e : _parts) n += size_t(e.width) * e.height;
    return n;
}

// SDL_DestroyRenderer also destroys the textures made with it, so this object has to go before its
// renderer; otherwise these calls would reach textures already freed.
DrawListRenderer::~DrawListRenderer() {
    for (auto& [key, e] : _textures)
        if (e.texture) SDL_DestroyTexture(e.texture);
    for (auto& e : _parts)
        if (e.part) SDL_DestroyTexture(e.part);
    for (auto& b : _blurs)
        if (b.texture) SDL_DestroyTexture(b.texture);
}

// Frees the device textures of Textures whose last shared_ptr is gone. Both draw calls run it only
// when the list's version changes, so redrawing the same list does not pay for the scan.
void DrawListRenderer::PurgeGone() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second.owned && it->second.owner.expired()) {
            SDL_DestroyTexture(it->second.texture);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(_parts, [](const PartEntry& e) {
        if (!e.owned || !e.owner.expired()) return false;
        SDL_DestroyTexture(e.part);
        return true;
    });
    if (_blitter) _blitter->PurgeGone();
}

void DrawListRenderer::SetScale(float scale) {
    // Zero, negative and NaN scales all fail the comparison and become 1.
    scale = scale > 0.0f ? scale : 1.0f;
    // Images resampled for the old scale are never drawn at the new one.
    if (scale != _scale && _blitter) _blitter->DropImages();
    _scale = scale;
}

size_t DrawListRenderer::scaledImages() const {
    return _blitter ? _blitter->images().images() : 0;
}

uint64_t DrawListRenderer::scaledImagesMade() const {
    return _blitter ? _blitter->images().made() : 0;
}

size_t DrawListRenderer::scaledImageTexels() const {
    return _blitter ? _blitter->images().texels() : 0;
}

// Returns the device texture of the whole Texture, creating or refreshing it as needed, or null
// without a surface or when SDL fails. The cache owns the result.
SDL_Texture* DrawListRenderer::Resolve(const Texture* texture) {
    if (!texture || !texture->surface()) return nullptr;
    auto it = _textures.find(texture);
    if (it != _textures.end()) {
        Entry& e = it->second;
        // A freed Texture whose address was reused: drop the stale device texture.
        if (e.owned && e.owner.expired()) {
            SDL_DestroyTexture(e.texture);
            _textures.erase(it);
            it = _textures.end();
        } else if (e.version != texture->version()) {
            // A repaint at the same size reuses the device texture and only uploads the pixels; a
            // change of size needs a new one, made below.
            if (e.width == texture->width() && e.height == texture->height()) {
                SDL_UpdateTexture(e.texture, nullptr, texture->surface()->pixels, texture->surface()->pitch);
                e.version = texture->version();
                return e.texture;
            }
            SDL_DestroyTexture(e.texture);
            _textures.erase(it);
            it = _textures.end();
        } else {
            return e.texture;
        }
    }
    SDL_Texture* t = DeviceTexture(_renderer, texture->surface());
    if (!t) return nullptr;
    Entry e;
    e.owner = texture->weak_from_this();
    e.owned = !e.owner.expired();
    e.texture = t;
    e.version = texture->version();
    e.width = texture->width();
    e.height = texture->height();
    _textures.emplace(texture, e);
    return t;
}

// The loop goes on after the first change so that the other versions are recorded too. A texture
// seen for the first time is noted but does not count as changed. Skipping repeats of `last` saves
// the search when neighbouring batches share a texture.
bool DrawListRenderer::NoteTextures(const DrawList& list) {
    bool changed = false;
    const Texture* last = nullptr;
    for (const DrawBatch& b : list.batches()) {
        if (!b.texture || b.texture == last) continue;
        last = b.texture;
        auto it = std::find_if(_textureVersions.begin(), _textureVersions.end(),
                               [&](const auto& e) { return e.first == b.texture; });
        if (it == _textureVersions.end()) {
            _textureVersions.emplace_back(b.texture, b.texture->version());
        } else if (it->second != b.texture->version()) {
            it->second = b.texture->version();
            changed = true;
            // Images resampled from the old pixels would no longer match the texture.
            if (_blitter) _blitter->DropOldVersions(b.texture, b.texture->version());
        }
    }
    return changed;
}

void DrawListRenderer::Draw(const DrawList& list, uint32_t clear) {
    if (list.version() != _lastVersion) {
        PurgeGone();
        _lastVersion = list.version();
        // Textures of lists long gone are forgotten (their addresses may be reused).
        if (_textureVersions.size() > 256) _textureVersions.clear();
    }
    // The answer does not matter here, since everything is redrawn; the call brings the recorded
    // versions up to date for the next DrawRegions.
    NoteTextures(list);
    if (_blitter) _blitter->BeginFrame();
    PrepareVertices(list);
    _drawCalls = 0;
    // The blitter's frame goes band by band, each a few hundred kilobytes of
    // rows, drawn whole before the next: the rows being blended stay in the
    // cache instead of the whole frame going through memory once per layer. A
    // blur reads what is drawn below it, which a later band would not have yet.
    const bool blur = std::any_of(list.batches().begin(), list.batches().end(),
                                  [](const DrawBatch& b) { return b.kind == DrawBatchKind::Blur; });
    if (_blitter && !blur) {
        // A 720 pixel wide surface has 2880 bytes per row, so a band gets 655360 / 2880 = 227 rows
        // and a height of 1280 takes six bands. Beyond 5120 pixels of width the minimum of 32 rows
        // takes over.
        const int rows = std::max(kFewestBandRows, int(kBandBytes / (size_t(std::max(1, _surface->w)) * 4)));
        for (int y = 0; y < _surface->h; y += rows) {
            const DamageRect band{0, y, _surface->w, std::min(_surface->h, y + rows)};
            // The first band's range is open upward, so a quad that starts at row -20 is still
            // counted.
            _countY0 = y == 0 ? -(1 << 30) : y;  // a quad is counted in the band of its top edge
            _countY1 = band.y1 == _surface->h ? (1 << 30) : band.y1;
            DrawPass(list, clear, &band);
        }
        // The counting range is opened again because DrawRegions and unbanded passes do not set it
        // themselves.
        _countY0 = -(1 << 30), _countY1 = 1 << 30;
        return;
    }
    DrawPass(list, clear, nullptr);
}

void DrawListRenderer::PrepareVertices(const DrawList& list) {
    const std::vector<DrawVertex>& own = list.vertices();
    if (_scale == 1.0f) {
        // This points into the list's own storage, so it holds only while the list's vertices stay
        // put; each draw sets it anew before its passes.
        _vertices = reinterpret_cast<const SDL_Vertex*>(own.data());
        return;
    }
    _scaledVertices.resize(own.size());
    for (size_t i = 0; i < own.size(); ++i) {
        // Copies the whole vertex, then replaces the position alone; texture coordinates and
        // colour do not depend on the scale. At 1.5 an x of 100 becomes 150.
        _scaledVertices[i] = own[i];
        _scaledVertices[i].position = own[i].position * _scale;
    }
    _vertices = reinterpret_cast<const SDL_Vertex*>(_scaledVertices.data());
}

bool DrawListRenderer::DrawRegions(const DrawList& list, uint32_t clear,
                                   const std::vector<DamageRect>& regions) {
    if (!_blitter) return false;
    if (list.version() != _lastVersion) {
        PurgeGone();
        _lastVersion = list.version();
    }
    // The new versions are already recorded at this point, so a second call would not report the
    // change again. After a false here the caller has to do a full Draw, or the old texture stays
    // on screen outside the regions.
    if (NoteTextures(list)) return false;
    _blitter->BeginFrame();
    PrepareVertices(list);
    _drawCalls = 0;
    for (const DamageRect& r : regions) DrawPass(list, clear, &r);
    return true;
}

// Expects _vertices to be prepared for this list. It resets the renderer's clip and blend mode
// first, because both carry over from earlier drawing.
void DrawListRenderer::DrawPass(const DrawList& list, uint32_t clear, const DamageRect* region) {
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    const BlitRect all{0, 0, 1 << 30, 1 << 30};
    const BlitRect area = region ? BlitRect{region->x0, region->y0, region->x1, region->y1} : all;
    // BlitBatch uses these rows to pass over quads outside the band before any other test.
    _rowsY0 = region ? float(region->y0) : -1e30f;
    _rowsY1 = region ? float(region->y1) : 1e30f;
    if (_blitter) {
        FlushSdl();
        // Not SDL_FillRect: its stores bypass the cache, so the band would be read
        // back from memory by the first layer blended over it.
        _blitter->Fill(area, (clear << 24) | (clear >> 8));
    } else {
        SDL_SetRenderDrawColor(_renderer, (clear >> 24) & 255, (clear >> 16) & 255, (clear >> 8) & 255,
                               clear & 255);
        SDL_RenderClear(_renderer);
    }
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    const SDL_Vertex* verts = _vertices;
    const int* indices = list.indices().data();
    size_t blurIndex = 0;
    bool clipped = false;
    const float s = _scale;
    for (const DrawBatch& b : list.batches()) {
        BlitRect clip = area;
        if (b.scissor.enabled) {
            // Scissor edges round outward so that partly covered pixels stay in: at scale 1.5, 11
            // to 21 becomes 16.5 to 31.5 and then 16 to 32.
            clip.x0 = std::max(clip.x0, static_cast<int>(std::floor(b.scissor.x0 * s)));
            clip.y0 = std::max(clip.y0, static_cast<int>(std::floor(b.scissor.y0 * s)));
            clip.x1 = std::min(clip.x1, static_cast<int>(std::ceil(b.scissor.x1 * s)));
            clip.y1 = std::min(clip.y1, static_cast<int>(std::ceil(b.scissor.y1 * s)));
        }
        SDL_Rect blurRegion{0, 0, 0, 0};
        if (b.kind == DrawBatchKind::Blur) {
            // Counted before the batch can be skipped, so a blur keeps its own slot in _blurs even
            // when a region leaves out the blurs ahead of it.
            ++blurIndex;
            blurRegion.x = static_cast<int>(std::floor(b.x0 * s));
            blurRegion.y = static_cast<int>(std::floor(b.y0 * s));
            blurRegion.w = static_cast<int>(std::ceil(b.x1 * s)) - blurRegion.x;
            blurRegion.h = static_cast<int>(std::ceil(b.y1 * s)) - blurRegion.y;
            if (region && (blurRegion.x + blurRegion.w <= area.x0 || blurRegion.x >= area.x1 ||
                           blurRegion.y + blurRegion.h <= area.y0 || blurRegion.y >= area.y1))
                continue;
        } else if (b.indexCount == 0) {
            continue;
        }
        if (b.scissor.enabled || region) {
            if (clip.x1 <= clip.x0 || clip.y1 <= clip.y0) continue;
            const SDL_Rect r{clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0};
            // The blitter gets `clip` as an argument, but the turned quads that BlitBatch hands to
            // SDL are held in by this rectangle.
            SDL_RenderSetClipRect(_renderer, &r);
            clipped = true;
        } else if (clipped) {
            SDL_RenderSetClipRect(_renderer, nullptr);
            clipped = false;
        }
        if (b.kind == DrawBatchKind::Blur) {
            DrawBlur(b, blurRegion, blurIndex - 1, list.version());
            _sdlPending = true;
            continue;
        }
        if (_blitter && b.texture && b.texture->surface()) {
            BlitBatch(b, list, clip);
            continue;
        }
        SDL_Texture* tex = b.texture ? Resolve(b.texture) : nullptr;
        // Drawn without its texture, the batch would show as solid coloured shapes, so it is left
        // out instead.
        if (b.texture && !tex) continue;
        if (_software && tex) {
            DrawBatchAsRects(b, tex, list);
            continue;
        }
        // The vertex pointer is moved to the batch's first vertex, so the batch's indices count
        // from there and not from the start of the list.
        SDL_RenderGeometry(_renderer, tex, verts + b.firstVertex, static_cast<int>(b.vertexCount),
                           indices + b.firstIndex, static_cast<int>(b.indexCount));
        _sdlPending = true;
        if (Counted(0)) ++_drawCalls;
    }
    if (clipped) SDL_RenderSetClipRect(_renderer, nullptr);
    // The pass ends with its drawing in the surface, so the next band or a reader of the pixels
    // finds it complete.
    FlushSdl();
}

// Draws the blurred copy of what lies beneath `region`. The blurred pixels are kept per slot and
// list version, so redrawing an unchanged list skips the reading and averaging and only stretches
// the kept texture.
void DrawListRenderer::DrawBlur(const DrawBatch& b, const SDL_Rect& region, size_t blurIndex,
                                uint64_t listVersion) {
    if (_blurs.size() <= blurIndex) _blurs.resize(blurIndex + 1);
    BlurEntry& entry = _blurs[blurIndex];
    if (region.w <= 0 || region.h <= 0) return;
    const int sw = std::max(1, region.w / kBlurDownscale), sh = std::max(1, region.h / kBlurDownscale);
    if (entry.listVersion != listVersion || !entry.texture) {
        // Read what is drawn so far, shrink it, blur it twice (close to a Gaussian), keep it.
        // The region is read one band of kBlurDownscale rows at a time, so no copy of
        // the whole region is held.
        _pixels.resize(size_t(region.w) * kBlurDownscale);
        _small.assign(size_t(sw) * sh, 0);
        // Into a software surface the pixels are read where they are (ARGB), once
        // SDL's queued drawing is in; SDL's read-back would convert each band
        // through surfaces it allocates and frees.
        const bool direct = _surface && region.x >= 0 && region.y >= 0 &&
                            region.x + region.w <= _surface->w && region.y + region.h <= _surface->h;
        if (direct) FlushSdl();
        for (int y = 0; y < sh; ++y) {
            // The shorter height matters only for a region of fewer than four rows: one 2 rows
            // high has sh of 1 and a single band of 2 rows.
            SDL_Rect band{region.x, region.y + y * kBlurDownscale, region.w,
                          std::min(kBlurDownscale, region.h - y * kBlurDownscale)};
            const uint32_t* rows = _pixels.data();
            int stride = region.w;
            // Channel shifts of red, green and blue in the pixels read.
            int shift[3] = {0, 8, 16};
            if (direct) {
                // The address is computed without any clipping, which is why `direct` demands that
                // the region lie wholly inside the surface.
                rows = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(_surface->pixels) +
                                                         size_t(band.y) * _surface->pitch) +
                       band.x;
                stride = _surface->pitch / 4;
                // In ARGB red sits at bit 16 and blue at bit 0, the reverse of the RGBA read-back;
                // green is at bit 8 in both.
                shift[0] = 16, shift[2] = 0;
            } else if (SDL_RenderReadPixels(_renderer, &band, SDL_PIXELFORMAT_RGBA32, _pixels.data(),
                                            region.w * 4) != 0) {
                // The slot's listVersion stays as it was, so the next draw tries again.
                return;
            }
            for (int x = 0; x < sw; ++x) {
                uint32_t sum[3] = {0, 0, 0};
                int n = 0;
                for (int yy = 0; yy < band.h; ++yy)
                    for (int xx = x * kBlurDownscale; xx < std::min(region.w, (x + 1) * kBlurDownscale);
                         ++xx, ++n) {
                        const uint32_t p = rows[size_t(yy) * stride + xx];
                        sum[0] += (p >> shift[0]) & 255;
                        sum[1] += (p >> shift[1]) & 255;
                        sum[2] += (p >> shift[2]) & 255;
                    }
                n = std::max(n, 1);
                // Alpha is forced to opaque; how strongly the blur shows is decided by the batch's
                // alpha below.
                _small[size_t(y) * sw + x] =
                    (sum[0] / n) | ((sum[1] / n) << 8) | ((sum[2] / n) << 16) | (255u << 24);
            }
        }
        // The radius is in design pixels: as wide on screen at any scale.
        const int r = std::max(1, static_cast<int>(std::lround(b.blurRadius * _scale)));
        BoxBlur(_small, _scratch, sw, sh, r);
        BoxBlur(_small, _scratch, sw, sh, r);
        if (!entry.texture || entry.width != sw || entry.height != sh) {
            if (entry.texture) SDL_DestroyTexture(entry.texture);
            entry.texture =
                SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, sw, sh);
            if (!entry.texture) return;
            SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
            SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
            entry.width = sw;
            entry.height = sh;
        }
        SDL_UpdateTexture(entry.texture, nullptr, _small.data(), sw * 4);
        // Marked current only after the upload, so an early return above never leaves a half-made
        // blur looking valid.
        entry.listVersion = listVersion;
    }
    // Set on each draw, kept texture or not. The added 0.5 rounds to nearest: an alpha of 0.5
    // gives 127.5 + 0.5 = 128.
    SDL_SetTextureAlphaMod(entry.texture,
                           static_cast<uint8_t>(std::clamp(b.alpha, 0.0f, 1.0f) * 255.0f + 0.5f));
    SDL_Rect dst = region;
    // Stretches the quarter-size texture back over the region; its linear filter smooths the
    // enlarged pixels.
    SDL_RenderCopy(_renderer, entry.texture, nullptr, &dst);
    if (Counted(0)) ++_drawCalls;
}
