/*
 * Builds small layouts of grids, scroll views, recycled lists, sliders and text widgets, feeds
 * them touches, wheel turns, keys or text, and reads back positions, values and callback counts.
 * Several scroll tests share MakeList, where a drag on a row moves the view's transform up while
 * the panel's clip offset moves down by the same amount, so the window stays put and the content
 * slides. Gliding, springing back and centring happen over time, so those tests run the app for
 * some seconds before checking where things came to rest.
 */
#include <string>
#include <vector>

#include "tests/toolkit/ToolkitFixture.h"
#include "toolkit/UIButton.h"
#include "toolkit/UICenterOnChild.h"
#include "toolkit/UICenterOnClick.h"
#include "toolkit/UIDragScrollView.h"
#include "toolkit/UIGrid.h"
#include "toolkit/UIInput.h"
#include "toolkit/UILabel.h"
#include "toolkit/UIScrollView.h"
#include "toolkit/UISlider.h"
#include "toolkit/UITextList.h"
#include "toolkit/UIWrapContent.h"

using namespace toolkit_test;

class WidgetsTest : public ToolkitFixture {
  protected:
    // A vertical scroll view 300 high and 200 wide at the centre, with `count` rows of 100 under a grid.
    UIScrollView* MakeList(int count, GameObject** gridOut = nullptr) {
        GameObject* view = Panel("View", 1);
        auto* panel = view->GetComponent<UIPanel>();
        panel->SetClipping(UIPanel::Clipping::SoftClip);
        // Centre and size: the view shows y from -150 to 150.
        panel->SetBaseClipRegion({0, 0, 200, 300});
        auto* scroll = view->AddComponent<UIScrollView>();
        scroll->movement = UIScrollView::Movement::Vertical;
        GameObject* grid = GameObject::Create("Grid", view);
        // Row i is centred at 100 - 100 * i. Row 0 therefore spans 50 to 150, flush with the top
        // of the view, and three rows fill it exactly.
        grid->transform().localPosition = {0, 100, 0};
        auto* g = grid->AddComponent<UIGrid>();
        g->arrangement = UIGrid::Arrangement::Vertical;
        g->cellHeight = 100;
        g->cellWidth = 200;
        for (int i = 0; i < count; ++i) {
            UISprite* row =
                Sprite(grid, ("Row" + std::to_string(i)).c_str(), "White", 200, 100, glm::vec4(1), 0);
            row->gameObject()->AddComponent<BoxCollider>();
            // The row's collider takes the touch, so the row needs this component to hand a drag
            // on to the scroll view.
            row->gameObject()->AddComponent<UIDragScrollView>();
        }
        // Places the rows now, so callers can rely on their positions without stepping the app
        // first.
        g->Reposition();
        if (gridOut) *gridOut = grid;
        return scroll;
    }
};

TEST_F(WidgetsTest, GridLaysOutRowsAndColumns) {
    GameObject* go = GameObject::Create("Grid", root);
    auto* grid = go->AddComponent<UIGrid>();
    grid->cellWidth = 50;
    grid->cellHeight = 40;
    grid->maxPerLine = 3;
    for (int i = 0; i < 5; ++i) GameObject::Create("C" + std::to_string(i), go);
    go->GetChild(1)->SetActive(false);  // inactive children take no cell
    grid->Reposition();
    // Four active children fill lines of three: C0, C2 and C3 take x = 0, 50 and 100, and C4 wraps
    // to the next line at y = -40.
    EXPECT_EQ(go->GetChild(0)->transform().localPosition, glm::vec3(0, 0, 0));
    EXPECT_EQ(go->GetChild(2)->transform().localPosition, glm::vec3(50, 0, 0));
    EXPECT_EQ(go->GetChild(3)->transform().localPosition, glm::vec3(100, 0, 0));
    EXPECT_EQ(go->GetChild(4)->transform().localPosition, glm::vec3(0, -40, 0));
    // In this arrangement maxPerLine limits the rows of a column: C0, C2 and C3 go down to y = -80
    // and C4 starts a second column at x = 50.
    grid->arrangement = UIGrid::Arrangement::Vertical;
    grid->Reposition();
    EXPECT_EQ(go->GetChild(3)->transform().localPosition, glm::vec3(0, -80, 0));
    EXPECT_EQ(go->GetChild(4)->transform().localPosition, glm::vec3(50, 0, 0));
}

