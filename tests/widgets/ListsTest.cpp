// Centre-scaling lists and the recycled list set-up.
#include <gtest/gtest.h>

#include "tests/widgets/WidgetsFixture.h"
#include "toolkit/UIDragScrollView.h"
#include "toolkit/UIGrid.h"
#include "toolkit/UIScrollView.h"
#include "widgets/ScaleOnCenter.h"
#include "widgets/ScaleOnCenterWrapContent.h"
#include "widgets/UIWrapContentReBase.h"

using namespace widgets_test;

namespace {
// A clipping scroll view of `w` x `h` with its content object.
struct ScrollBox {
    GameObject* view;
    UIPanel* panel;
    UIScrollView* scroll;
    GameObject* content;
};
ScrollBox MakeScrollBox(GameObject* parent, const char* name, int depth, float w, float h,
                        UIScrollView::Movement movement) {
    GameObject* view = GameObject::Create(name, parent);
    auto* panel = view->AddComponent<UIPanel>();
    panel->SetDepth(depth);
    panel->SetClipping(UIPanel::Clipping::SoftClip);
    panel->SetBaseClipRegion({0, 0, w, h});
    auto* scroll = view->AddComponent<UIScrollView>();
    scroll->movement = movement;
    GameObject* content = GameObject::Create("Content", view);
    return {view, panel, scroll, content};
}
}  // namespace

// A horizontal grid of five 100-wide cells, each item holding one sprite.
class ScaleOnCenterTest : public WidgetsFixture {
  protected:
    void SetUp() override {
        WidgetsFixture::SetUp();
        box = MakeScrollBox(root, "View", 10, 500, 200, UIScrollView::Movement::Horizontal);
        auto* grid = box.content->AddComponent<UIGrid>();
        grid->cellWidth = 100;
        grid->cellHeight = 100;
        for (int i = 0; i < 5; ++i) {
            GameObject* item = GameObject::Create("Item" + std::to_string(i), box.content);
            Sprite(item, "Pic", "White", 90, 90, glm::vec4(0.2f * i, 0.5f, 1.0f - 0.2f * i, 1));
        }
        grid->Reposition();
        soc = box.content->AddComponent<ScaleOnCenter>();
        soc->_scaleIncreaseBy = glm::vec3(0.2f, 0.2f, 0.0f);
        soc->_fixedSize = 100;
    }
    Transform& Item(int i) { return box.content->GetChild(i)->transform(); }
    ScrollBox box;
    ScaleOnCenter* soc = nullptr;
};

TEST_F(ScaleOnCenterTest, TheCentredItemGrowsLiftsAndIsDrawnOnTopWhileFarItemsRest) {
    box.scroll->MoveRelative({-200, 0, 0});  // item 2 (at x = 200) to the view's centre
    soc->UpdateList(false);
    app.Step();
    EXPECT_FLOAT_EQ(soc->_maxOffset, 100.0f);
    EXPECT_EQ(Item(2).localScale, glm::vec3(1.2f, 1.2f, 1.0f));
    EXPECT_FLOAT_EQ(Item(2).localPosition.y, 100 * 0.2f * 0.5f);  // lifted by _offsetSize
    for (int i : {0, 1, 3, 4}) {
        EXPECT_EQ(Item(i).localScale, glm::vec3(1.0f)) << i;
        EXPECT_FLOAT_EQ(Item(i).localPosition.y, 0.0f) << i;
    }
    const int centre = box.content->GetChild(2)->GetComponent<UIPanel>()->depth();
    for (int i : {0, 1, 3, 4}) EXPECT_GT(centre, box.content->GetChild(i)->GetComponent<UIPanel>()->depth());

    // Halfway between items 2 and 3 both grow by half.
    box.scroll->MoveRelative({-50, 0, 0});
    app.Step();
    EXPECT_NEAR(Item(2).localScale.x, 1.1f, 1e-5f);
    EXPECT_NEAR(Item(3).localScale.x, 1.1f, 1e-5f);
}

