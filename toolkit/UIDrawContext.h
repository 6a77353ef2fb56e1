// What a widget fills its quads into: the draw list, its world matrix, the
// final alpha from its parents and panel, and the panel's clip in pixels.
// World space is design units with the origin at the centre of the 720 x 1280
// area and y up; the draw list is in design pixels with y down.
#pragma once

#include <glm/glm.hpp>

#include "engine/render/DrawList.h"

class Texture;

struct UIDrawContext {
    DrawList* list = nullptr;
    glm::mat4 world{1.0f};
    float alpha = 1.0f;
    DrawClip clip;

    static glm::vec2 WorldToPixel(const glm::vec3& w) {
        return {w.x + DrawList::kWidth * 0.5f, DrawList::kHeight * 0.5f - w.y};
    }
    glm::vec2 LocalToPixel(float x, float y) const {
        return WorldToPixel(glm::vec3(world * glm::vec4(x, y, 0, 1)));
    }

    // A local rectangle [x0, x1] x [y0, y1] (y up) with texture coordinates in
    // 0..1 counted from the texture's top-left corner.
    void Quad(const Texture* texture, float x0, float y0, float x1, float y1, glm::vec2 uvTopLeft,
              glm::vec2 uvBottomRight, const glm::vec4& color) const {
        const glm::vec2 c[4] = {LocalToPixel(x0, y0), LocalToPixel(x0, y1), LocalToPixel(x1, y1),
                                LocalToPixel(x1, y0)};
        const glm::vec2 uv[4] = {{uvTopLeft.x, uvBottomRight.y},
                                 {uvTopLeft.x, uvTopLeft.y},
                                 {uvBottomRight.x, uvTopLeft.y},
                                 {uvBottomRight.x, uvBottomRight.y}};
        glm::vec4 col = color;
        col.a *= alpha;
        list->AddQuad(texture, c, uv, col, clip);
    }
};
