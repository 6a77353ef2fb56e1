// Lays its children out in cells: rows (Horizontal) or columns (Vertical) of
// `maxPerLine` cells (0: one line), children in sibling order (or sorted by
// name), the first cell at the origin and the grid growing right and down.
#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"

class Transform;

class UIGrid : public Component {
    QD_COMPONENT(UIGrid)
  public:
    enum class Arrangement { Horizontal, Vertical };
    enum class Sorting { None, Alphabetic };

    Arrangement arrangement = Arrangement::Horizontal;
    Sorting sorting = Sorting::None;
    float cellWidth = 200.0f;
    float cellHeight = 200.0f;
    int maxPerLine = 0;
    bool hideInactive = true;
    // Move children with a spring instead of placing them at once.
    bool animateSmoothly = false;
    bool repositionNow = false;
    std::function<void()> onReposition;

    bool isHorizontal() const { return arrangement == Arrangement::Horizontal; }
    // The children that take cells, in cell order.
    void GetChildList(std::vector<GameObject*>& out) const;
    void Reposition();

    void Start() override;
    void Update() override;
    void Serialize(FieldArchive& ar) override;

  private:
    std::vector<GameObject*> _cells;  // Reposition's list, kept for its capacity
};
