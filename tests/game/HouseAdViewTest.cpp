// The house advertisement on screen over the real desktop networks: the
// rewarded callback hears watched (1) or skipped (0) from the player's close,
// the banner strip follows the networks, and the advertisement's look is kept
// in tests/reference/HouseAd.png (QD_UPDATE_REFERENCE=1 rewrites it).
#include <filesystem>
#include <vector>

#include "engine/Settings.h"
#include "engine/Time.h"
#include "framework/MsgBox.h"
#include "game/HouseAdView.h"
#include "platform/Platform.h"
#include "services/AdsIntegration.h"
#include "services/ServiceHooks.h"
#include "tests/game/PopupScreenFixture.h"
#include "toolkit/UIButton.h"

namespace {

// Runs the advertisement with a countdown of 3 seconds and no closing by itself, so each test
// decides when it ends. A test that needs other behaviour changes the settings before it shows
// one.
class HouseAdViewTest : public game_test::PopupScreenFixture {
  protected:
    void SetUp() override {
        Platform::UseDesktop();
        Settings::Reset();
        ServiceHooks::Reset();
        Settings::Set("ads.primary.gameId.android", "1234567");
        Settings::Set("ads.secondary.appKey", "local-key");
        Settings::Set("ads.desktop.seconds", "3");
        Settings::Set("ads.desktop.autoClose", "false");
        PopupScreenFixture::SetUp();
        HouseAdView::Install();
        ads = AdsIntegration::Instance();
        ads->Init();
    }
    void TearDown() override {
        PopupScreenFixture::TearDown();
        app.engine().Shutdown();
        Settings::Reset();
        Platform::UseDesktop();
    }
    // Keeps every call in a list, not just the last value, so a callback that fires twice or not
    // at all fails the comparison with a single-element vector.
    AdsObject::AdsMessage Recorder() {
        return [this](int isShow) { results.push_back(isShow); };
    }
    // Clears the results first, so each call starts a new recording, and steps one frame before
    // looking the view up. It uses EXPECT because ASSERT can't be used in a function that returns
    // a value; callers check for null themselves.
    HouseAdView* ShowRewarded() {
        results.clear();
        EXPECT_TRUE(ads->IsReady(AdsObject::AdsType::REWARD));
        EXPECT_TRUE(ads->Show(Recorder()));
        app.Step();
        return HouseAdView::Find();
    }
    // Taps the close button through the touch routing.
    void TapClose() { Tap(At(-300.0f, 580.0f)); }