TEST_F(WidgetsTest, ScrollViewDragsGlidesAndSpringsBack) {
    UIScrollView* scroll = MakeList(10);
    app.Step();
    UIPanel* panel = scroll->panel();
    // Dragging up by 150 moves the content up; the clip offset keeps the view in place.
    Down(At(0, 0));
    // A short first move starts the drag. The view still ends at the full 150, so the distance
    // spent on recognising the drag is not lost.
    Move(At(0, 10));
    Move(At(0, 150));
    EXPECT_NEAR(scroll->transform().localPosition.y, 150, 0.01);
    EXPECT_NEAR(panel->clipOffset().y, -150, 0.01);
    Up(At(0, 150));
    // It glides on a little, then stops.
    app.RunSeconds(2.0f);
    const float rest = scroll->transform().localPosition.y;
    EXPECT_GT(rest, 150);
    // Ten rows are 1000 high and the view shows 300, so the last row meets the bottom edge at an
    // offset of 700.
    EXPECT_LT(rest, 700 + 0.5f);
    EXPECT_EQ(scroll->currentMomentum(), glm::vec3(0));

    // Pulled past the top, it springs back so the first row is at the top of the view.
    scroll->ResetPosition();
    // Taken after the reset, as the resting position the spring must return to.
    const float top = scroll->transform().localPosition.y;
    Down(At(0, 0));
    Move(At(0, -10));
    Move(At(0, -200));
    Up(At(0, -200));
    app.RunSeconds(2.0f);
    EXPECT_NEAR(scroll->transform().localPosition.y, top, 0.6);
    glm::vec2 mn, mx;
    scroll->GetBounds(mn, mx);
    // Subtracting the clip offset turns the content's top into a position relative to the
    // unscrolled view, whose upper edge is at 150.
    EXPECT_NEAR(mx.y - panel->clipOffset().y, 150, 0.6);  // content top meets view top
}

TEST_F(WidgetsTest, WheelScrollsTheViewUnderTheMouseEvenOverContentWithoutADragHandler) {
    GameObject* grid = nullptr;
    UIScrollView* scroll = MakeList(3, &grid);
    scroll->disableDragIfFits = true;
    app.Step();
    glm::vec2 mn, mx;
    scroll->GetBounds(mn, mx);  // three rows fit: nothing to scroll yet
    // Three rows of 100 match the view height of 300 exactly, which counts as fitting.
    EXPECT_FALSE(scroll->HasContentBelow());
    // The list grows after its bounds were taken; a plain button row has no drag handler.
    for (int i = 3; i < 8; ++i) {
        UISprite* row = Sprite(grid, ("Row" + std::to_string(i)).c_str(), "White", 200, 100, glm::vec4(1), 0);
        row->gameObject()->AddComponent<BoxCollider>();
        row->gameObject()->AddComponent<UIButton>();
    }
    grid->GetComponent<UIGrid>()->Reposition();
    // The test does not invalidate the bounds before turning the wheel, so scrolling has to cope
    // with the three-row bounds measured above although eight rows now exist.
    const float top = scroll->transform().localPosition.y;
    for (glm::vec2 over : {At(0, 100), At(0, -100)}) {  // over a row with, then without, a drag handler
        Queue([=](InputState& in) {
            in.MouseMove(over);
            in.MouseWheel({0, -1});
        });
        app.RunSeconds(1.0f);
    }
    EXPECT_GT(scroll->transform().localPosition.y, top + 40.0f)
        << "the wheel towards the user shows later rows";
    // Drops the measured bounds so that the two questions below are answered for the content as it
    // stands now.
    scroll->InvalidateBounds();
    EXPECT_TRUE(scroll->HasContentBelow());
    EXPECT_TRUE(scroll->HasContentAbove());
    // Away from the user it scrolls back, and stops at the first row.
    for (int i = 0; i < 6; ++i) {
        Queue([=](InputState& in) { in.MouseWheel({0, 3}); });
        app.RunSeconds(0.3f);
    }
    app.RunSeconds(1.5f);
    EXPECT_NEAR(scroll->transform().localPosition.y, top, 0.6);
    EXPECT_FALSE(scroll->HasContentAbove());
}

