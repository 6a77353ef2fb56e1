// Key framework screens drawn headless and compared with reference images:
// a popup over a scene with its dark, blurred background, a two-button
// message box, an instant message and the loading screen.
// QD_UPDATE_REFERENCE=1 rewrites the references.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>

#include "engine/backend/headless/HeadlessApp.h"
#include "framework/InstanceMsg.h"
#include "framework/Loading.h"
#include "framework/MsgBox.h"
#include "framework/PopupManager.h"
#include "framework/PopupQuit.h"
#include "framework/base/Option.h"
#include "tests/framework/FrameworkFixture.h"
#include "tests/support/ReferenceImage.h"
#include "toolkit/UIRoot.h"
#include "toolkit/UIToolkit.h"

namespace {

// Adds a drawn scene and a headless renderer to the framework fixture. Each test puts up one piece
// of interface, steps until its animation has come to a known point, then lets Check draw and
// compare the picture.
class FrameworkScreenshotTest : public FrameworkTest {
  protected:
    void SetUp() override {
        // Must come first: it builds the services and sets the clock that the scene below and the
        // popups rely on.
        FrameworkTest::SetUp();
        // A scene with something behind the popups: the game background and a few widgets.
        app.engine().scenes().Register("Shot", [] {
            GameObject* uiRoot = GameObject::Create("UI Root");
            uiRoot->AddComponent<UIRoot>();
            GameObject* root = GameObject::Create("Root", uiRoot);
            root->AddComponent<UIPanel>();
            GameObject* back = GameObject::Create("Background", root);
            auto* tex = back->AddComponent<UITexture>();
            tex->SetMainTexture(AssetCast<Texture>(ResManager::GetTexture2D("InGame/", "Game_Background")));
            tex->SetDimensions(720, 1280);
            GameObject* title = GameObject::Create("Title", root);
            title->transform().localPosition = glm::vec3(0, 420, 0);
            auto* logo = title->AddComponent<UITexture>();
            logo->SetMainTexture(AssetCast<Texture>(ResManager::GetTexture2D("Common/", "Title_Logo")));
            logo->SetDimensions(680, 280);
            // The logo overlaps the background, so it gets a depth of its own to be drawn in
            // front.
            logo->SetDepth(1);
            GameObject::Create("Scene")->AddComponent<TestScene>();
        });
        Open("Shot");
    }

    // Draws one more frame, so the picture shows the latest state, then saves and compares it. If
    // saving fails the function returns at once, so an old file from an earlier run is not
    // compared.
    void Check(const std::string& name) {
        headless.StepFrames(1);
        const std::string out = ScreenshotPath(name);
        ASSERT_TRUE(headless.SaveScreenshot(out));
        ExpectMatchesReference(out, name, 2.0);
    }

    // Declared before headless, which keeps its address. Both use the base fixture's app, which is
    // constructed before them and destroyed after them.
    UIToolkit toolkit{app.engine()};
    HeadlessApp headless{app.engine(), &toolkit};
};

TEST_F(FrameworkScreenshotTest, QuitPopupOverTheSceneWithBlurredBackground) {
    // Class 3 is needed for the blurred background; class 2 has no blur layer. It is set before
    // the popup is shown, as the popup's background depends on it.
    SetMemoryClass(3);
    PopupManager::Instance()->Show<PopupQuit>(PopupManager::PopupAnimation::Open, true);
    headless.StepFrames(40);  // past the open clip
    Check("FrameworkPopupQuit");
}

TEST_F(FrameworkScreenshotTest, TwoButtonMessageBox) {
    MsgBox::Instance()->Show(MsgBox::MSGBOXTYPE::MsgBox_Two,
                             std::string("The connection was lost.\nTry again?"));
    // The same 40 frames as for the quit popup, so the box is drawn at rest and not partway
    // through opening.
    headless.StepFrames(40);
    Check("FrameworkMsgBoxTwo");
}

TEST_F(FrameworkScreenshotTest, InstantMessagesAtTopAndBottom) {
    // Both messages are added before any frame is stepped, so a single picture covers both
    // positions.
    InstanceMsg::Instance()->AddMsg(std::string("Settings saved"), InstanceMsg::Position::Top, 5.0f);
    InstanceMsg::Instance()->AddMsg(std::string("No network connection"), InstanceMsg::Position::Bottom,
                                    5.0f);
    headless.StepFrames(40);
    Check("FrameworkInstanceMsg");
}

TEST_F(FrameworkScreenshotTest, LoadingScreen) {
    // Stored before StartLoading, so the loading screen has a fixed picture to compare with the
    // reference.
    Option::SetOption(Option::OptionType::Boys, 1);  // picture l-01
    Loading* loading = Loading::Instance();
    loading->StartLoading();
    // A fixed tip replaces whatever the screen began with, so the text is the same in each run.
    loading->ChangeTip("Four blocks of one colour in a square make a big block.");
    headless.StepFrames(60);  // the bar grows to half
    Check("FrameworkLoading");
}

}  // namespace
