/*
 * Turns textured quads and blur regions into vertices, indices and batches, in drawing order.
 * AddQuad clips and splits a quad, then Emit and EmitVertices append it to the batch BatchFor
 * picks; AddBlur appends a batch without geometry. Between BeginRecording and EndRecording the
 * same path also gathers bounds and, if asked, copies of the stored quads, which Replay feeds back
 * in below the clipping step. FinishDamage reads the finished batches, so it belongs after the
 * last draw call of a rebuild.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace {
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Softness is left out of the comparison: AddQuad has already turned it into vertex alpha, so
// clips that differ only there can share a batch. Two disabled clips match whatever their
// rectangles hold.
bool SameClip(const DrawClip& a, const DrawClip& b) {
    if (a.enabled != b.enabled) return false;
    if (!a.enabled) return true;
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

bool Near(float a, float b) {
    return std::fabs(a - b) < 0.01f;
}

// Fade at v between the edges lo and hi: 0 on an edge, 1 from soft inwards. With lo = 100, hi =
// 300 and soft = 20, v = 110 gives 10 / 20 = 0.5.
float EdgeFactor(float v, float lo, float hi, float soft) {
    if (soft <= 0.0f) return 1.0f;
    return std::clamp(std::min(v - lo, hi - v) / soft, 0.0f, 1.0f);
}
}  // namespace

void DrawList::Clear() {
    _vertices.clear();
    _indices.clear();
    _batches.clear();
}

// Only the last batch is a candidate, since joining an earlier one would change the drawing order.
// A blur batch at the end also forces a new one, which keeps later geometry on top of the blur.
// The returned reference holds until the next batch is pushed.
DrawBatch& DrawList::BatchFor(const Texture* texture, const DrawClip& clip) {
    if (!_batches.empty()) {
        DrawBatch& last = _batches.back();
        if (last.kind == DrawBatchKind::Geometry && last.texture == texture && SameClip(last.scissor, clip))
            return last;
    }
    DrawBatch b;
    b.texture = texture;
    b.scissor = clip;
    b.firstVertex = static_cast<uint32_t>(_vertices.size());
    b.firstIndex = static_cast<uint32_t>(_indices.size());
    _batches.push_back(b);
    return _batches.back();
}

void DrawList::Emit(const Texture* texture, const glm::vec2 p[4], const glm::vec2 uv[4],
                    const uint8_t rgba[4][4], const DrawClip& clip) {
    DrawVertex v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = DrawVertex{p[i], rgba[i][0], rgba[i][1], rgba[i][2], rgba[i][3], uv[i]};
    EmitVertices(texture, v, clip);
}

void DrawList::EmitVertices(const Texture* texture, const DrawVertex v[4], const DrawClip& clip) {
    DrawBatch& b = BatchFor(texture, clip);
    // Must be taken after BatchFor, which may start a batch here, and before the insert below. In
    // a batch that already holds 8 vertices base is 8, and the quad's indices are 8, 9, 10, 8, 10,
    // 11.
    const int base = static_cast<int>(_vertices.size() - b.firstVertex);
    _vertices.insert(_vertices.end(), v, v + 4);
    const int quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    _indices.insert(_indices.end(), quad, quad + 6);
    b.vertexCount += 4;
    b.indexCount += 6;
    if (_tracking) {
        DrawBounds q;
        for (int i = 0; i < 4; ++i) q.Add(v[i].position.x, v[i].position.y);
        // A quad wholly outside its clip ends up with inverted bounds, which count as empty and
        // are skipped by DrawBounds::Add.
        if (clip.enabled) {
            q.x0 = std::max(q.x0, clip.x0), q.y0 = std::max(q.y0, clip.y0);
            q.x1 = std::min(q.x1, clip.x1), q.y1 = std::min(q.y1, clip.y1);
        }
        _recordedBounds.Add(q);
    }
    if (_recording) {
        DrawQuadRecord& r = _recording->emplace_back();
        r.texture = texture;
        r.clip = clip;
        std::copy(v, v + 4, r.v);
    }
}

// With a null `out` only the bounds and the blur flag are gathered. Otherwise the vector is
// written to directly, so it must stay alive until EndRecording.
void DrawList::BeginRecording(std::vector<DrawQuadRecord>* out) {
    _recording = out;
    _tracking = true;
    _recordedBlur = false;
    _recordedBounds = DrawBounds{};
    if (out) out->clear();
}

bool DrawList::EndRecording() {
    _recording = nullptr;
    _tracking = false;
    return !_recordedBlur;
}

void DrawList::FinishDamage() {
    // A change under a blurred region (or over it) redraws all of it, which may
    // reach another blurred region: grow until nothing new is touched.
    for (bool grown = !_damage.full(); grown;) {
        grown = false;
        for (const DrawBatch& b : _batches) {
            if (b.kind != DrawBatchKind::Blur) continue;
            DrawBounds region;
            region.Add(b.x0, b.y0);
            region.Add(b.x1, b.y1);
            // An untouched region needs nothing, and one already covered is skipped, which lets
            // the loop end. If a change touches region A and A overlaps an earlier region B, the
            // first pass adds A and the second adds B.
            if (!_damage.Intersects(region) || _damage.Covers(region)) continue;
            _damage.Add(region);
            grown = true;
        }
    }
    _damage.Finish();
}

// The records hold vertices after clipping and fading, so they skip AddQuad; going through it
// again would fade the soft edges twice. While recording, `quads` must not be the vector recorded
// into, as appending could move it.
void DrawList::Replay(const std::vector<DrawQuadRecord>& quads) {
    for (const DrawQuadRecord& r : quads) EmitVertices(r.texture, r.v, r.clip);
}

void DrawList::AddQuad(const Texture* texture, const glm::vec2 c[4], const glm::vec2 uv[4],
                       const glm::vec4& color, const DrawClip& clip) {
    const uint8_t r = ToByte(color.r), g = ToByte(color.g), bl = ToByte(color.b);
    const float alpha = std::clamp(color.a, 0.0f, 1.0f);
    if (alpha <= 0.0f) return;
    // True for upright, mirrored and half-turned quads, whose left and right edges stay vertical
    // in corner order. A quarter turn fails the test and takes the path below: emitted whole, with
    // the hard scissor and no soft fade.
    const bool axisAligned =
        Near(c[0].x, c[1].x) && Near(c[2].x, c[3].x) && Near(c[0].y, c[3].y) && Near(c[1].y, c[2].y);
    if (!clip.enabled || !axisAligned) {
        const uint8_t a = ToByte(alpha);
        const uint8_t cols[4][4] = {{r, g, bl, a}, {r, g, bl, a}, {r, g, bl, a}, {r, g, bl, a}};
        Emit(texture, c, uv, cols, clip);
        return;
    }
    // Axis-aligned: clip against the region and split at the soft bands.
    const float qx0 = std::min(c[0].x, c[3].x), qx1 = std::max(c[0].x, c[3].x);
    const float qy0 = std::min(c[0].y, c[1].y), qy1 = std::max(c[0].y, c[1].y);
    const float ax0 = std::max(qx0, clip.x0), ax1 = std::min(qx1, clip.x1);
    const float ay0 = std::max(qy0, clip.y0), ay1 = std::min(qy1, clip.y1);
    if (ax0 >= ax1 || ay0 >= ay1) return;
    float xs[4], ys[4];
    int nx = 0, ny = 0;
    xs[nx++] = ax0;
    // Cuts where the fade starts and ends, kept strictly ascending and inside the quad, so at most
    // 4 values. A clip of 100 to 300 with softX 20 cuts a quad of 50 to 400 at 100, 120, 280, 300.
    // When the bands overlap, the second cut is not beyond the first and is dropped.
    for (float v : {clip.x0 + clip.softX, clip.x1 - clip.softX})
        if (clip.softX > 0 && v > xs[nx - 1] && v < ax1) xs[nx++] = v;
    xs[nx++] = ax1;
    ys[ny++] = ay0;
    for (float v : {clip.y0 + clip.softY, clip.y1 - clip.softY})
        if (clip.softY > 0 && v > ys[ny - 1] && v < ay1) ys[ny++] = v;
    ys[ny++] = ay1;
    const float dx = c[3].x - c[0].x, dy = c[1].y - c[0].y;
    // Interpolates from corner 0 along the edges to corners 3 and 1, so mirrored quads, with
    // negative dx or dy, keep their texture direction. With c[0].x = 50 and dx = 200, x = 100
    // gives s = 0.25. A zero extent uses s or t = 0 instead of dividing by it.
    auto uvAt = [&](float x, float y) {
        const float s = dx != 0 ? (x - c[0].x) / dx : 0.0f;
        const float t = dy != 0 ? (y - c[0].y) / dy : 0.0f;
        return uv[0] + s * (uv[3] - uv[0]) + t * (uv[1] - uv[0]);
    };
    auto alphaAt = [&](float x, float y) {
        const float f = std::min(EdgeFactor(x, clip.x0, clip.x1, clip.softX),
                                 EdgeFactor(y, clip.y0, clip.y1, clip.softY));
        return ToByte(alpha * f);
    };
    for (int j = 0; j + 1 < ny; ++j) {
        for (int i = 0; i + 1 < nx; ++i) {
            // Bottom-left, top-left, top-right, bottom-right in pixel space (y down).
            const glm::vec2 p[4] = {
                {xs[i], ys[j + 1]}, {xs[i], ys[j]}, {xs[i + 1], ys[j]}, {xs[i + 1], ys[j + 1]}};
            glm::vec2 t[4];
            uint8_t cols[4][4];
            bool any = false;
            for (int k = 0; k < 4; ++k) {
                t[k] = uvAt(p[k].x, p[k].y);
                const uint8_t a = alphaAt(p[k].x, p[k].y);
                any |= a != 0;
                cols[k][0] = r;
                cols[k][1] = g;
                cols[k][2] = bl;
                cols[k][3] = a;
            }
            // A cell whose four corner alphas all round to 0 would draw nothing, so it is not
            // stored.
            if (any) Emit(texture, p, t, cols, clip);
        }
    }
}

void DrawList::AddBlur(float x0, float y0, float x1, float y1, float radius, float alpha,
                       const DrawClip& clip) {
    if (clip.enabled) {
        x0 = std::max(x0, clip.x0);
        y0 = std::max(y0, clip.y0);
        x1 = std::min(x1, clip.x1);
        y1 = std::min(y1, clip.y1);
    }
    x0 = std::max(x0, 0.0f);
    y0 = std::max(y0, 0.0f);
    x1 = std::min(x1, float(kWidth));
    y1 = std::min(y1, float(kHeight));
    // Set before the early return, so even a blur that is dropped here makes EndRecording return
    // false.
    _recordedBlur = true;
    if (x1 - x0 < 1 || y1 - y0 < 1 || alpha <= 0) return;
    if (_tracking) {
        _recordedBounds.Add(x0, y0);
        _recordedBounds.Add(x1, y1);
    }
    DrawBatch b;
    b.kind = DrawBatchKind::Blur;
    // Both counts stay 0 and the scissor stays disabled, because the region itself has already
    // been cut to the clip and the screen.
    b.firstVertex = static_cast<uint32_t>(_vertices.size());
    b.firstIndex = static_cast<uint32_t>(_indices.size());
    b.x0 = x0;
    b.y0 = y0;
    b.x1 = x1;
    b.y1 = y1;
    b.blurRadius = radius;
    b.alpha = std::min(alpha, 1.0f);
    _batches.push_back(b);
}