TEST_F(WidgetsTest, ButtonInsideAScrollViewDoesNotClickAfterADrag) {
    GameObject* grid = nullptr;
    MakeList(5, &grid);
    GameObject* row = grid->GetChild(1);  // at y = 0 relative to the view's centre
    int clicks = 0;
    row->AddComponent<UIButton>()->AddOnClick([&] { ++clicks; });
    Tap(At(0, 0));
    EXPECT_EQ(clicks, 1);
    Down(At(0, 0));
    Move(At(0, 30));
    Move(At(0, 60));
    // The finger returns to where it was pressed, so start and end coincide. The click must still
    // be withheld, because the movement on the way counts and not just the distance between the
    // two ends.
    Move(At(0, 0));
    Up(At(0, 0));
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetsTest, CenterOnChildAfterDragAndOnClick) {
    GameObject* grid = nullptr;
    UIScrollView* scroll = MakeList(6, &grid);
    auto* center = grid->AddComponent<UICenterOnChild>();
    GameObject* centered = nullptr;
    center->onCenter = [&](GameObject* g) { centered = g; };
    app.Step();
    Down(At(0, 0));
    Move(At(0, 10));
    // Here row 1 stands at 130, row 2 at 30 and row 3 at -70, so row 2 is the nearest with 30 left
    // to travel.
    Move(At(0, 130));  // row 2 (at 100 - 200 = -100) ends up closest to the centre
    Up(At(0, 130));
    app.RunSeconds(3.0f);
    ASSERT_EQ(centered, grid->GetChild(2));
    const glm::vec3 world = grid->GetChild(2)->transform().position();
    EXPECT_NEAR(world.y, 0, 1.0);

    // A click on another row centres that one.
    grid->GetChild(3)->AddComponent<UICenterOnClick>();
    // With row 2 in the middle, row 3 lies one cell lower, at y = -100.
    Tap(At(0, -100));
    app.RunSeconds(3.0f);
    EXPECT_EQ(center->centeredObject(), grid->GetChild(3));
    EXPECT_NEAR(grid->GetChild(3)->transform().position().y, 0, 1.0);
    (void)scroll;
}

TEST_F(WidgetsTest, WrapContentRecyclesItemsForEntries) {
    GameObject* view = Panel("View", 1);
    auto* panel = view->GetComponent<UIPanel>();
    panel->SetClipping(UIPanel::Clipping::SoftClip);
    panel->SetBaseClipRegion({0, 0, 200, 300});
    auto* scroll = view->AddComponent<UIScrollView>();
    scroll->movement = UIScrollView::Movement::Vertical;
    // The moves below go far past the last entry, and the view must not be pulled back to its
    // content.
    scroll->restrictWithinPanel = false;
    GameObject* list = GameObject::Create("List", view);
    auto* wrap = list->AddComponent<UIWrapContent>();
    wrap->itemSize = 100;
    // Entry indices fall as y falls: y = -100 is entry -1, and the last of the twenty is -19.
    wrap->minIndex = -19;  // 20 entries downwards
    wrap->maxIndex = 0;
    wrap->cullContent = false;
    // 99 is outside the range of entries, so a slot that was never initialised stands out.
    std::vector<int> shown(6, 99);
    // Items are named after their slot, so the name tells which element to update, while real is
    // the entry the item now shows.
    wrap->onInitializeItem = [&](GameObject* item, int, int real) { shown[std::stoi(item->name())] = real; };
    for (int i = 0; i < 6; ++i)
        GameObject::Create(std::to_string(i), list)->transform().localPosition = {0, -100.0f * i, 0};
    app.Step();
    EXPECT_EQ(shown, (std::vector<int>{0, -1, -2, -3, -4, -5}));

    // Scrolling the content up by 400 recycles the top item to the bottom.
    scroll->MoveRelative({0, 400, 0});
    app.Step();
    std::vector<int> sorted = shown;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{-6, -5, -4, -3, -2, -1}));
    // The view's centre is now at y = -400 in the list, and six items of 100 cover 300 to either
    // side. Item 0 at y = 0 is 400 away, so it moves down by the full 600 to y = -600, which is
    // entry -6. The other five stay where they are.
    EXPECT_EQ(shown[0], -6);
    EXPECT_EQ(list->GetChild(0)->transform().localPosition.y, -600);

    // Past the last entry nothing wraps any more.
    scroll->MoveRelative({0, 5000, 0});
    // Several steps give the wrapping repeated chances to go past minIndex, which it must not do.
    for (int i = 0; i < 5; ++i) app.Step();
    for (int v : shown) EXPECT_GE(v, -19);
}

