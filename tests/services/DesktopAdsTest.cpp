/*
 * Runs the advertisement mediation over simulated desktop networks and checks when a result is
 * reported and which one. Settings control the length, the fill and whether the viewer watched to
 * the end. Each test initialises the mediation, shows an advertisement with a recorder as callback
 * and then advances engine time.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Settings.h"
#include "platform/Platform.h"
#include "services/AdsIntegration.h"
#include "services/ServiceHooks.h"
#include "tests/support/TestApp.h"

namespace {

// The mediation over the desktop networks, which finish their advertisements
// on the engine's clock or through the house-advertisement hook.
class DesktopAdsTest : public ::testing::Test {
  protected:
    DesktopAdsTest() {
        Platform::UseDesktop();
        // The reset comes before the values below, since it would otherwise wipe them.
        Settings::Reset();
        ServiceHooks::Reset();
        Settings::Set("ads.primary.gameId.android", "1234567");
        Settings::Set("ads.secondary.appKey", "local-key");
        Settings::Set("ads.desktop.seconds", "2");
    }
    ~DesktopAdsTest() override {
        // The engine goes first, so components shut down while their settings and platform are
        // still in place.
        app.engine().Shutdown();
        Settings::Reset();
        Platform::UseDesktop();
    }
    AdsObject::AdsMessage Recorder() {
        // The recorded value is 1 for a watched advertisement and 0 for one that was not.
        return [this](int isShow) { results.push_back(isShow); };
    }

    TestApp app;
    std::vector<int> results;
};

TEST_F(DesktopAdsTest, PrimaryCompletesAfterTheSimulatedTimeAsTheSettingSays) {
    AdsIntegration* ads = AdsIntegration::Instance();
    ads->Init();
    for (const bool watched : {true, false}) {
        // The setting changes after Init and still decides the result, so it is read for each
        // advertisement.
        Settings::Set("ads.desktop.watched", watched ? "true" : "false");
        results.clear();
        ASSERT_TRUE(ads->IsReady(AdsObject::AdsType::REWARD));
        ASSERT_TRUE(ads->Show(Recorder()));
        // The length is set to 2 s: at 1.5 s nothing may be reported, and at 2.5 s the result must
        // be there.
        app.RunSeconds(1.5f);
        EXPECT_TRUE(results.empty());
        EXPECT_TRUE(ads->_isAds);
        app.RunSeconds(1.0f);
        EXPECT_EQ(results, std::vector<int>{watched ? 1 : 0});
        EXPECT_FALSE(ads->_isAds);
    }
}

TEST_F(DesktopAdsTest, TheHouseAdvertisementHookShowsItAndDecides) {
    std::vector<HouseAdRequest> requests;
    HouseAd::Done finish;
    Platform::houseAd().present = [&](const HouseAdRequest& r, HouseAd::Done done) {
        requests.push_back(r);
        finish = std::move(done);
    };
    AdsIntegration* ads = AdsIntegration::Instance();
    ads->Init();
    ASSERT_TRUE(ads->Show(Recorder()));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].network, "primary");
    EXPECT_EQ(requests[0].kind, HouseAdRequest::Kind::Rewarded);
    app.RunSeconds(10.0f);
    EXPECT_TRUE(results.empty());  // waits for the player
    finish(false);
    finish(true);  // a second answer is ignored
    // The answer is given time to reach the recorder. One entry of 0 means that the first answer
    // won.
    app.Step(2);
    EXPECT_EQ(results, std::vector<int>{0});
}

TEST_F(DesktopAdsTest, SecondaryTakesOverWithoutPrimaryFillAndReportsThroughItsNextLoad) {
    Settings::Set("ads.primary.fill", "false");
    AdsIntegration* ads = AdsIntegration::Instance();
    ads->Init();
    EXPECT_FALSE(ads->IsReady(AdsObject::AdsType::REWARD));
    app.RunSeconds(3.6f);  // loads start after 3 s and take 0.5 s
    ASSERT_TRUE(ads->IsReady(AdsObject::AdsType::REWARD));
    ASSERT_TRUE(ads->Show(Recorder()));
    app.RunSeconds(2.2f);  // shown, hidden, next load asked
    // The advertisement ends after 2 s, but its result waits for the next load of 0.5 s. It is
    // therefore missing at 2.2 s and present at 2.8 s.
    EXPECT_TRUE(results.empty());
    app.RunSeconds(0.6f);
    EXPECT_EQ(results, std::vector<int>{1});

    // The next load fails: the advertisement counts as not watched.
    results.clear();
    ASSERT_TRUE(ads->Show(Recorder()));
    // Fill is switched off only after Show, so the running advertisement is unaffected and the
    // load that follows it fails.
    Settings::Set("ads.secondary.fill", "false");
    app.RunSeconds(3.0f);
    EXPECT_EQ(results, std::vector<int>{0});
    EXPECT_FALSE(ads->IsReady(AdsObject::AdsType::REWARD));
}

}  // namespace