    AdsIntegration* ads = nullptr;
    std::vector<int> results;
};

TEST_F(HouseAdViewTest, ClosingAfterTheCountdownIsWatchedAndBeforeIsSkipped) {
    // Against the countdown of 3 seconds, 3.2 is past the end and 1.0 is short of it, while 0.0
    // leaves only the frame stepped in ShowRewarded. The cases share one engine, so each has to
    // end with its view gone.
    struct Case {
        const char* name;
        float waitSeconds;
        int expected;
    } cases[] = {{"after the countdown", 3.2f, 1}, {"early", 1.0f, 0}, {"at once", 0.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HouseAdView* view = ShowRewarded();
        ASSERT_NE(view, nullptr);
        app.RunSeconds(c.waitSeconds);
        ASSERT_EQ(HouseAdView::Find(), view) << "the advertisement waits for the player";
        EXPECT_TRUE(results.empty());
        EXPECT_EQ(view->watched(), c.expected == 1);
        TapClose();
        app.Step(3);
        EXPECT_EQ(HouseAdView::Find(), nullptr);
        EXPECT_EQ(results, std::vector<int>{c.expected});
        EXPECT_FALSE(ads->_isAds);
    }
}

TEST_F(HouseAdViewTest, TapsMeantForThePauseButtonDoNotCloseIt) {
    HouseAdView* view = ShowRewarded();
    ASSERT_NE(view, nullptr);
    app.RunSeconds(3.2f);
    // One point and two others diagonally off it, at the top right; the close button is tapped at
    // the top left, x = -300.
    for (glm::vec2 pause : {glm::vec2(300, 588), glm::vec2(285, 570), glm::vec2(318, 606)}) {
        Tap(At(pause.x, pause.y));
        app.Step(2);
    }
    EXPECT_EQ(HouseAdView::Find(), view);
    EXPECT_TRUE(results.empty());
}

TEST_F(HouseAdViewTest, CountsDownInUnscaledTimeAndSwallowsTouchesBelow) {
    int below = 0;
    GameObject* under = Panel("Under", 10);
    // The target and its collider are 720 by 1280 and centred under the tap, so the tap would
    // raise the counter if the advertisement let it through.
    Sprite(under, "Target", "White", 720, 1280, {1, 1, 1, 1})
        ->gameObject()
        ->AddComponent<BoxCollider>()
        ->size = {720, 1280, 1};
    under->Find("Target")->AddComponent<UIButton>()->AddOnClick([&] { ++below; });

    // With the scale at 0 scaled time stands still, so the view can only become watched by
    // counting unscaled time.
    Time::SetTimeScale(0.0f);
    HouseAdView* view = ShowRewarded();
    ASSERT_NE(view, nullptr);
    Tap(At(0.0f, 0.0f));
    EXPECT_EQ(below, 0);
    app.RunSeconds(3.2f);
    EXPECT_TRUE(view->watched());
    Time::SetTimeScale(1.0f);
    // Pressing the button's handler works as a click does.
    for (auto& handler : view->closeButton()->onClick) handler();
    app.Step(2);
    EXPECT_EQ(results, std::vector<int>{1});
}

TEST_F(HouseAdViewTest, ClosesItselfAsTheSettingsSay) {
    struct Case {
        const char* watched;
        const char* autoClose;
        bool closesItself;
        int expected;
    } cases[] = {{"true", "true", true, 1}, {"false", "false", true, 0}, {"true", "false", false, 1}};
    // The settings change after the networks were initialised, so they must still take effect for
    // the next advertisement. Waiting 4 seconds passes the 3 second countdown: the first two cases
    // are gone by then, with the watched setting deciding between 1 and 0, and the third stays
    // until the tap and reports 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("watched ") + c.watched + ", autoClose " + c.autoClose);
        Settings::Set("ads.desktop.watched", c.watched);
        Settings::Set("ads.desktop.autoClose", c.autoClose);
        ASSERT_NE(ShowRewarded(), nullptr);
        app.RunSeconds(4.0f);
        EXPECT_EQ(HouseAdView::Find() == nullptr, c.closesItself);
        if (!c.closesItself) TapClose();
        app.Step(3);
        EXPECT_EQ(results, std::vector<int>{c.expected});
    }
}

TEST_F(HouseAdViewTest, TheBannerFollowsTheNetworks) {
    ASSERT_TRUE(ads->IsReady(AdsObject::AdsType::BANNER));
    ads->ShowBanner();
    app.Step();
    ASSERT_NE(HouseAdView::FindBanner(), nullptr);
    // Showing and hiding are each followed by one frame before the strip is looked up.
    ads->HideBanner();
    app.Step();
    EXPECT_EQ(HouseAdView::FindBanner(), nullptr);
}

TEST_F(HouseAdViewTest, TheBannerDimsUnderAModalBox) {
    ads->ShowBanner();
    app.Step();
    ASSERT_NE(HouseAdView::FindBanner(), nullptr);
    // The strip left of the banner's blocks, at the bottom of the screen.
    auto brightness = [&] {
        const uint32_t p = PixelAtWorld(-345.0f, -600.0f);
        // Adds the three upper bytes of the pixel and leaves out the lowest, so the sum runs from
        // 0 to 765.
        return int(p >> 24) + int((p >> 16) & 255) + int((p >> 8) & 255);
    };
    // Measured before the box opens, as the base for the comparison: a strip at 600 would have to
    // fall below 200.
    const int shown = brightness();
    EXPECT_GT(shown, 500) << "the yellow strip";
    ASSERT_NE(MsgBox::Instance()->Show(MsgBox::MSGBOXTYPE::MsgBox_Two, "Leave the game?"), nullptr);
    app.RunSeconds(1.0f);
    EXPECT_LT(brightness(), shown / 3) << "the box's dimming covers the banner";
}

// Destroying the object bypasses the close button, yet the caller must still get exactly one
// answer, or it would wait for a result forever.
TEST_F(HouseAdViewTest, GoingWithItsSceneCountsAsSkipped) {
    HouseAdView* view = ShowRewarded();
    ASSERT_NE(view, nullptr);
    GameObject::Destroy(view->gameObject());
    app.Step(3);
    EXPECT_EQ(results, std::vector<int>{0});
}

TEST_F(HouseAdViewTest, Screen) {
    ads->ShowBanner();
    ASSERT_NE(ShowRewarded(), nullptr);
    // At 1.2 seconds the countdown is still running, so the picture shows the advertisement before
    // it counts as watched. Another wait could change the picture and break the match with the
    // reference.
    app.RunSeconds(1.2f);
    ExpectScreen("HouseAd");
}

}  // namespace
