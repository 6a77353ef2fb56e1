// The toolkit's recycled list with class-level set-up: build or rebuild the
// list under a scroll view for any number of entries from one row template,
// with just enough rows to fill the view plus one.
#pragma once

#include <functional>

#include "toolkit/UIWrapContent.h"

class UIScrollView;

class UIWrapContentReBase : public UIWrapContent {
    QD_COMPONENT(UIWrapContentReBase)
  public:
    using InitItem = std::function<void(GameObject* item, int childIndex, int realIndex)>;

    using UIWrapContent::UpdateItem;
    // Refreshes every row for its place in the child list.
    void UpdateItem();

    // Rows needed to fill the view of `scrollView` with items of `itemSize` for `viewCount` entries.
    static int CalcClipItemCount(UIScrollView* scrollView, float itemSize, int viewCount);
    static void SetupWrapContentItem(UIScrollView* scrollView, GameObject* rowTemplate, int count,
                                     InitItem updateItem);
    static void UpdateWrapContentItem(UIScrollView* scrollView, GameObject* rowTemplate, int count,
                                      InitItem updateItem);

    void Awake() override;

  private:
    static UIWrapContentReBase* FindList(UIScrollView* scrollView);
    static void AddRow(UIWrapContentReBase* list, GameObject* rowTemplate, int i);
    static void ApplyRange(UIWrapContentReBase* list, int count);
    static void LayOutDirectly(UIWrapContentReBase* list);
    int LiveChildCount() const;
};
