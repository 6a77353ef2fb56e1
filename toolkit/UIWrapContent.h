// A recycled list: a few item objects under this object stand for many
// entries. Items are laid out `itemSize` apart (rightwards, or downwards for a
// vertical scroll view); while scrolling, an item that leaves the view on one
// side jumps to the other and is re-initialised for its new entry.
// The entry of an item is its position / itemSize: 0, 1, 2 ... horizontally;
// 0, -1, -2 ... vertically. With minIndex == maxIndex the range is unlimited;
// with a limited range the scroll view is held within the items' bounds only
// when an item could not wrap because the range ended.
#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"

class UIScrollView;
class UIPanel;

class UIWrapContent : public Component {
    QD_COMPONENT(UIWrapContent)
  public:
    int itemSize = 100;
    bool cullContent = true;
    int minIndex = 0;
    int maxIndex = 0;
    // (item object, position in the child list, entry index)
    std::function<void(GameObject*, int, int)> onInitializeItem;

    const std::vector<GameObject*>& children() const { return _children; }
    bool horizontal() const { return _horizontal; }
    UIScrollView* scrollView();

    // Orders the items by their position along the scroll direction and lays them out again.
    void SortBasedOnScrollMovement();
    void SortAlphabetically();
    // Moves the items that left the view to its other side.
    void WrapContent();
    virtual void UpdateItem(GameObject* item, int index);

    void Start() override;
    void LateUpdate() override;
    void Serialize(FieldArchive& ar) override;

  protected:
    void ResetChildPositions();
    bool CacheScrollView();
    std::vector<GameObject*> _children;
    bool _horizontal = false;
    Handle<UIScrollView> _scroll;
};
