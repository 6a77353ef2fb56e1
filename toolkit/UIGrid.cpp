/*
 * Collects the children that take cells and gives each a local position from a running place and
 * line count, at once or through a spring. Start places them once; later passes come from
 * repositionNow, which Update polls, or from a direct Reposition call.
 */
#include "toolkit/UIGrid.h"

#include <algorithm>

#include "engine/FieldArchive.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "toolkit/SpringPosition.h"

QD_REGISTER_COMPONENT(UIGrid)

void UIGrid::GetChildList(std::vector<GameObject*>& out) const {
    out.clear();
    GameObject* go = gameObject();
    for (size_t i = 0; i < go->childCount(); ++i) {
        GameObject* c = go->GetChild(i);
        if (c->IsDestroyed()) continue;
        if (hideInactive && !c->activeSelf()) continue;
        out.push_back(c);
    }
    // A stable sort, so children with equal names keep their sibling order.
    if (sorting == Sorting::Alphabetic)
        std::stable_sort(out.begin(), out.end(),
                         [](GameObject* a, GameObject* b) { return a->name() < b->name(); });
}

void UIGrid::Reposition() {
    // Cleared first, so a request made by onReposition is kept for the next Update.
    repositionNow = false;
    GetChildList(_cells);
    int x = 0, y = 0;
    for (GameObject* c : _cells) {
        const glm::vec3 old = c->transform().localPosition;
        // With 200 by 200 cells and maxPerLine 3, the fourth child has x 0 and y 1: (0, -200) in
        // rows, (200, 0) in columns.
        const glm::vec3 pos = isHorizontal() ? glm::vec3(cellWidth * x, -cellHeight * y, old.z)
                                             : glm::vec3(cellWidth * y, -cellHeight * x, old.z);
        if (animateSmoothly)
            SpringPosition::Begin(c, pos, 15.0f);
        else
            c->transform().localPosition = pos;
        if (++x >= maxPerLine && maxPerLine > 0) {
            x = 0;
            ++y;
        }
    }
    if (onReposition) onReposition();
}

void UIGrid::Start() {
    Reposition();
}

void UIGrid::Update() {
    if (repositionNow) Reposition();
}

void UIGrid::Serialize(FieldArchive& ar) {
    ar.Enum("arrangement", arrangement);
    ar.Enum("sorting", sorting);
    ar.Field("cellWidth", cellWidth);
    ar.Field("cellHeight", cellHeight);
    ar.Field("maxPerLine", maxPerLine);
    ar.Field("hideInactive", hideInactive);
    ar.Field("animateSmoothly", animateSmoothly);
}
