// Fills an offer popup's "ItemGrid" with copies of its first child: the
// first child is copied aside as the slot template, the grid is emptied,
// `count` copies named "1" ... count are added, the grid is repositioned
// (centred on the popup) and the template copy is destroyed.
#pragma once

#include <functional>

class GameObject;

class ItemSlotGrid {
  public:
    // `fill(slot, i)` dresses slot i (1-based) after it is added. Returns the
    // number of slots made (0 when the popup has no grid or the grid no child).
    static int Fill(GameObject* popup, int count,
                    const std::function<void(GameObject*, int)>& fill = nullptr);
};
