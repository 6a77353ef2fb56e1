/*
 * Rebuilds a popup's slot row from whatever child the grid holds first. The template must be
 * copied before the grid is emptied, and the grid repositioned after the last slot is in, since
 * the centring relies on that layout.
 */
#include "game/ItemSlotGrid.h"

#include <algorithm>
#include <string>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "toolkit/UIGrid.h"

int ItemSlotGrid::Fill(GameObject* popup, int count, const std::function<void(GameObject*, int)>& fill) {
    GameObject* gridObject = popup ? popup->Find("ItemGrid") : nullptr;
    UIGrid* grid = gridObject ? gridObject->GetComponent<UIGrid>() : nullptr;
    if (!grid || gridObject->childCount() == 0) {
        Debug::LogWarning("ItemSlotGrid: the popup has no \"ItemGrid\" with a slot template");
        return 0;
    }
    // Parented to the popup, not the grid, so the emptying loop below leaves it alone.
    GameObject* slotTemplate = Instantiate(gridObject->GetChild(0), popup);
    slotTemplate->SetActive(false);
    // Detached at once so the grid no longer counts them; destroyed at the end of the frame.
    while (gridObject->childCount() > 0) {
        GameObject* child = gridObject->GetChild(gridObject->childCount() - 1);
        child->SetParent(nullptr);
        GameObject::Destroy(child);
    }
    // A negative count empties the grid and returns 0.
    count = std::max(0, count);
    for (int i = 1; i <= count; ++i) {
        GameObject* slot = Instantiate(slotTemplate, gridObject);
        slot->SetName(std::to_string(i));
        slot->SetActive(true);
        if (fill) fill(slot, i);
    }
    grid->Reposition();
    // The row of slots sits centred on the popup.
    if (grid->isHorizontal() && (grid->maxPerLine <= 0 || grid->maxPerLine >= count)) {
        glm::vec3& p = gridObject->transform().localPosition;
        // Shifts the grid left by half the distance between first and last slot: 3 slots of width
        // 100 give -100, one slot gives 0.
        p.x = -grid->cellWidth * static_cast<float>(std::max(0, count - 1)) * 0.5f;
    }
    slotTemplate->SetParent(nullptr);
    GameObject::Destroy(slotTemplate);
    return count;
}
