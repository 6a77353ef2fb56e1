/*
 * Draws a polyline as one rotated quad for each pair of neighbouring points. The setters change
 * the point list, widths and colours and call MarkAsChanged. Fill then takes the points to design
 * pixels and blends width and colour along the line before it adds the quads to the draw list.
 */
#include "toolkit/UILineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/FieldArchive.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"

QD_REGISTER_COMPONENT(UILineRenderer)

void UILineRenderer::SetPositionCount(int count) {
    count = std::max(count, 0);
    if (static_cast<int>(_points.size()) == count) return;
    // Growing the list adds points at the origin; shrinking it drops points from the end.
    _points.resize(count, glm::vec3(0.0f));
    MarkAsChanged();
}

glm::vec3 UILineRenderer::GetPosition(int index) const {
    // An index out of range gives the origin, and SetPosition ignores one.
    return index >= 0 && index < positionCount() ? _points[index] : glm::vec3(0.0f);
}

void UILineRenderer::SetPosition(int index, const glm::vec3& point) {
    if (index < 0 || index >= positionCount() || _points[index] == point) return;
    _points[index] = point;
    MarkAsChanged();
}

void UILineRenderer::SetWidths(float start, float end) {
    startWidth = start;
    endWidth = end;
    MarkAsChanged();
}

void UILineRenderer::SetColors(const glm::vec4& start, const glm::vec4& end) {
    startColor = start;
    endColor = end;
    MarkAsChanged();
}

void UILineRenderer::Fill(UIDrawContext& ctx) {
    const int n = positionCount();
    if (n < 2) return;
    const glm::vec2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    for (int i = 0; i + 1 < n; ++i) {
        // World-space points skip the widget's matrix, so moving the widget does not move the
        // line.
        const glm::vec3 a3 = useWorldSpace ? _points[i] : glm::vec3(ctx.world * glm::vec4(_points[i], 1));
        const glm::vec3 b3 =
            useWorldSpace ? _points[i + 1] : glm::vec3(ctx.world * glm::vec4(_points[i + 1], 1));
        const glm::vec2 a = UIDrawContext::WorldToPixel(a3), b = UIDrawContext::WorldToPixel(b3);
        const glm::vec2 d = b - a;
        const float len = std::sqrt(d.x * d.x + d.y * d.y);
        // Two equal points have no direction, and the divisions by len below need a length above
        // zero.
        if (len <= 0.0f) continue;
        // Taken at the segment's start and constant over it: five points give 0, 0.25, 0.5 and
        // 0.75.
        const float t = float(i) / float(n - 1);
        // Lines are never thinner than 2 pixels, whatever the multiplier.
        const float w = std::max(2.0f, (startWidth + (endWidth - startWidth) * t) * widthMultiplier);
        const glm::vec2 nrm = glm::vec2(-d.y, d.x) / len * (w * 0.5f);
        // Segments overlap by half a width at each end so that corners close.
        const glm::vec2 ext = d / len * (w * 0.5f);
        const glm::vec2 p0 = a - ext, p1 = b + ext;
        const glm::vec2 corners[4] = {p0 + nrm, p0 - nrm, p1 - nrm, p1 + nrm};
        glm::vec4 c = startColor + (endColor - startColor) * t;
        c *= _color;
        // The quad goes straight to the list and not through ctx.Quad, so the inherited alpha has
        // to be applied here.
        c.a *= ctx.alpha;
        ctx.list->AddQuad(nullptr, corners, uv, c, ctx.clip);
    }
}

void UILineRenderer::Serialize(FieldArchive& ar) {
    UIWidget::Serialize(ar);
    ar.Field("useWorldSpace", useWorldSpace);
    ar.Field("startWidth", startWidth);
    ar.Field("endWidth", endWidth);
    ar.Field("widthMultiplier", widthMultiplier);
    ar.Field("startColor", startColor);
    ar.Field("endColor", endColor);
}
