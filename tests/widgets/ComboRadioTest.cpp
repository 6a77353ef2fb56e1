// The combo box and the radio group, driven through the toolkit's touches.
#include <gtest/gtest.h>

#include "tests/widgets/WidgetsFixture.h"
#include "widgets/RadioGroup.h"
#include "widgets/SimpleComboBox.h"

using namespace widgets_test;

// A combo box at the origin: its current-choice button "Current" (200 x 40)
// and an inactive row template "Row" with a 200 x 50 collider.
class ComboBoxTest : public WidgetsFixture {
  protected:
    // The row template lies beside the combo box, not inside it, and stays inactive; the component
    // reaches it through _prefabObj, which has to be set before InitComboBox builds rows from it.
    void SetUp() override {
        WidgetsFixture::SetUp();
        GameObject* panel = Panel("Panel", 1);
        GameObject* go = GameObject::Create("Combo", panel);
        Button(go, "Current", {200, 40}, "none");
        UIButton* row = Button(panel, "Row", {200, 50});
        row->gameObject()->SetActive(false);
        combo = go->AddComponent<SimpleComboBox>();
        combo->_prefabObj = Handle<GameObject>(row->gameObject());
    }
    UILabel* CurrentLabel() {
        return GameObject::FindPath("UI Root/Panel/Combo/Current/Label")->GetComponent<UILabel>();
    }
    // Looks the list up by path at each call, because InitComboBox creates it and a second build
    // replaces it. A stored pointer would go stale.
    GameObject* Rows() { return GameObject::FindPath("UI Root/Panel/Combo/ComboList"); }

    SimpleComboBox* combo = nullptr;
    std::vector<int> reports;
    SimpleComboBox::ComboBoxMessage Recorder() {
        // Reports are appended in order, so a test can check both how often the combo box calls
        // back and with which index.
        return [this](int i) { reports.push_back(i); };
    }
};

TEST_F(ComboBoxTest, BuildsRowsOneHeightApartBelowTheButtonAndReportsTheFirstChoice) {
    // The last argument is the starting index, which is chosen and reported during the build,
    // without a frame step.
    combo->InitComboBox(std::vector<int>{101, 102, 103}, Recorder(), 1);
    // The step between rows comes from the template's 50 high collider, so the rows sit at -50,
    // -100 and -150.
    EXPECT_FLOAT_EQ(combo->_height, 50.0f);
    GameObject* list = Rows();
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->activeSelf());
    ASSERT_EQ(list->childCount(), 3u);
    for (int i = 0; i < 3; ++i) {
        GameObject* row = list->GetChild(i);
        EXPECT_EQ(row->name(), std::to_string(i));
        // Relative to the combo box: -_height for the list root, then one step per row.
        EXPECT_FLOAT_EQ(row->transform().position().y, -50.0f * (i + 1));
        EXPECT_EQ(combo->GetItem(i), i);
    }
    // An index without a row gives -1.
    EXPECT_EQ(combo->GetItem(7), -1);
    EXPECT_EQ(reports, std::vector<int>{1});
    EXPECT_EQ(combo->_curIndex, 1);
    EXPECT_EQ(CurrentLabel()->text(), "");  // the text of an id: empty in this system
    combo->SetItem(1);
    EXPECT_EQ(reports, std::vector<int>{1});  // the current index reports nothing
}

