// The continue offer when the last play is spent: when it opens, its
// countdown to 0 and the gray-out after declining, and the grant of plays
// after a watched advertisement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/backend/headless/RecordingAudioBackend.h"
#include "game/PopupContinue.h"
#include "game/PopupResult.h"
#include "tests/game/OfferFixture.h"

namespace {

// Spends the last play and follows both ways out of the offer: a watched advertisement grants
// plays and uses up a continue, while declining starts the gray-out that leads to the result.
// Tests read the popup's labels, the counters in the game data and the gray state, and move time
// by running the app. Finish reports the advertisement's outcome by hand, so a test decides how
// long it lasts. Popups are looked up again after time has passed, since they may have closed.
class ContinueOfferTest : public OfferFixture {
  protected:
    // A settled game with a rewarded advertisement ready.
    void StartReady() {
        SetReady(kRewarded, true);
        ASSERT_TRUE(StartAndSettle());
    }
    // Tells whether the darkening object is on screen; with no such object it answers false.
    bool GrayActive() const {
        GameObject* gray = Scene()->grayObject();
        return gray && gray->activeSelf();
    }
};

TEST_F(ContinueOfferTest, LastPlayOpensTheOfferOnlyWithAnAdvertisementAndContinuesLeft) {
    struct Case {
        const char* name;
        bool rewardedReady;
        int continuesUsed;  // of 3
        bool offered;
    } cases[] = {
        {"ready, continues left", true, 0, true},
        {"ready, one continue left", true, 2, true},
        {"no advertisement ready", false, 0, false},
        {"all continues used", true, 3, false},
    };
    ASSERT_TRUE(StartAndSettle());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetReady(kRewarded, c.rewardedReady);
        Scene()->EndGray();
        Scene()->isGray = false;
        SetCounter("continuesUsed", c.continuesUsed);
        SpendLastPlay();
        EXPECT_EQ(Data()->_playCount, 0);
        EXPECT_EQ(Open<PopupContinue>() != nullptr, c.offered);
        // Without an offer the game darkens at once.
        EXPECT_EQ(Scene()->IsGrayRunning(), !c.offered);
        EXPECT_EQ(GrayActive(), !c.offered);
        if (PopupContinue* popup = Open<PopupContinue>()) {
            EXPECT_EQ(LabelText(popup, "Time"), "6");
            EXPECT_EQ(LabelText(popup, "Score"), "[I]" + std::to_string(Data()->_score) + "[-]");
            PopupManager::Find()->Close(popup->gameObject(), PopupManager::PopupAnimation::None);
        }
        app.Step(2);
    }
}

TEST_F(ContinueOfferTest, ScoreShowsThousandsSeparators) {
    StartReady();
    SetCounter("score", 1234567);
    SpendLastPlay();
    EXPECT_EQ(LabelText(Open<PopupContinue>(), "Score"), "[I]1,234,567[-]");
}

TEST_F(ContinueOfferTest, CountdownStandsStillWhileTheWindowIsAway) {
    StartReady();
    SpendLastPlay();
    ASSERT_NE(Open<PopupContinue>(), nullptr);
    app.RunSeconds(2.5f);
    const std::string shown = LabelText(Open<PopupContinue>(), "Time");
    app.engine().SetPaused(true);
    // Eight seconds are longer than the whole countdown, so a countdown that ran on while paused
    // would have closed the offer.
    app.RunSeconds(8.0f);
    app.engine().SetPaused(false);
    app.Step();
    PopupContinue* popup = Open<PopupContinue>();
    ASSERT_NE(popup, nullptr) << "away for 8 s is not a declined offer";
    EXPECT_EQ(LabelText(popup, "Time"), shown);
    EXPECT_FALSE(Scene()->IsGrayRunning());
    // The 2.5 s before the pause are already used up; the rest plus 0.2 s must therefore close it.
    app.RunSeconds(PopupContinue::kCountdownTime - 2.5f + 0.2f);
    EXPECT_EQ(Open<PopupContinue>(), nullptr) << "the rest of the countdown still runs out";
}

