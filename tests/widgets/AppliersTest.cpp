// Appliers, text links and the render order of effects next to panels.
#include <gtest/gtest.h>

#include "engine/MeshRenderer.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/assets/Material.h"
#include "tests/widgets/WidgetsFixture.h"
#include "toolkit/UITextList.h"
#include "widgets/AtlasApply.h"
#include "widgets/ClickLabel.h"
#include "widgets/FontApply.h"
#include "widgets/LanguageApply.h"
#include "widgets/RenderQChanger.h"
#include "widgets/TargetRenderQChanger.h"
#include "widgets/TextApply.h"
#include "widgets/TextLink.h"
#include "widgets/TextList.h"
#include "widgets/TextureApply.h"
#include "widgets/ToolkitExtension.h"

using namespace widgets_test;

// Checks components that load an atlas, texture, font or text by folder and name onto a widget,
// then links inside labels, and finally render queues that follow a widget's draw call. Objects
// are built under the fixture's root, and app.Step or app.RunSeconds drives the frames in which
// loading, drawing and removal happen. Several tests write a component's settings while its parent
// is inactive, so that the settings are in place when activation wakes it. Two derived fixtures
// add a label with one link, and two overlapping panels with a still particle effect.
class AppliersTest : public WidgetsFixture {};

TEST_F(AppliersTest, AtlasApplyKeepsAnExistingAtlasAndRemovesItselfAfterATenthOfASecond) {
    UISprite* sprite = Sprite(root, "S", "White", 10, 10, glm::vec4(1));
    auto* apply = sprite->gameObject()->AddComponent<AtlasApply>();
    // The names point to a real atlas, but the sprite already has one from the fixture. The same
    // pointer must be there before and after the component's short life.
    apply->_assetBundle = "Common/";
    apply->_atlas = "Prefab_Common_UI";
    EXPECT_EQ(sprite->atlas(), atlas);
    // Three frames are shorter than the delay, so the component must still be present; the further
    // 0.12 s carries it past a tenth of a second.
    app.Step(3);
    EXPECT_TRUE(sprite->gameObject()->GetComponent<AtlasApply>());
    app.RunSeconds(0.12f);
    EXPECT_FALSE(sprite->gameObject()->GetComponent<AtlasApply>());
    EXPECT_EQ(sprite->atlas(), atlas);
}

TEST_F(AppliersTest, AppliersLoadByFolderAndNameAndLogWhatIsMissing) {
    LogCapture log;
    // A template with the appliers set before they wake, as a scene file has them.
    GameObject* holder = GameObject::Create("Holder", root);
    // Components added below an inactive object don't wake yet, so each can be created first and
    // given its folder and name afterwards.
    holder->SetActive(false);
    GameObject* s = GameObject::Create("Sprite", holder);
    s->AddComponent<UISprite>();
    auto* aa = s->AddComponent<AtlasApply>();
    aa->_assetBundle = "Common/";
    aa->_atlas = "Prefab_Common_UI";
    GameObject* t = GameObject::Create("Texture", holder);
    t->AddComponent<UITexture>();
    auto* ta = t->AddComponent<TextureApply>();
    ta->_assetBundle = "Common/";
    ta->_atlas = "NoSuchTexture";
    GameObject* l = GameObject::Create("Label", holder);
    l->AddComponent<UILabel>();
    auto* fa = l->AddComponent<FontApply>();
    fa->_folder = "Font/";
    fa->_name = "NoSuchFont";
    // Wakes all three appliers together. The checks follow without a frame step, so the loads and
    // their log lines have to be finished when this call returns.
    holder->SetActive(true);

    EXPECT_TRUE(s->GetComponent<UISprite>()->atlas());
    EXPECT_FALSE(log.Contains("AtlasApply atlas is null"));
    // A failed load leaves the texture empty and writes a log line; it doesn't stop the font
    // applier from reporting its own failure.
    EXPECT_FALSE(t->GetComponent<UITexture>()->mainTexture());
    EXPECT_TRUE(log.Contains("TextureApply texture is null"));
    EXPECT_TRUE(log.Contains("FontApply font is null"));
}