TEST_F(ComboBoxTest, ChoosingByTextUsesTheFirstMatchingRowAndAnUnknownTextGivesIndexZero) {
    combo->InitComboBox(std::vector<std::string>{"English", "Korean", "Japanese", "Chinese"}, Recorder(), 2);
    EXPECT_EQ(CurrentLabel()->text(), "Japanese");
    combo->SetItem(std::string("Korean"));
    EXPECT_EQ(CurrentLabel()->text(), "Korean");
    // No row matches, so the callback gets 0, yet the label keeps "Korean". A reported 0 therefore
    // doesn't prove that the first row was chosen.
    combo->SetItem(std::string("Klingon"));
    EXPECT_EQ(CurrentLabel()->text(), "Korean");
    // 2 comes from the build, 1 from "Korean" and 0 from the unknown text.
    EXPECT_EQ(reports, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(combo->_curIndex, 2);  // the text form leaves the index alone
}

TEST_F(ComboBoxTest, TouchesOpenTheListChooseARowAndATouchElsewhereClosesIt) {
    combo->InitComboBox(std::vector<std::string>{"English", "Korean", "Japanese", "Chinese"}, Recorder(), 0);
    // Gives the closing touch something to hit that lies clear of the rows, which extend downwards
    // from the button.
    UIButton* other = Button(root, "Elsewhere", {100, 100});
    other->gameObject()->transform().localPosition = glm::vec3(0, 400, 0);
    Tap(At(0, 0));
    EXPECT_TRUE(combo->_isListShow);
    EXPECT_TRUE(Rows()->activeInHierarchy());
    // The third row is centred at -150 and reaches from -175 to -125, so this tap hits its middle
    // and reports index 2.
    Tap(At(0, -150));  // the third row, at -3 x 50 below the button
    EXPECT_FALSE(combo->_isListShow);
    EXPECT_EQ(reports, (std::vector<int>{0, 2}));
    EXPECT_EQ(CurrentLabel()->text(), "Japanese");

    Tap(At(0, 0));
    ASSERT_TRUE(combo->_isListShow);
    Tap(At(0, 400));
    EXPECT_FALSE(combo->_isListShow);
    EXPECT_FALSE(Rows()->activeSelf());
    // Closing the list by a touch elsewhere is no choice: the two reports from the build and the
    // tapped row remain the only ones.
    EXPECT_EQ(reports.size(), 2u);
}

TEST_F(ComboBoxTest, AnEmptyListBuildsNoRowsAndReportsNothing) {
    combo->InitComboBox(std::vector<std::string>{}, Recorder(), 0);
    // The list root is created even without entries; with no row at index 0, nothing is reported.
    ASSERT_TRUE(Rows());
    EXPECT_EQ(Rows()->childCount(), 0u);
    EXPECT_TRUE(reports.empty());
    // A second build replaces the list root.
    combo->InitComboBox(std::vector<std::string>{"a"}, Recorder(), 0);
    // Gives the replaced root a frame to go, so that the lookup by path finds the new one.
    app.Step();
    EXPECT_EQ(Rows()->childCount(), 1u);
}

// Options "A", "B", "C" side by side, each with "On", "Off" and a button.
class RadioGroupTest : public WidgetsFixture {
  protected:
    void SetUp() override {
        WidgetsFixture::SetUp();
        group = GameObject::Create("Group", Panel("Panel", 1));
        // The group stays inactive until its options and the component exist, so the radio group
        // wakes with all three options in place.
        group->SetActive(false);
        const char* names[] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i) {
            GameObject* option = GameObject::Create(names[i], group);
            // The options stand at x = -150, 0 and 150. Their buttons are 100 wide, so a tap on
            // one centre can't reach a neighbour.
            option->transform().localPosition = glm::vec3(-150 + 150 * i, 0, 0);
            GameObject::Create("On", option);
            GameObject::Create("Off", option);
            Button(option, "Button", {100, 100});
        }
        radio = group->AddComponent<RadioGroup>();
        group->SetActive(true);
    }
    // Sums up the group in one string: each visible option gives its name and "+" if just "On" is
    // active, "-" if just "Off" is, or "?" if both or neither are. Hidden options are left out, so
    // "A+" also says that B and C are hidden.
    std::string Shown() {
        std::string s;
        for (const char* n : {"A", "B", "C"}) {
            GameObject* o = group->Find(n);
            if (!o->activeSelf()) continue;
            const bool on = o->Find("On")->activeSelf(), off = o->Find("Off")->activeSelf();
            s += std::string(n) + (on && !off ? "+" : !on && off ? "-" : "?");
        }
        return s;
    }
    GameObject* group = nullptr;
    RadioGroup* radio = nullptr;
    std::vector<std::string> reports;
};

TEST_F(RadioGroupTest, SelectsOnTheNextFrameAndAPressMakesItsOptionTheOnlyOneOn) {
    // The index counts from zero, so 1 selects "B"; the callback receives the option's name, not
    // its number.
    radio->Init(1, [this](const std::string& n) { reports.push_back(n); });
    EXPECT_TRUE(reports.empty());  // scheduled, not yet run
    app.Step();
    EXPECT_EQ(Shown(), "A-B+C-");
    EXPECT_EQ(reports, std::vector<std::string>{"B"});
    Tap(At(150, 0));
    app.Step();
    EXPECT_EQ(Shown(), "A-B-C+");
    EXPECT_EQ(reports, (std::vector<std::string>{"B", "C"}));
}

TEST_F(RadioGroupTest, AnUnknownFirstChoiceKeepsTheCurrentOne) {
    radio->Init("B", nullptr);
    app.Step();
    // Neither index 7 nor the name "Z" exists among the three options, so both calls have to leave
    // "B" selected. A null callback is allowed.
    radio->Init(7, nullptr);
    radio->Init("Z", nullptr);
    app.Step();
    EXPECT_EQ(radio->_curSelect, "B");
    EXPECT_EQ(Shown(), "A-B+C-");
}

TEST_F(RadioGroupTest, FixMenuHidesTheOthersAndReleaseShowsThemWithoutChangingTheChoice) {
    radio->Init(2, nullptr);
    app.Step();
    // Fixing also selects: "A" replaces the third option chosen by Init.
    radio->FixMenu("A");
    app.Step();
    EXPECT_EQ(Shown(), "A+");
    radio->ReleaseFixFilter();
    app.Step();
    EXPECT_EQ(Shown(), "A+B-C-");
    // Releasing shows the hidden options again but doesn't bring back "C", the choice from before
    // the fixing.
    EXPECT_EQ(radio->_curSelect, "A");
}