// The three ways to decline: the countdown running out, "Close" and the back key.
enum class Decline { Countdown, CloseButton, BackKey };

// Reuses the fixture with the way of declining as the parameter, so the checks after the switch
// hold for all three.
class ContinueDeclineTest : public ContinueOfferTest, public ::testing::WithParamInterface<Decline> {};

TEST_P(ContinueDeclineTest, ClosesTheOfferAndTheResultFollowsAtOnce) {
    StartReady();
    SpendLastPlay();
    PopupContinue* popup = Open<PopupContinue>();
    ASSERT_NE(popup, nullptr);
    switch (GetParam()) {
        case Decline::Countdown: {
            // The label counts 6 ... 0; 0 shows during the last second.
            std::vector<std::string> seen{LabelText(popup, "Time")};
            float elapsed = 0.0f;
            while (Open<PopupContinue>() && elapsed < 7.0f) {
                app.Step();
                elapsed += TestApp::kFrame;
                if (PopupContinue* p = Open<PopupContinue>(); p && LabelText(p, "Time") != seen.back())
                    seen.push_back(LabelText(p, "Time"));
            }
            EXPECT_EQ(seen, (std::vector<std::string>{"6", "5", "4", "3", "2", "1", "0"}));
            EXPECT_NEAR(elapsed, PopupContinue::kCountdownTime, 2 * TestApp::kFrame);
            RecordingAudioBackend* audio = AudioSystem::Recording();
            ASSERT_NE(audio, nullptr);
            EXPECT_EQ(audio->CountPlayed("SE_Countdown"), 6) << "one tick per number after the 6";
            break;
        }
        case Decline::CloseButton:
            app.RunSeconds(2.0f);
            EXPECT_FALSE(Scene()->IsGrayRunning());  // nothing happens while the offer waits
            Press(popup, "Close");
            break;
        case Decline::BackKey:
            ASSERT_TRUE(PopupManager::Find()->CloseTopPopup());
            break;
    }
    EXPECT_EQ(Open<PopupContinue>(), nullptr);
    EXPECT_TRUE(GrayActive()) << "the board stays dark";
    EXPECT_EQ(Data()->_accumContinueCount, 0);
    // The result follows at once: no board of 0 plays without a popup in between.
    app.Step();
    EXPECT_FALSE(Scene()->IsGrayRunning());
    PopupResult* result = Open<PopupResult>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(LabelText(result, "Score"), "[I]" + std::to_string(Data()->_score) + "[-]");
}

// A parameterised test runs only for the values listed here, so a new way to decline must be added
// to this list as well as to the switch.
INSTANTIATE_TEST_SUITE_P(Ways, ContinueDeclineTest,
                         ::testing::Values(Decline::Countdown, Decline::CloseButton, Decline::BackKey));

TEST_F(ContinueOfferTest, WatchedAdvertisementSetsThePlaysToTheContinueCount) {
    StartReady();
    // Hearts in flight or an earlier count do not matter: the count is set, not added.
    SpendLastPlay();
    PopupContinue* popup = Open<PopupContinue>();
    ASSERT_NE(popup, nullptr);
    // Lets part of the countdown pass first, so that the label can show where it stopped.
    app.RunSeconds(1.2f);
    Press(popup, "Ads");
    EXPECT_EQ(Shown(kRewarded), 1);
    EXPECT_TRUE(popup->_isAds);
    // The countdown stopped for good: a long advertisement does not end the game.
    app.RunSeconds(10.0f);
    ASSERT_EQ(Open<PopupContinue>(), popup);
    // After 1.2 s of a countdown from 6, 4.8 s are left, shown as 4; the 10 s of advertisement
    // have taken nothing off.
    EXPECT_EQ(LabelText(popup, "Time"), "4");
    EXPECT_FALSE(Scene()->IsGrayRunning());

    Finish(kRewarded, ShowResult::Finished);
    EXPECT_EQ(Open<PopupContinue>(), nullptr);
    EXPECT_EQ(Data()->_playCount, Factor()->_continuePlayCount);
    EXPECT_EQ(Data()->_accumContinueCount, 1);
    EXPECT_EQ(GameSceneProbe::Labels()["playCount"], std::to_string(Factor()->_continuePlayCount));
    EXPECT_FALSE(GrayActive());
    // Running on for 3 s shows that no leftover countdown darkens the game after the grant.
    app.RunSeconds(3.0f);
    EXPECT_FALSE(Scene()->IsGrayRunning());
}