TEST_F(ScaleOnCenterTest, RollingDepthsFollowTheDistanceFromTheCentre) {
    // Growth 1.0, 0.2 and -2.0 with the scroll panel at depth 10: keys 11, 10 and 12.
    EXPECT_EQ(ScaleOnCenter::DepthKey(10, 1.0f, true), 11);
    EXPECT_EQ(ScaleOnCenter::DepthKey(10, 0.2f, true), 10);
    EXPECT_EQ(ScaleOnCenter::DepthKey(10, -2.0f, true), 12);
    EXPECT_EQ(ScaleOnCenter::DepthKey(10, 0.6f, true), 10);  // 0.5 goes to the even neighbour
    EXPECT_EQ(ScaleOnCenter::DepthKey(10, -2.0f, false), 11);

    // The same three items in a list: keep only items 0, 1 and 4 (at 0, 100 and 400).
    GameObject::Destroy(box.content->GetChild(2));
    GameObject::Destroy(box.content->GetChild(3));
    app.Step();
    box.scroll->MoveRelative({0, 0, 0});
    soc->_childsInvolved = 1;
    soc->UpdateList(false);
    // Centre at x = 0 (g = 1.0); item 1 at 80 from it (g = 0.2); item 4 at 300 (g = -2.0).
    box.content->GetChild(1)->transform().localPosition.x = 80;
    box.content->GetChild(2)->transform().localPosition.x = 300;
    app.Step();
    EXPECT_EQ(box.content->GetChild(0)->GetComponent<UIPanel>()->depth(), 13);  // 11, then raised to max + 1
    EXPECT_EQ(box.content->GetChild(1)->GetComponent<UIPanel>()->depth(), 12);
    EXPECT_EQ(box.content->GetChild(2)->GetComponent<UIPanel>()->depth(), 10);
}

TEST_F(ScaleOnCenterTest, FirstFocusMovesTheViewToTheFirstItemAndAListWithoutGridRemovesItself) {
    box.scroll->MoveRelative({-300, 0, 0});
    soc->UpdateList(true);
    EXPECT_FLOAT_EQ(box.view->transform().localPosition.x, 0.0f);
    app.Step();
    EXPECT_EQ(Item(0).localScale, glm::vec3(1.2f, 1.2f, 1.0f));

    GameObject* loose = GameObject::Create("Loose", box.view);
    auto* lone = loose->AddComponent<ScaleOnCenter>();
    lone->UpdateList(false);
    EXPECT_FALSE(loose->GetComponent<ScaleOnCenter>());
}

