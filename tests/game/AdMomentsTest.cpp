// When the game shows advertisements by itself: the banner 5 s after the
// board starts, the interstitial on counted resumes (5th, 7th, ... with the
// scene's tuning values) and after games (5th, 7th, ...), and how skipped
// advertisements count: a skipped interstitial as viewed, a skipped
// rewarded one as not watched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/PopupContinue.h"
#include "game/PopupPause.h"
#include "game/PopupResult.h"
#include "tests/game/OfferFixture.h"

namespace {

// Runs the game scene step by step against fake advertisement services and checks at which moments
// an advertisement is shown. The tests make an advertisement ready or not, bring the scene up,
// cause the moment (time passing, a pause and return, a game ending) and compare the number shown
// before and after. The resume and game counters are reached through PopupPause rather than the
// scene, so a test moves them by the difference to the value it wants.
class AdMomentsTest : public OfferFixture {
  protected:
    // Returns as soon as the board manager exists, without waiting for the board to settle, so
    // that the banner delay can be timed from there.
    void StartBoard() {
        LoadGame();
        ASSERT_TRUE(app.StepUntil([this] { return Scene() && Scene()->boardManager(); }, 240));
    }
    // A step is run in each state so that the game sees both the pause and the return.
    void Resume() {
        app.engine().SetPaused(true);
        app.Step();
        app.engine().SetPaused(false);
        app.Step();
    }
    // Gives the actions in the order they were recorded. Clear the recorder just before the result
    // under test, or earlier events are in the list too.
    std::vector<std::string> Retention() const {
        std::vector<std::string> out;
        for (const auto& r : fakes->engineAnalytics->Find("event", "Retention"))
            out.push_back(r.params["Action"]);
        return out;
    }
};

TEST_F(AdMomentsTest, BannerFiveSecondsAfterTheBoardStartsWhenAdsAreOnAndOneIsReady) {
    struct Case {
        const char* name;
        bool adsOn, bannerReady, shown;
    } cases[] = {
        {"ads on, banner ready", true, true, true},
        {"ads switched off by the purchase", false, true, false},
        {"no banner ready", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PopupPause::SetMenuOn(PopupPause::eMenu::ad, c.adsOn);
        SetReady(kBanner, c.bannerReady);
        // The list grows over the cases; without this the banner of the first case would be
        // counted in the others.
        fakes->primaryAds->shown.clear();
        StartBoard();
        // Looks 0.2 s before the delay ends and again 0.2 s after it: at 4.8 s and 5.2 s for a
        // delay of 5 s.
        app.RunSeconds(GameScene::kBannerDelay - 0.2f);
        EXPECT_EQ(Shown(std::string("banner:") + kBanner), 0);
        app.RunSeconds(0.4f);
        EXPECT_EQ(Shown(std::string("banner:") + kBanner), c.shown ? 1 : 0);
    }
}

TEST_F(AdMomentsTest, ResumeInterstitialAtTheFifthSeventhAndNinthCountedResume) {
    SetReady(kInterstitial, true);
    ASSERT_TRUE(StartAndSettle());
    std::vector<int> shownAt;
    for (int resume = 1; resume <= 10; ++resume) {
        const int before = Shown(kInterstitial);
        Resume();
        EXPECT_EQ(PopupPause::ResumeCount(), resume);
        // At resume 5 the count stays 5 through the extra return below, so the next round makes it
        // 6 and the loop number and the counter stay equal.
        if (Shown(kInterstitial) > before) {
            shownAt.push_back(resume);
            // Back from the advertisement: that resume is not counted.
            Resume();
            EXPECT_EQ(PopupPause::ResumeCount(), resume);
            Finish(kInterstitial, ShowResult::Finished);
        }
    }
    EXPECT_EQ(shownAt, (std::vector<int>{5, 7, 9}));
}

TEST_F(AdMomentsTest, DueResumeInterstitialIsSkippedWithoutAdsNotReadyOrDuringAPurchase) {
    enum class Block { AdsOff, NotReady, PurchaseLoading };
    for (Block block : {Block::AdsOff, Block::NotReady, Block::PurchaseLoading}) {
        SCOPED_TRACE(static_cast<int>(block));
        PopupPause::SetMenuOn(PopupPause::eMenu::ad, block != Block::AdsOff);
        SetReady(kInterstitial, block != Block::NotReady);
        ASSERT_TRUE(StartAndSettle());
        // Adds a difference: 4 from a count of 0, or -1 from a count of 5, so the next counted
        // resume is the fifth in each case.
        PopupPause::AddResumeCount(4 - PopupPause::ResumeCount());
        if (block == Block::PurchaseLoading) Global::ShowLoading(true);
        Resume();
        EXPECT_EQ(PopupPause::ResumeCount(), 5);  // counted all the same
        EXPECT_EQ(Shown(kInterstitial), 0);
        if (block == Block::PurchaseLoading) Global::ShowLoading(false);
        app.Step(30);
    }
}

// LoadGame alone does not wait for the board manager as StartBoard does.
TEST_F(AdMomentsTest, ResumesBeforeTheBoardStartsAreNotCounted) {
    LoadGame();
    Resume();
    EXPECT_EQ(PopupPause::ResumeCount(), 0);
}

TEST_F(AdMomentsTest, InterstitialAfterTheFifthSeventhAndNinthGame) {
    SetReady(kInterstitial, true);
    ASSERT_TRUE(StartAndSettle());
    std::vector<int> shownAfter;
    for (int game = 1; game <= 10; ++game) {
        // Sets the counter to this round's number without playing the games.
        PopupPause::AddGameCount(game - PopupPause::GameCount());
        const int before = Shown(kInterstitial);
        // The result opens only after the darkening, so the wait is a little longer than the gray
        // time.
        Scene()->SetGray();
        app.RunSeconds(GameScene::kGrayTime + 0.2f);
        PopupResult* result = Open<PopupResult>();
        ASSERT_NE(result, nullptr) << game;
        if (Shown(kInterstitial) > before) {
            shownAfter.push_back(game);
            Finish(kInterstitial, ShowResult::Finished);
        }
        PopupManager::Find()->Close(result->gameObject(), PopupManager::PopupAnimation::None);
        app.Step();
    }
    EXPECT_EQ(shownAfter, (std::vector<int>{5, 7, 9}));
}

// A skipped interstitial counts as viewed and calls nothing back; a skipped
// rewarded advertisement counts as not watched and grants no continue.
TEST_F(AdMomentsTest, SkippedInterstitialCountsAsViewedSkippedRewardedGrantsNothing) {
    SetReady(kInterstitial, true);
    SetReady(kRewarded, true);
    ASSERT_TRUE(StartAndSettle());
    PopupPause::AddResumeCount(4 - PopupPause::ResumeCount());
    // Kept to show that a skipped interstitial leaves the plays alone.
    const int plays = Data()->_playCount;
    Resume();
    ASSERT_EQ(Shown(kInterstitial), 1);
    fakes->engineAnalytics->Clear();
    Finish(kInterstitial, ShowResult::Skipped);
    EXPECT_EQ(Retention(), std::vector<std::string>{"ads_view_primary"});
    EXPECT_EQ(Data()->_playCount, plays);
    EXPECT_FALSE(AdsIntegration::Instance()->_isAds);

    SpendLastPlay();
    PopupContinue* popup = Open<PopupContinue>();
    ASSERT_NE(popup, nullptr);
    Press(popup, "Ads");
    fakes->engineAnalytics->Clear();
    Finish(kRewarded, ShowResult::Skipped);
    EXPECT_EQ(Retention(), std::vector<std::string>{"ads_fail_primary"});
    // The same popup is still open, so the offer was not closed by the skip.
    EXPECT_EQ(Open<PopupContinue>(), popup);
    EXPECT_EQ(Data()->_playCount, 0);
    EXPECT_EQ(Data()->_accumContinueCount, 0);
}

}  // namespace