TEST_F(ContinueOfferTest, EveryContinueCountsUntilNoneIsLeft) {
    StartReady();
    // The limit comes from the game data, so the loop uses up exactly as many continues as the
    // game allows.
    const int continues = Data()->_continueCount;
    for (int i = 0; i < continues; ++i) {
        SpendLastPlay();
        PopupContinue* popup = Open<PopupContinue>();
        ASSERT_NE(popup, nullptr) << i;
        Press(popup, "Ads");
        Finish(kRewarded, ShowResult::Finished);
        EXPECT_EQ(Data()->_accumContinueCount, i + 1);
        app.Step(30);  // the close animation
    }
    SpendLastPlay();
    EXPECT_EQ(Open<PopupContinue>(), nullptr);
    EXPECT_TRUE(Scene()->IsGrayRunning());
    // A grant with nothing left changes nothing.
    Scene()->ContinueGame();
    EXPECT_EQ(Data()->_playCount, 0);
    EXPECT_EQ(Data()->_accumContinueCount, continues);
}

// A rewarded advertisement the player skips grants nothing; the offer stays,
// its countdown stopped, and a second try that is watched still grants.
TEST_F(ContinueOfferTest, SkippedOrFailedAdvertisementGrantsNothingAndTheOfferStays) {
    StartReady();
    SpendLastPlay();
    PopupContinue* popup = Open<PopupContinue>();
    ASSERT_NE(popup, nullptr);
    for (ShowResult result : {ShowResult::Skipped, ShowResult::Failed}) {
        Press(popup, "Ads");
        Finish(kRewarded, result);
        // The popup has to be the same one each time, as it is pressed again in the next round and
        // once more after the loop.
        ASSERT_EQ(Open<PopupContinue>(), popup);
        EXPECT_EQ(Data()->_playCount, 0);
        EXPECT_EQ(Data()->_accumContinueCount, 0);
    }
    // Longer than the full countdown: if a skip or failure restarted it, the offer would be gone
    // by now.
    app.RunSeconds(8.0f);
    EXPECT_EQ(Open<PopupContinue>(), popup);
    EXPECT_FALSE(Scene()->IsGrayRunning());
    Press(popup, "Ads");
    Finish(kRewarded, ShowResult::Finished);
    EXPECT_EQ(Data()->_playCount, Factor()->_continuePlayCount);
}

TEST_F(ContinueOfferTest, AdsPressIsIgnoredWhenNoAdvertisementIsReady) {
    StartReady();
    SpendLastPlay();
    PopupContinue* popup = Open<PopupContinue>();
    ASSERT_NE(popup, nullptr);
    SetReady(kRewarded, false);
    Press(popup, "Ads");
    EXPECT_EQ(Shown(kRewarded), 0);
    EXPECT_FALSE(popup->_isAds);
    app.RunSeconds(0.5f);
    EXPECT_EQ(Data()->_playCount, 0);
    // The countdown goes on and ends the game.
    app.RunSeconds(6.0f);
    EXPECT_EQ(Open<PopupContinue>(), nullptr);
    EXPECT_NE(Open<PopupResult>(), nullptr);
}

}  // namespace