// A vertical recycled list in a 300 x 500 view, rows 100 high, each with a label.
class RecycledListTest : public WidgetsFixture {
  protected:
    void SetUp() override {
        WidgetsFixture::SetUp();
        box = MakeScrollBox(root, "View", 1, 300, 500, UIScrollView::Movement::Vertical);
        box.content->transform().localPosition = glm::vec3(0, 200, 0);
        list = box.content->AddComponent<UIWrapContentReBase>();
        list->itemSize = 100;
        GameObject* holder = GameObject::Create("Templates", root);
        holder->SetActive(false);
        UISprite* row = Sprite(holder, "Row", "White", 280, 90, glm::vec4(0.9f));
        row->gameObject()->AddComponent<BoxCollider>()->size = glm::vec3(280, 90, 0);
        row->gameObject()->AddComponent<UIDragScrollView>();
        Label(row->gameObject(), "Label", "")->SetDepth(1);
        rowTemplate = row->gameObject();
    }
    UIWrapContentReBase::InitItem Namer() {
        return [this](GameObject* item, int, int real) {
            ++inits;
            item->Find("Label")->GetComponent<UILabel>()->SetText("Row " + std::to_string(-real));
        };
    }
    // The entries the active rows show, by their labels.
    std::vector<int> Shown() {
        std::vector<int> out;
        for (size_t i = 0; i < box.content->childCount(); ++i) {
            GameObject* r = box.content->GetChild(i);
            if (r->IsDestroyed()) continue;
            out.push_back(std::stoi(r->Find("Label")->GetComponent<UILabel>()->text().substr(4)));
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    ScrollBox box;
    UIWrapContentReBase* list = nullptr;
    GameObject* rowTemplate = nullptr;
    int inits = 0;
};

TEST_F(RecycledListTest, RowCountsFollowTheViewAndTheNumberOfEntries) {
    EXPECT_EQ(UIWrapContentReBase::CalcClipItemCount(box.scroll, 100, 20), 6);  // 5 + 0 + 1
    EXPECT_EQ(UIWrapContentReBase::CalcClipItemCount(box.scroll, 100, 3), 5);   // fits: ceil(5)
    EXPECT_EQ(UIWrapContentReBase::CalcClipItemCount(box.scroll, 120, 20), 6);  // 4 + 1 (480 < 500) + 1
    box.scroll->movement = UIScrollView::Movement::Unrestricted;
    EXPECT_EQ(UIWrapContentReBase::CalcClipItemCount(box.scroll, 100, 20), 1);  // neither way: c = 0
}

TEST_F(RecycledListTest, TenThousandEntriesReuseAFewRowsWhileScrolling) {
    UIWrapContentReBase::SetupWrapContentItem(box.scroll, rowTemplate, 10000, Namer());
    app.Step();
    EXPECT_EQ(box.content->childCount(), 7u);  // 6 + 1
    EXPECT_EQ(list->minIndex, 1 - 10000);
    EXPECT_EQ(list->maxIndex, 0);
    EXPECT_TRUE(box.scroll->enabled());
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(box.content->GetChild(0)->name(), "Item 1");

    // Drag the list up by 2,000 pixels in steps a finger would make.
    Down(At(0, -200));
    for (int i = 1; i <= 100; ++i) Move(At(0, -200 + 20 * i));
    Up(At(0, 1800));
    app.Step(5);
    EXPECT_EQ(box.content->childCount(), 7u);  // still the same rows
    const std::vector<int> shown = Shown();
    EXPECT_GT(shown.front(), 15);  // rows now stand for entries far beyond the first seven
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_EQ(shown[i], shown[i - 1] + 1);
}

TEST_F(RecycledListTest, AFewEntriesAreLaidOutDirectlyWithTheScrollViewOff) {
    UIWrapContentReBase::SetupWrapContentItem(box.scroll, rowTemplate, 3, Namer());
    app.Step();
    EXPECT_EQ(box.content->childCount(), 5u);
    EXPECT_FALSE(box.scroll->enabled());
    for (int k = 0; k < 5; ++k)
        EXPECT_FLOAT_EQ(box.content->GetChild(k)->transform().localPosition.y, -100.0f * k);

    // A rebuild with more entries adds the missing rows and turns scrolling on.
    UIWrapContentReBase::SetupWrapContentItem(box.scroll, rowTemplate, 50, Namer());
    app.Step();
    EXPECT_EQ(box.content->childCount(), 7u);
    EXPECT_TRUE(box.scroll->enabled());
    EXPECT_EQ(list->minIndex, -49);
    EXPECT_EQ(box.content->GetChild(6)->name(), "Item 7");
}

TEST_F(RecycledListTest, TheCentredRowOfARecycledListGrowsAndIsDrawnAboveTheOthers) {
    box.content->transform().localPosition = glm::vec3(0);  // the list at the panel's origin
    auto* soc = box.content->AddComponent<ScaleOnCenterWrapContent>();
    soc->_scaleIncreaseBy = glm::vec3(0.1f, 0.1f, 0);
    soc->_fixedSize = 10;
    UIWrapContentReBase::SetupWrapContentItem(box.scroll, rowTemplate, 100, Namer());
    app.Step();
    // The row nearest the view's centre (the scroll panel's position plus the row's).
    GameObject* centred = nullptr;
    float nearest = 1e9f;
    const float P = box.view->transform().localPosition.y;
    for (size_t i = 0; i < box.content->childCount(); ++i) {
        const float d = std::abs(P + box.content->GetChild(i)->transform().localPosition.y);
        if (d < nearest) nearest = d, centred = box.content->GetChild(i);
    }
    ASSERT_LT(nearest, 50.0f) << "P = " << P;
    const float g = 1.0f - nearest / 100.0f;
    EXPECT_NEAR(centred->transform().localScale.x, 1.0f + g * 0.1f, 1e-5f);
    EXPECT_NEAR(centred->transform().localPosition.x, g * 10 * 0.1f, 1e-5f);  // no factor 0.5 here
    EXPECT_EQ(centred->GetComponent<UIPanel>()->depth(), 3);                  // D + 2
    for (size_t i = 0; i < box.content->childCount(); ++i) {
        if (box.content->GetChild(i) != centred) {
            EXPECT_EQ(box.content->GetChild(i)->GetComponent<UIPanel>()->depth(), 2);
        }
    }
}
