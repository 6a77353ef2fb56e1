// The flat list a frame is drawn from: vertices in design pixels (720 x 1280,
// origin top-left, y down), indices, and batches that share one texture and
// one scissor rectangle, in drawing order. The toolkit rebuilds it only when
// something on screen changed; renderers draw it as it stands.
//
// Quads that are axis-aligned are clipped here against their panel's region,
// with soft edges made by splitting the quad at the softness bands and fading
// the vertex alpha; other quads keep a hard scissor rectangle.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/DesignSize.h"
#include "engine/render/DrawDamage.h"

class Texture;

// Same layout as SDL_Vertex.
struct DrawVertex {
    glm::vec2 position;
    uint8_t r, g, b, a;
    glm::vec2 uv;
};

struct DrawClip {
    bool enabled = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // design pixels
    float softX = 0, softY = 0;
};

enum class DrawBatchKind { Geometry, Blur };

// One quad as the list stored it (after clipping): what a cache replays.
struct DrawQuadRecord {
    const Texture* texture;
    DrawClip clip;
    DrawVertex v[4];
};

struct DrawBatch {
    DrawBatchKind kind = DrawBatchKind::Geometry;
    const Texture* texture = nullptr;  // null: untextured (solid vertex colours)
    uint32_t firstVertex = 0, vertexCount = 0;
    uint32_t firstIndex = 0, indexCount = 0;  // indices are relative to firstVertex
    DrawClip scissor;
    // Blur batches: the region whose already drawn pixels are softened.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float blurRadius = 0;
    float alpha = 1;
};

class DrawList {
  public:
    static constexpr int kWidth = DesignSize::kWidth;
    static constexpr int kHeight = DesignSize::kHeight;

    // Keeps the storage, so a rebuild of a same-sized frame allocates nothing.
    void Clear();

    // corners: bottom-left, top-left, top-right, bottom-right (as on screen before
    // rotation); uv in 0..1 of the texture; colour r, g, b, a in 0..1.
    void AddQuad(const Texture* texture, const glm::vec2 corners[4], const glm::vec2 uv[4],
                 const glm::vec4& color, const DrawClip& clip);
    // Softens the pixels drawn so far inside the rectangle.
    void AddBlur(float x0, float y0, float x1, float y1, float radius, float alpha, const DrawClip& clip);

    // Quads emitted between these two calls are also appended to `out` (kept
    // storage; may be null) and their bounds gathered; EndRecording is false
    // when a blur came in between, which a replay cannot reproduce.
    void BeginRecording(std::vector<DrawQuadRecord>* out);
    bool EndRecording();
    // What was drawn since BeginRecording (quads within their clip, blurred regions).
    const DrawBounds& recordedBounds() const { return _recordedBounds; }
    // Emits recorded quads again, exactly as they were first emitted.
    void Replay(const std::vector<DrawQuadRecord>& quads);

    const std::vector<DrawVertex>& vertices() const { return _vertices; }
    const std::vector<int>& indices() const { return _indices; }
    const std::vector<DrawBatch>& batches() const { return _batches; }
    size_t quadCount() const { return _indices.size() / 6; }

    // Rises whenever the list was rebuilt; renderers key their caches on it.
    uint64_t version() const { return _version; }
    void SetVersion(uint64_t v) { _version = v; }

    // What this list changed against the list of the version before it; the
    // whole screen unless whoever built it says otherwise. A renderer that
    // kept the previous version's pixels redraws only these rectangles.
    const DrawDamage& damage() const { return _damage; }
    DrawDamage& damage() { return _damage; }
    // Closes the damage: a blurred region that anything changed under is
    // damaged whole (it softens all of it), then the rectangles are merged.
    void FinishDamage();

  private:
    DrawBatch& BatchFor(const Texture* texture, const DrawClip& clip);
    void Emit(const Texture* texture, const glm::vec2 p[4], const glm::vec2 uv[4], const uint8_t rgba[4][4],
              const DrawClip& clip);
    void EmitVertices(const Texture* texture, const DrawVertex v[4], const DrawClip& clip);

    std::vector<DrawVertex> _vertices;
    std::vector<int> _indices;
    std::vector<DrawBatch> _batches;
    std::vector<DrawQuadRecord>* _recording = nullptr;
    bool _tracking = false;
    bool _recordedBlur = false;
    DrawBounds _recordedBounds;
    DrawDamage _damage{kWidth, kHeight};
    uint64_t _version = 0;
};
