/*
 * Tests how the advertising layer chooses between a primary and a secondary network, returns a
 * result to the caller and reports it to analytics. The tests set readiness on fake networks, show
 * an advertisement, then play the network's part with Finish or Emit. Results are handed over in
 * the engine's update, so app.Step has to run before they can be checked. The flag _isAds marks a
 * full-screen advertisement as being up and has to fall before the next interstitial is accepted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "services/AdsIntegration.h"
#include "services/AnalyticsIntegration.h"
#include "services/PrimaryAdsManager.h"
#include "services/SecondaryAdsManager.h"
#include "tests/services/ServiceFixture.h"

namespace {

using AdsType = AdsObject::AdsType;
using ShowResult = PrimaryAdNetwork::ShowResult;

// The settings are written in the constructor but read when Init runs. Init is left to
// StartMediation so that a test can change a setting or a fake first.
class AdsIntegrationTest : public ServiceFixture {
  protected:
    AdsIntegrationTest() {
        Settings::Set("ads.primary.gameId.android", "1234567");
        Settings::Set("ads.primary.interstitialId", "inter");
        Settings::Set("ads.primary.bannerId", "bottom");
        Settings::Set("ads.secondary.appKey", "key-1", true);
        ServiceHooks::Get().pauseSound = [this] { ++paused; };
        ServiceHooks::Get().resumeSound = [this] { ++resumed; };
        AnalyticsIntegration::Instance()->Initialize();
    }

    void StartMediation() {
        ads->Init();
        // Drops what was recorded during start-up, so later checks see just the events of the
        // advertisements shown by the test.
        fakes.engineAnalytics->Clear();
    }
    // Collects the values passed to the caller: 1 for watched or granted, 0 for not completed and
    // 2 when Init has not run.
    AdsObject::AdsMessage Recorder() {
        return [this](int isShow) { results.push_back(isShow); };
    }
    std::vector<std::string> Retention() const {
        std::vector<std::string> out;
        for (const auto& r : fakes.engineAnalytics->Find("event", "Retention"))
            out.push_back(r.params["Action"]);
        return out;
    }

    AdsIntegration* ads = AdsIntegration::Instance();
    std::vector<int> results;
    int paused = 0, resumed = 0;
};

TEST_F(AdsIntegrationTest, BeforeInitNothingIsReadyAndRewardedAnswersTwo) {
    // The primary network is made fully ready, so the refusals below can come only from the
    // missing Init.
    fakes.primaryAds->initialized = true;
    fakes.primaryAds->readyPlacements = {"rewardedVideo"};
    EXPECT_FALSE(ads->IsReady(AdsType::REWARD));
    EXPECT_FALSE(ads->Show(Recorder()));
    // The answer arrives inside Show, without an engine step, and its own value 2 separates "not
    // started" from a failed advertisement.
    EXPECT_EQ(results, std::vector<int>{2});
    ads->ShowInterstitial();
    EXPECT_TRUE(fakes.primaryAds->shown.empty());
}

TEST_F(AdsIntegrationTest, InitCreatesBothNetworksOnceInOrder) {
    ads->Init();
    // A second Init must change nothing. Otherwise the networks would be listed and started twice,
    // and a result could be handled twice.
    ads->Init();
    ASSERT_EQ(ads->_adsObjctList.size(), 2u);
    // The order of the list decides who is asked first, so the primary network has to come before
    // the secondary.
    EXPECT_EQ(ads->_adsObjctList[0].first, "PrimaryAdsManager");
    EXPECT_EQ(ads->_adsObjctList[1].first, "SecondaryAdsManager");
    for (const char* name : {"PrimaryAdsManager", "SecondaryAdsManager"}) {
        GameObject* o = GameObject::FindRoot(name);
        ASSERT_NE(o, nullptr) << name;
        // The objects must survive a scene change, since an advertisement or a load may still be
        // running at that time.
        EXPECT_TRUE(o->keepAcrossLoads());
    }
    ASSERT_EQ(fakes.primaryAds->initializeCalls.size(), 1u);
    // The second value is the test mode flag, false here because enableTestMode was not set.
    EXPECT_EQ(fakes.primaryAds->initializeCalls[0], (std::pair<std::string, bool>{"1234567", false}));
    EXPECT_FALSE(fakes.primaryAds->debugMode);
    EXPECT_EQ(fakes.primaryAds->listenerCount(), 1u);
    EXPECT_EQ(fakes.secondaryAds->initCount, 1);
    EXPECT_EQ(fakes.secondaryAds->appKey, "key-1");
    EXPECT_EQ(fakes.secondaryAds->receiverName, "SecondaryAdsManager");
    EXPECT_EQ(fakes.secondaryAds->verbose, "false");
}

TEST_F(AdsIntegrationTest, RewardedGoesToTheFirstReadyNetworkOrIsGrantedAtOnce) {
    StartMediation();
    struct Case {
        bool primaryReady, secondaryReady;
        const char* shownBy;  // "primary", "secondary" or "" (granted at once)
    } cases[] = {{true, true, "primary"}, {false, true, "secondary"}, {false, false, ""}};
    for (const Case& c : cases) {
        // The fakes add to their lists, so leftovers of the previous case would be mistaken for
        // this one's.
        fakes.primaryAds->shown.clear();
        fakes.secondaryAds->shown.clear();
        fakes.primaryAds->readyPlacements.clear();
        if (c.primaryReady) fakes.primaryAds->readyPlacements.insert("rewardedVideo");
        fakes.secondaryAds->rewardedReady = c.secondaryReady;
        results.clear();
        // Show returns true even when neither network is ready, because the reward is then granted
        // without an advertisement.
        EXPECT_TRUE(ads->Show(Recorder()));
        const std::string by = c.shownBy;
        EXPECT_EQ(fakes.primaryAds->shown,
                  by == "primary" ? std::vector<std::string>{"rewardedVideo"} : std::vector<std::string>{})
            << by;
        EXPECT_EQ(fakes.secondaryAds->shown,
                  by == "secondary" ? std::vector<std::string>{"rewarded"} : std::vector<std::string>{})
            << by;
        if (by.empty()) {
            EXPECT_EQ(results, std::vector<int>{1});  // granted without an advertisement
            // Nothing is on screen in this case. If the flag stayed set, later interstitials would
            // be refused with no event to clear it.
            EXPECT_FALSE(ads->_isAds);
        } else {
            EXPECT_TRUE(results.empty());
            EXPECT_TRUE(ads->_isAds);
        }
    }
}

TEST_F(AdsIntegrationTest, PrimaryResultsReachTheCallbackAndAnalyticsAfterTheDelay) {
    StartMediation();
    fakes.primaryAds->readyPlacements = {"rewardedVideo", "inter"};
    // A skipped rewarded video gives no reward and counts as a failure, while a skipped
    // interstitial still counts as a view. Interstitials have no callback, hence the empty lists.
    struct Case {
        bool rewarded;
        ShowResult result;
        std::vector<int> callback;
        const char* retention;
    } cases[] = {
        {true, ShowResult::Finished, {1}, "ads_view_primary"},
        {true, ShowResult::Skipped, {0}, "ads_fail_primary"},
        {true, ShowResult::Failed, {0}, "ads_fail_primary"},
        {false, ShowResult::Skipped, {}, "ads_view_primary"},
        {false, ShowResult::Failed, {}, "ads_fail_primary"},
    };
    for (const Case& c : cases) {
        results.clear();
        fakes.engineAnalytics->Clear();
        paused = resumed = 0;
        if (c.rewarded)
            ASSERT_TRUE(ads->Show(Recorder()));
        else
            ads->ShowInterstitial();
        EXPECT_TRUE(ads->_isAds);
        // One advertisement calls the pause hook twice and the resume hook once, so the two calls
        // cannot be treated as a balanced count.
        EXPECT_EQ(paused, 2);
        const char* placement = c.rewarded ? "rewardedVideo" : "inter";
        fakes.primaryAds->Finish(placement, c.result);
        EXPECT_TRUE(results.empty());  // deferred to the engine's update
        EXPECT_TRUE(ads->_isAds);
        // The update delivers the callback, sends the analytics event, clears the flag and resumes
        // the sound.
        app.Step(2);
        EXPECT_EQ(results, c.callback) << placement << " " << PrimaryAdNetwork::Name(c.result);
        EXPECT_EQ(Retention(), std::vector<std::string>{c.retention}) << placement;
        EXPECT_FALSE(ads->_isAds);
        EXPECT_EQ(resumed, 1);
    }
}

TEST_F(AdsIntegrationTest, SecondaryRewardedCountsAsWatchedOnlyWithTheNextLoad) {
    StartMediation();
    auto* secondary = ads->Network<SecondaryAdsManager>();
    ASSERT_NE(secondary, nullptr);
    // The network's next load event settles the result: a successful load counts the video as
    // watched, a failed one as not watched.
    const struct {
        const char* loadEvent;
        int callback;
        const char* retention;
    } cases[] = {{"LOADEDREWARDED", 1, "ads_view_secondary"},
                 {"LOADREWARDEDFAILED", 0, "ads_fail_secondary"}};
    for (const auto& c : cases) {
        results.clear();
        fakes.engineAnalytics->Clear();
        fakes.secondaryAds->rewardedReady = true;
        ASSERT_TRUE(ads->Show(Recorder()));
        EXPECT_TRUE(ads->_isAds);
        const int loadsBefore = fakes.secondaryAds->loadRewardedCount;
        fakes.secondaryAds->Emit("SHOWNREWARDED");
        fakes.secondaryAds->Emit("HIDDENREWARDED");
        // Closing the video asks for the next one. The event that answers this request is the one
        // the result waits for.
        EXPECT_EQ(fakes.secondaryAds->loadRewardedCount, loadsBefore + 1);  // asks for the next one
        app.Step(3);
        // Shown and hidden events alone settle nothing, even after several frames.
        EXPECT_TRUE(results.empty());
        // The event name has text in front of it, so it must be recognised inside a longer message
        // and not by equality.
        fakes.secondaryAds->Emit(std::string("prefix:") + c.loadEvent);
        // The flag falls inside the event itself, while the callback waits for the next update. In
        // this gap the screen is free but the caller has no answer yet.
        EXPECT_FALSE(ads->_isAds);
        app.Step(2);
        EXPECT_EQ(results, std::vector<int>{c.callback}) << c.loadEvent;
        EXPECT_EQ(Retention(), std::vector<std::string>{c.retention});
    }
    // A load result with nothing on screen reports nothing.
    results.clear();
    fakes.secondaryAds->Emit("LOADEDREWARDED");
    app.Step(2);
    EXPECT_TRUE(results.empty());
}

TEST_F(AdsIntegrationTest, SecondaryStartsLoadingThreeSecondsAfterItStarts) {
    StartMediation();
    // 2.9 seconds stay below the three-second delay, and the further 0.2 bring the total to 3.1,
    // just past it.
    app.RunSeconds(2.9f);
    EXPECT_EQ(fakes.secondaryAds->loadRewardedCount, 0);
    EXPECT_EQ(fakes.secondaryAds->preloadInterstitialCount, 0);
    app.RunSeconds(0.2f);
    EXPECT_EQ(fakes.secondaryAds->loadRewardedCount, 1);
    EXPECT_EQ(fakes.secondaryAds->preloadInterstitialCount, 1);
    // Asking while nothing is loaded requests a load.
    EXPECT_FALSE(ads->IsReady(AdsType::INTERSTIRIAL));
    // The question itself has a side effect: it raises the count from 1 to 2, so callers should
    // not treat IsReady as a pure query.
    EXPECT_EQ(fakes.secondaryAds->preloadInterstitialCount, 2);
}

TEST_F(AdsIntegrationTest, SecondaryWithoutAKeyNeverStarts) {
    // Has to come before StartMediation, because Init reads the key.
    Settings::Set("ads.secondary.appKey", "");
    StartMediation();
    EXPECT_EQ(fakes.secondaryAds->initCount, 0);
    // The fake claims to be ready, so the refusals below come from the manager, which was not
    // started.
    fakes.secondaryAds->rewardedReady = true;
    auto* secondary = ads->Network<SecondaryAdsManager>();
    EXPECT_FALSE(secondary->IsReady(AdsType::REWARD));
    EXPECT_EQ(secondary->Show(AdsType::REWARD, Recorder()), 0);
    // Runs past the three-second delay to show that no delayed load was scheduled either.
    app.RunSeconds(3.5f);
    EXPECT_EQ(fakes.secondaryAds->loadRewardedCount, 0);
}

TEST_F(AdsIntegrationTest, PrimaryRetriesItsStartOnEveryQuestionAndLogsShowRefusals) {
    fakes.primaryAds->initializeSucceeds = false;
    StartMediation();
    auto* primary = ads->Network<PrimaryAdsManager>();
    // One attempt comes from Init. The two questions below add one each, which gives three.
    EXPECT_EQ(fakes.primaryAds->initializeCalls.size(), 1u);
    EXPECT_FALSE(primary->IsReady(AdsType::REWARD));
    EXPECT_FALSE(primary->IsReady(AdsType::BANNER));
    EXPECT_EQ(fakes.primaryAds->initializeCalls.size(), 3u);
    // The listener must not be added again with the repeated attempts, or one result would be
    // delivered several times.
    EXPECT_EQ(fakes.primaryAds->listenerCount(), 1u);  // registered once
    // A single refused Show logs both "fail 1" and "fail 2", so the numbers mark places within one
    // call and not separate calls.
    EXPECT_EQ(primary->Show(AdsType::REWARD, Recorder()), 0);
    EXPECT_TRUE(log.Contains("PrimaryAdsManager Show fail 1"));
    EXPECT_TRUE(log.Contains("PrimaryAdsManager Show fail 2"));
    fakes.primaryAds->initializeSucceeds = true;
    EXPECT_EQ(primary->Show(AdsType::REWARD, Recorder()), 0);  // starts now, but nothing is ready
    EXPECT_TRUE(log.Contains("PrimaryAdsManager Show fail 3"));
    fakes.primaryAds->readyPlacements = {"rewardedVideo"};
    // Show returns 1 when the advertisement was started and 0 when it was refused.
    EXPECT_EQ(primary->Show(AdsType::REWARD, Recorder()), 1);
    EXPECT_TRUE(log.Contains("PrimaryAdsManager Show success"));

    // Back to "not started", which would normally cause another attempt, so an unchanged count is
    // due to the missing support.
    fakes.primaryAds->initialized = false;
    fakes.primaryAds->supported = false;
    const size_t calls = fakes.primaryAds->initializeCalls.size();
    primary->IsReady(AdsType::REWARD);
    EXPECT_EQ(fakes.primaryAds->initializeCalls.size(), calls);  // unsupported device: no attempt
}

TEST_F(AdsIntegrationTest, InterstitialsAreRefusedWhileAFullScreenAdvertisementIsUp) {
    StartMediation();
    fakes.primaryAds->readyPlacements = {"rewardedVideo", "inter"};
    ASSERT_TRUE(ads->Show(Recorder()));
    ads->ShowInterstitial();
    // The refused interstitial must not reach the network, even though its placement is ready.
    EXPECT_EQ(fakes.primaryAds->shown, std::vector<std::string>{"rewardedVideo"});
    fakes.primaryAds->Finish("rewardedVideo", ShowResult::Finished);
    // Finish alone leaves the flag set. Without this step the second interstitial would be refused
    // as well.
    app.Step(2);
    ads->ShowInterstitial();
    EXPECT_EQ(fakes.primaryAds->shown, (std::vector<std::string>{"rewardedVideo", "inter"}));
    // One value from the rewarded video; the interstitial adds none.
    EXPECT_EQ(results, std::vector<int>{1});
}

TEST_F(AdsIntegrationTest, BannerShowsAtTheBottomAndHideNeedsAShowFirst) {
    StartMediation();
    fakes.primaryAds->readyPlacements = {"bottom"};
    // No banner has been shown yet, so the call must not be passed on to either network.
    ads->HideBanner();
    EXPECT_TRUE(fakes.primaryAds->shown.empty());
    EXPECT_TRUE(fakes.secondaryAds->shown.empty());
    ads->ShowBanner();
    // The first flag keeps what the game asked for, the second whether a banner is really up. They
    // differ when nothing is ready.
    EXPECT_TRUE(ads->isShowBanner);
    EXPECT_TRUE(ads->_isBanner);
    EXPECT_EQ(fakes.primaryAds->bannerPosition, PrimaryAdNetwork::BannerPosition::BottomCenter);
    EXPECT_EQ(fakes.primaryAds->shown, std::vector<std::string>{"banner:bottom"});
    ads->HideBanner();
    EXPECT_FALSE(ads->_isBanner);
    EXPECT_EQ(fakes.primaryAds->shown.back(), "hideBanner");
    // The secondary network's banner was never shown, so it is not hidden.
    EXPECT_TRUE(fakes.secondaryAds->shown.empty());

    // Nothing ready: no banner, but the request is remembered.
    ads->isShowBanner = false;
    fakes.primaryAds->readyPlacements.clear();
    fakes.primaryAds->shown.clear();
    ads->ShowBanner();
    EXPECT_TRUE(ads->isShowBanner);
    EXPECT_TRUE(fakes.primaryAds->shown.empty());
}

TEST_F(AdsIntegrationTest, TestModeLogsTheStartUpTime) {
    fakes.primaryAds->initializeSucceeds = false;
    // A manager on its own object, outside the mediation, allows test mode to be switched on
    // before Initialize reads it.
    GameObject* o = GameObject::Create("Probe");
    auto* primary = o->AddComponent<PrimaryAdsManager>();
    primary->enableTestMode = true;
    primary->Initialize();
    // The start has not succeeded yet, so the message must wait however long the network takes.
    app.RunSeconds(0.5f);
    EXPECT_FALSE(log.Contains("PrimaryAdsManager started in"));
    fakes.primaryAds->initialized = true;
    app.RunSeconds(0.2f);
    // At most 0.7 seconds have passed, so the logged time begins with "0.".
    EXPECT_TRUE(log.Contains("PrimaryAdsManager started in 0."));
    // The flag set on the component must reach the network as the second argument of its start
    // call.
    EXPECT_TRUE(fakes.primaryAds->initializeCalls[0].second);
}

}  // namespace

namespace {

TEST_F(AdsIntegrationTest, ASecondaryLoadDoesNotEndThePrimaryAdvertisement) {
    StartMediation();
    fakes.primaryAds->readyPlacements = {"rewardedVideo"};
    ASSERT_TRUE(ads->Show(Recorder()));
    // This event settles a secondary advertisement that is up. Here the primary one is, so it must
    // be ignored, or the player would get the reward before the video ends.
    fakes.secondaryAds->Emit("LOADEDREWARDED");
    app.Step(2);
    EXPECT_TRUE(ads->_isAds);
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(Retention().empty());
    fakes.primaryAds->Finish("rewardedVideo", ShowResult::Finished);
    app.Step(2);
    // A single value shows that the early event did not use up the callback or add a second
    // answer.
    EXPECT_EQ(results, std::vector<int>{1});
    EXPECT_EQ(Retention(), std::vector<std::string>{"ads_view_primary"});
}

TEST_F(AdsIntegrationTest, ASecondaryInterstitialEndsWithTheNextLoadEventWithoutCallback) {
    StartMediation();
    // The primary network has no placement ready, so the choice falls through to the secondary.
    fakes.secondaryAds->interstitialPreloaded = true;
    ads->ShowInterstitial();
    EXPECT_EQ(fakes.secondaryAds->shown, std::vector<std::string>{"interstitial"});
    EXPECT_TRUE(ads->_isAds);
    const int preloads = fakes.secondaryAds->preloadInterstitialCount;
    fakes.secondaryAds->Emit("HIDDENINTER");
    EXPECT_EQ(fakes.secondaryAds->preloadInterstitialCount, preloads + 1);
    // The event belongs to a rewarded video, yet it also ends the interstitial, because the kind
    // of load is not compared with what was on screen.
    fakes.secondaryAds->Emit("LOADEDREWARDED");
    app.Step(2);
    EXPECT_FALSE(ads->_isAds);
    // ShowInterstitial takes no callback, so ending the advertisement leaves the results empty.
    EXPECT_TRUE(results.empty());
}

}  // namespace