TEST_F(AppliersTest, LanguageTextsFallBackAndAreEmptyWithoutTables) {
    UILabel* label = Label(root, "L", "old");
    auto* apply = label->gameObject()->AddComponent<LanguageApply>();
    EXPECT_EQ(label->text(), "");  // neither lookup has text in this system
    // Puts a visible text back, so that the empty text checked below must have been written by
    // SetLanguage and can't be left over from the first lookup.
    label->SetText("again");
    // The call goes through the label but reaches the component already attached to it: the id is
    // stored there and the text is looked up again in the same call.
    ToolkitExtension::SetLanguage(label, 1234);
    EXPECT_EQ(apply->_languageID, 1234);
    EXPECT_EQ(label->text(), "");
}

TEST_F(AppliersTest, TextApplyLoadsTheEnglishTextOnAnEnglishSystem) {
    // The suffix decides which text is loaded. On a system with another language the search for an
    // English word below would fail for an unrelated reason, so the test stops here.
    ASSERT_STREQ(TextApply::LanguageSuffix(), "_eng");  // the test run's system language
    GameObject* holder = GameObject::Create("Holder", root);
    holder->SetActive(false);
    UILabel* label = Label(holder, "L", "");
    auto* apply = label->gameObject()->AddComponent<TextApply>();
    apply->folder = "Widgets/";
    apply->fname = "Gallery_About";
    holder->SetActive(true);
    app.Step();
    // Looks for a single word, so the rest of the text can be reworded without breaking the test.
    EXPECT_NE(label->text().find("designer"), std::string::npos) << label->text();
}

TEST_F(AppliersTest, TextListAddsTheTextInTheSystemLanguageAsOneParagraph) {
    UILabel* label = Label(root, "Log", "", 600, 300);
    auto* list = label->gameObject()->AddComponent<UITextList>();
    auto* text = label->gameObject()->AddComponent<TextList>();
    // The object is active here and the names are set after the component was added, so the text
    // can't be loaded before the frame step that follows.
    text->folder = "Widgets/";
    text->fname = "Gallery_About";
    app.Step();
    EXPECT_EQ(list->paragraphCount(), 1u);
    EXPECT_NE(label->text().find("designer"), std::string::npos) << label->text();
}

// A label with one link in the middle: "see [url=https://example.org/]here[/url] now".
class LinkTest : public WidgetsFixture {
  protected:
    // Growing freely from a left pivot at x = -200 makes the text start exactly there, which LinkX
    // and the taps at x = -190 rely on. The layout is brought up to date last, so a collider
    // fitted afterwards gets the final size.
    void SetUp() override {
        WidgetsFixture::SetUp();
        label = Label(root, "Link", "see [url=https://example.org/]here[/url] now", 400, 40);
        label->SetOverflowMethod(UILabel::Overflow::ResizeFreely);
        label->SetPivot(UIWidget::Pivot::Left);
        label->gameObject()->transform().localPosition = glm::vec3(-200, 0, 0);
        label->UpdateLayout();
    }
    // The world x of the link: between the widths of "see " and "see here".
    float LinkX() {
        // Measures plain text without the link's markup, because the markup takes no width on
        // screen. With widths of 40 and 80, for example, the result would be -200 + (40 + 80) / 2
        // = -140, the middle of "here".
        UILabel* probe = Label(root, "Probe", "see ", 400, 40);
        probe->SetOverflowMethod(UILabel::Overflow::ResizeFreely);
        const float before = probe->printedSize().x;
        probe->SetText("see here");
        const float after = probe->printedSize().x;
        // The probe lies under the same root as the label, so it is removed before touches are
        // sent.
        GameObject::Destroy(probe->gameObject());
        return -200.0f + (before + after) * 0.5f;
    }
    UILabel* label = nullptr;
};

