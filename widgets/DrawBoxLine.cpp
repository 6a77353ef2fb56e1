/*
 * Adds a line renderer on waking and lays it in world space along the bounds of a collider. Awake
 * has to come before DrawLine, which returns without drawing while there is no renderer. The
 * points are computed only when DrawLine runs, so a collider that moves afterwards needs another
 * call.
 */
#include "widgets/DrawBoxLine.h"

#include "engine/FieldArchive.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "toolkit/BoxCollider.h"
#include "toolkit/UILineRenderer.h"

QD_REGISTER_COMPONENT(DrawBoxLine)

void DrawBoxLine::Awake() {
    UILineRenderer* line = gameObject()->AddComponent<UILineRenderer>();
    line->SetPositionCount(16);
    line->SetWidths(0.1f, 0.1f);
    line->widthMultiplier = 0.2f;
    line->useWorldSpace = true;
    line->SetColors(color, color);
    lineRenders = Handle<UILineRenderer>(line);
}

void DrawBoxLine::Start() {
    if (BoxCollider* c = _collider.Get()) DrawLine(c);
}

void DrawBoxLine::ShowLine(bool isShow) {
    if (UILineRenderer* line = lineRenders.Get()) line->SetEnabled(isShow);
}

void DrawBoxLine::DrawLine(BoxCollider* collider) {
    UILineRenderer* line = lineRenders.Get();
    if (!collider || !line) return;
    glm::vec3 c, e;
    collider->GetWorldBounds(c, e);
    // The bounds are used as a centre and half sizes: a centre y of 2 with e.y 0.5 gives top 2.5
    // and bottom 1.5.
    const float front = c.z - e.z, back = c.z + e.z, top = c.y + e.y, bottom = c.y - e.y, left = c.x - e.x,
                right = c.x + e.x;
    v3FrontTopLeft = {left, top, front};
    v3FrontTopRight = {right, top, front};
    v3FrontBottomLeft = {left, bottom, front};
    v3FrontBottomRight = {right, bottom, front};
    v3BackTopLeft = {left, top, back};
    v3BackTopRight = {right, top, back};
    v3BackBottomLeft = {left, bottom, back};
    v3BackBottomRight = {right, bottom, back};
    // Three edges meet at each corner, so one unbroken line has to retrace some. The 15 segments
    // cover the twelve edges and draw three twice: front right, back top and bottom left.
    const glm::vec3 path[16] = {v3FrontTopLeft,     v3FrontTopRight,   v3FrontBottomRight, v3FrontBottomLeft,
                                v3FrontTopLeft,     v3BackTopLeft,     v3BackTopRight,     v3FrontTopRight,
                                v3FrontBottomRight, v3BackBottomRight, v3BackTopRight,     v3BackTopLeft,
                                v3BackBottomLeft,   v3FrontBottomLeft, v3BackBottomLeft,   v3BackBottomRight};
    for (int i = 0; i < 16; ++i) {
        vertexs[i] = path[i];
        line->SetPosition(i, path[i]);
    }
}

void DrawBoxLine::Serialize(FieldArchive& ar) {
    ar.Field("color", color);
    ar.Field("_collider", _collider);
}
