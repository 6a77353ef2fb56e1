/*
 * Keeps a box in the object's local space and tests it against world points. Contains brings the
 * point into local space, so rotation and scale need no special care, while GetWorldBounds takes
 * the corners out to world space.
 */
#include "toolkit/BoxCollider.h"

#include <cmath>

#include "engine/FieldArchive.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "toolkit/UIWidget.h"

QD_REGISTER_COMPONENT(BoxCollider)

void BoxCollider::FitTo(const UIWidget& widget) {
    const glm::vec4 r = widget.localRect();
    // The rectangle holds its minimum corner in x, y and its maximum in z, w: (-50, -20, 50, 20)
    // gives centre (0, 0) and size (100, 40). Depth is left as it was.
    center = glm::vec3((r.x + r.z) * 0.5f, (r.y + r.w) * 0.5f, center.z);
    size = glm::vec3(r.z - r.x, r.w - r.y, size.z);
}

void BoxCollider::Awake() {
    // A collider added without a size takes the widget's rectangle.
    if (size.x == 0 && size.y == 0)
        if (UIWidget* w = GetComponent<UIWidget>()) FitTo(*w);
}

bool BoxCollider::Contains(const glm::vec3& worldPoint) const {
    if (size.x <= 0 || size.y <= 0) return false;
    const glm::vec3 local = gameObject()->transform().InverseTransformPoint(worldPoint);
    return std::fabs(local.x - center.x) <= size.x * 0.5f && std::fabs(local.y - center.y) <= size.y * 0.5f;
}

void BoxCollider::GetWorldBounds(glm::vec3& c, glm::vec3& extents) const {
    const Transform& t = gameObject()->transform();
    glm::vec3 mn(1e30f), mx(-1e30f);
    for (int i = 0; i < 8; ++i) {
        // The three bits of i pick the side on each axis, which visits all eight corners; a
        // rotated box needs them all.
        glm::vec3 corner = center + 0.5f * size * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
        glm::vec3 w = t.TransformPoint(corner);
        mn = glm::min(mn, w);
        mx = glm::max(mx, w);
    }
    c = (mn + mx) * 0.5f;
    extents = (mx - mn) * 0.5f;
}

void BoxCollider::Serialize(FieldArchive& ar) {
    ar.Field("size", size);
    ar.Field("center", center);
}