TEST_F(LinkTest, ClickLabelOpensTheLinkUnderTheTouchAndIgnoresTextOutsideLinks) {
    std::vector<std::string> opened;
    // openUrl is shared by all ClickLabel objects, and this function refers to a local vector, so
    // it has to be cleared before the test returns.
    ClickLabel::openUrl = [&](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    auto* click = label->gameObject()->AddComponent<ClickLabel>();
    auto* box = label->gameObject()->AddComponent<BoxCollider>();
    // Touches need a collider. The test adds one for ClickLabel itself, whereas TextLink below is
    // expected to bring its own.
    box->FitTo(*label);
    const float x = LinkX();
    Tap(At(-190, 0));  // "see"
    EXPECT_TRUE(opened.empty());
    Tap(At(x, 0));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://example.org/");

    std::vector<std::string> reported;
    // Once a delegate is set it takes the address in place of openUrl: the next tap adds to
    // reported, while opened stays at one entry.
    click->SetDelegate([&](const std::string& url) { reported.push_back(url); });
    Tap(At(x, 0));
    EXPECT_EQ(reported, std::vector<std::string>{"https://example.org/"});
    EXPECT_EQ(opened.size(), 1u);
    ClickLabel::openUrl = nullptr;
}

TEST_F(LinkTest, TextLinkAddsItsColliderAndReportsEveryClickEvenOutsideLinks) {
    auto* link = label->gameObject()->AddComponent<TextLink>();
    // No frame has run since the component was added, so the collider must be created as part of
    // adding it.
    ASSERT_TRUE(label->gameObject()->GetComponent<BoxCollider>());
    std::vector<std::string> reported;
    link->_callback = [&](const std::string& url) { reported.push_back(url); };
    Tap(At(LinkX(), 0));
    Tap(At(-190, 0));
    // The second tap hits "see", which belongs to no link, and still calls back with an empty
    // string. A callback therefore has to expect an empty address.
    EXPECT_EQ(reported, (std::vector<std::string>{"https://example.org/", ""}));
}

// Two panels (queues 3001 and 3002 once drawn) and a particle effect that
// follows the lower one's widget.
class RenderOrderTest : public WidgetsFixture {
  protected:
    void SetUp() override {
        WidgetsFixture::SetUp();
        headless->drawEveryFrame = true;  // draw calls exist once a frame was drawn
        GameObject* low = Panel("Low", 1);
        GameObject* high = Panel("High", 2);
        lowWidget = Sprite(low, "Red", "White", 200, 200, glm::vec4(1, 0, 0, 1));
        Sprite(high, "Blue", "White", 100, 100, glm::vec4(0, 0, 1, 1))
            ->gameObject()
            ->transform()
            .localPosition = glm::vec3(100, 0, 0);
        fx = GameObject::Create("Fx", root);
        ps = fx->AddComponent<ParticleSystem>();
        // One particle without speed, spread or fading, living far longer than the test, gives a
        // motionless green square whose pixels can be compared exactly. Both values of each pair
        // are equal, so nothing varies between runs.
        ps->_burstCount = 1;
        ps->_startSpeed = {0, 0};
        ps->_startSize = {120, 120};
        ps->_startLifetime = {100, 100};
        ps->_startColor = glm::vec4(0, 1, 0, 1);
        ps->_fadeOut = false;
        ps->_spreadAngle = 0;
        ps->Play();
    }
    UISprite* lowWidget = nullptr;
    GameObject* fx = nullptr;
    ParticleSystem* ps = nullptr;
};

TEST_F(RenderOrderTest, AnEffectFollowsItsTargetsDrawCallOnceTheTargetIsDrawn) {
    auto* changer = fx->AddComponent<RenderQChanger>();
    changer->_mat.asset = Material::Create("Unlit/Transparent Colored");
    auto* follow = fx->AddComponent<TargetRenderQChanger>();  // mode Update
    EXPECT_FALSE(lowWidget->hasDrawCall());
    // The target has no draw call yet, so there is no queue to follow. The target and its offset
    // of 1 are kept until a frame has been drawn.
    follow->SetTarget(lowWidget, 1);
    app.Step();  // the changer's copy of _mat is made with the stored queue
    EXPECT_EQ(ps->renderer.renderQueue(), 2000);
    app.Step(2);  // drawn once: the widget has its draw call, the follower corrects the queue
    ASSERT_TRUE(lowWidget->hasDrawCall());
    // With the low panel at 3001, the offset of 1 puts the effect at 3002.
    EXPECT_EQ(ps->renderer.renderQueue(), lowWidget->drawCallRenderQueue() + 1);

    // Green over red, under blue: at x = 20 the effect covers the low panel; at x = 70 the high one covers
    // it.
    const uint32_t overLow = PixelAtWorld(20, 0), underHigh = PixelAtWorld(70, 0);
    // The shift drops the lowest byte and leaves red, green and blue: 0x00FF00FF becomes 0x00FF00.
    EXPECT_EQ(overLow >> 8, 0x00FF00u) << std::hex << overLow;
    EXPECT_EQ(underHigh >> 8, 0x0000FFu) << std::hex << underHigh;
}

TEST_F(RenderOrderTest, ChangeModeFollowsTheRenderCallbackAndChangeRenderQueueWaitsForTheCopy) {
    auto* changer = fx->AddComponent<RenderQChanger>();
    EXPECT_FALSE(changer->_changeMaterial);  // no _mat, no mesh: nothing to change yet
    // With no material to change, the number is only remembered. The copy made later from _mat has
    // to start with it.
    changer->ChangeRenderQueue(3500);
    EXPECT_EQ(changer->renderQueue(), 3500);
    EXPECT_FALSE(changer->_changeMaterial);

    changer->_mat.asset = Material::Create("Unlit/Transparent Colored");
    // _mat was filled in after the component was added, so the changer is asked to start again;
    // the copy is there after the next frame.
    changer->ReChange();
    app.Step();
    ASSERT_TRUE(changer->_changeMaterial);
    EXPECT_EQ(changer->_changeMaterial->renderQueue(), 3500);
    // The renderer must use the very copy the changer holds, otherwise later queue changes would
    // not reach the screen.
    EXPECT_EQ(ps->renderer.materialInstance, changer->_changeMaterial);

    auto* follow = fx->AddComponent<TargetRenderQChanger>();
    follow->_mode = TargetRenderQChanger::Mode::Change;
    app.Step(2);
    // In this mode the queue is applied inside the call, with no step before the check. That needs
    // a target already drawn, which the two frames above ensure. An offset of -1 places the effect
    // just below the widget.
    follow->SetTarget(lowWidget, -1);
    EXPECT_EQ(ps->renderer.renderQueue(), lowWidget->drawCallRenderQueue() - 1);
    // The target's panel moves above the other one: the render callback carries the new queue.
    UIPanel* lowPanel = lowWidget->gameObject()->parent()->GetComponent<UIPanel>();
    std::vector<int> panelQueues;
    lowPanel->onRender = [&](int q) { panelQueues.push_back(q); };
    // Depth 5 lifts the panel above the other one at depth 2, which changes the queue of its draw
    // call.
    lowPanel->SetDepth(5);
    app.Step(2);
    EXPECT_EQ(panelQueues, std::vector<int>{lowWidget->drawCallRenderQueue()});  // once, on the change
    EXPECT_EQ(ps->renderer.renderQueue(), lowWidget->drawCallRenderQueue() - 1);
    const int followed = ps->renderer.renderQueue();
    GameObject::Destroy(follow);
    // The destroyed follower gets a frame to go away before the panel moves again; the effect's
    // queue must then stay at the value noted above.
    app.Step();
    lowWidget->gameObject()->parent()->GetComponent<UIPanel>()->SetDepth(0);
    app.Step(2);
    EXPECT_EQ(ps->renderer.renderQueue(), followed);  // the callback went with the follower
}

TEST_F(RenderOrderTest, BuildTargetRenderQGivesEveryChangerUnderAnObjectTheTarget) {
    GameObject* group = GameObject::Create("Group", root);
    GameObject* a = GameObject::Create("A", group);
    GameObject* b = GameObject::Create("B", a);
    // B is inactive and two levels below the group, so the search has to cover nested and inactive
    // objects alike.
    b->SetActive(false);
    auto* mesh = a->AddComponent<MeshRenderer>();
    auto shared = Material::Create("Unlit/Transparent Colored");
    mesh->SetSharedMaterial(shared);
    a->AddComponent<RenderQChanger>();
    // B has no changer of its own, so Get has to add one for B to receive a target later.
    RenderQChanger::Get(b);
    app.Step(2);
    TargetRenderQChanger::BuildTargetRenderQ(group, lowWidget, 3);
    ASSERT_TRUE(a->GetComponent<TargetRenderQChanger>());
    ASSERT_TRUE(b->GetComponent<TargetRenderQChanger>());
    // A's changer has no _mat, so the new queue lands on the shared material itself. It is checked
    // without a step, so it must be applied during the call.
    EXPECT_EQ(shared->renderQueue(), lowWidget->drawCallRenderQueue() + 3);
}