TEST_F(WidgetsTest, SliderFollowsTouchAndSnapsToSteps) {
    UISprite* back = Sprite(root, "Slider", "White", 400, 40, glm::vec4(0.3f), 0);
    back->gameObject()->AddComponent<BoxCollider>();
    auto* slider = back->gameObject()->AddComponent<UISlider>();
    UISprite* fg = Sprite(back->gameObject(), "Fg", "White", 400, 40, glm::vec4(1), 1);
    // The slider shows its value through the fill amount of this sprite.
    fg->SetType(UISprite::Type::Filled);
    slider->foreground = fg->gameObject();
    int changes = 0;
    slider->onChange.push_back([&] { ++changes; });
    // The track runs from -200 to 200, so a touch at -100 gives 100 / 400 = 0.25 and one at 100
    // gives 300 / 400 = 0.75.
    Down(At(-100, 0));
    EXPECT_NEAR(slider->value(), 0.25f, 0.01);
    EXPECT_NEAR(fg->fillAmount(), 0.25f, 0.01);
    Move(At(100, 0));
    EXPECT_NEAR(slider->value(), 0.75f, 0.01);
    Up(At(100, 0));
    // One change from the press and one from the move; lifting the finger at the same place adds
    // none.
    EXPECT_EQ(changes, 2);
    // Three steps allow 0, 0.5 and 1, so 0.7 snaps to 0.5. Values above 1 are clamped.
    slider->numberOfSteps = 3;
    slider->SetValue(0.7f);
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    slider->SetValue(2.0f);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
}

TEST_F(WidgetsTest, InputTakesTypedTextWhileSelected) {
    auto font = Font::LoadFile(kFontPath);
    UISprite* field = Sprite(root, "Field", "White", 300, 50, glm::vec4(1), 0);
    field->gameObject()->AddComponent<BoxCollider>();
    UILabel* label = GameObject::Create("Label", field->gameObject())->AddComponent<UILabel>();
    label->SetFont(font);
    auto* input = field->gameObject()->AddComponent<UIInput>();
    input->defaultText = "Name";
    input->characterLimit = 5;
    int submits = 0;
    input->onSubmit.push_back([&] { ++submits; });
    app.Step();
    // The default text is shown by the label alone; value() stays empty until something is typed.
    EXPECT_EQ(label->text(), "Name");

    UIInput::ReceiveText("ignored");  // nothing selected yet
    EXPECT_EQ(input->value(), "");
    Tap(At(0, 0));
    EXPECT_TRUE(input->isSelected());
    // The two escaped bytes are one character in UTF-8, so the limit counts characters: h, the
    // accented e, and the three of [b] make five, and the rest is dropped.
    UIInput::ReceiveText("h\xC3\xA9[b]llo");  // limited to 5 characters, brackets literal
    EXPECT_EQ(input->value(), "h\xC3\xA9[b]");
    // The label adds a caret while the field is selected; it is not part of the value and
    // disappears on submit.
    EXPECT_EQ(label->text(), "h\xC3\xA9[b]|");
    Queue([](InputState& in) { in.Key(KeyCode::Backspace, true); });
    app.Step();
    // The release goes in a later frame, and the one press removes a single character, the closing
    // bracket.
    Queue([](InputState& in) { in.Key(KeyCode::Backspace, false); });
    app.Step();
    EXPECT_EQ(input->value(), "h\xC3\xA9[b");
    Queue([](InputState& in) { in.Key(KeyCode::Return, true); });
    app.Step();
    EXPECT_EQ(submits, 1);
    EXPECT_FALSE(input->isSelected());
    EXPECT_EQ(label->text(), "h\xC3\xA9[b");
}

TEST_F(WidgetsTest, TextListShowsNewestParagraphsThatFit) {
    auto font = Font::LoadFile(kFontPath);
    UILabel* label = GameObject::Create("Log", root)->AddComponent<UILabel>();
    label->SetFont(font);
    label->SetFontSize(20);
    label->SetDimensions(300, 80);
    // The height of 80 stays fixed, so the list must choose which lines to show instead of letting
    // the label grow.
    label->SetOverflowMethod(UILabel::Overflow::ClampContent);
    auto* list = label->gameObject()->AddComponent<UITextList>();
    list->paragraphHistory = 5;
    for (int i = 1; i <= 7; ++i) list->Add("line " + std::to_string(i));
    EXPECT_EQ(list->paragraphCount(), 5u);
    EXPECT_NE(label->text().find("line 7"), std::string::npos);
    EXPECT_EQ(label->text().find("line 3"), std::string::npos);
    EXPECT_LE(label->printedSize().y, 80.5f);
    list->SetScrollOffset(1);
    EXPECT_EQ(label->text().find("line 7"), std::string::npos);
    EXPECT_NE(label->text().find("line 6"), std::string::npos);
}
