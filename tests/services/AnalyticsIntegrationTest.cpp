/*
 * Drives the analytics facade, its engine and social receivers, the app platform start-up and the
 * analytics agent against fakes that record what reaches them. A test makes calls, then compares
 * the recorded kinds, names and parameters with what each receiver should have made of them. The
 * fakes can hold back an SDK's answer until the test gives it, and delays pass when the test runs
 * the app, so the states in between can be checked too. Records pile up until cleared, so tests
 * clear them before counting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Services.h"
#include "services/AnalyticsAgentIntegration.h"
#include "services/AnalyticsIntegration.h"
#include "services/AppPlatformManager.h"
#include "services/EngineAnalyticsIntegration.h"
#include "services/SocialManager.h"
#include "tests/services/ServiceFixture.h"

namespace {

// Getting the facade does not initialise it: each test decides when receivers are added, which
// lets the same calls be checked before and after Initialize.
class AnalyticsIntegrationTest : public ServiceFixture {
  protected:
    AnalyticsIntegration* analytics = AnalyticsIntegration::Instance();

    // Makes the social receiver initialised through the fake SDK.
    SocialManager* StartSocial() {
        // Set before Init so that no CompleteInit call is needed afterwards. The manager can still
        // take some game time to finish, so the caller runs the app before relying on it.
        fakes.social->initAtOnce = true;
        SocialManager* social = SocialManager::Instance();
        social->Init();
        return social;
    }

    // Every call of the facade once, in table order.
    void CallEverything() {
        // The order matters, because EngineReceiverMapsEachCall compares records by index. Of
        // these 17 calls 11 leave an engine record; the user level, the friend count, the three
        // timings and LogEvent leave none.
        analytics->StopSession();
        analytics->LogUserId("user-7");
        analytics->LogUserLevel(3);
        analytics->LogUserFriendCount(4);
        analytics->LogGender(1);
        analytics->LogBirthYear(1990);
        analytics->LogScreen("Title");
        analytics->LogTransaction("noads", 1.99, AnalyticsIntegration::eCurrency::USD, "rcpt", "sig", "tx");
        // The quantity 1 << 40 is 1099511627776, beyond 32 bits, so a value narrowed to int
        // anywhere on the way would show in the record.
        analytics->LogItem("Refresh", "sku1", "item", 2.5, int64_t{1} << 40,
                           AnalyticsIntegration::eCurrency::KRW, "sig2");
        analytics->LogFirstTimeExperience("Tutorial_Basic");
        analytics->LogRetention("ads_view_primary");
        analytics->LogRetention("ads_fail_secondary", "label");
        analytics->LogCustomCohort(12, "filter");
        // The three calls take two, three and four arguments, and the first test looks for the
        // traces LogTiming 1, 2 and 3.
        analytics->LogTiming("Drop Big", 0);
        analytics->LogTiming("SceneLoading", 3500, "Game");
        analytics->LogTiming("SceneDuration", 4000, "Game", "x");
        analytics->LogEvent("c", "a", "l", 1);
    }
};

TEST_F(AnalyticsIntegrationTest, BeforeInitializeEveryCallTracesAndNothingIsForwarded) {
    StartSocial();
    // Half a second lets the social start-up finish, so the missing social events below come from
    // the facade not being initialised and not from an SDK that is still down.
    app.RunSeconds(0.5f);
    fakes.social->Clear();
    CallEverything();
    EXPECT_TRUE(fakes.engineAnalytics->records().empty());
    EXPECT_TRUE(fakes.social->Find("appEvent").empty());
    EXPECT_TRUE(fakes.social->Find("purchase").empty());
    for (const char* line :
         {"Analytics - StopSession", "Analytics - LogUserId", "Analytics - LogUserLevel",
          "Analytics - LogUserFriendCount", "Analytics - LogGender", "Analytics - LogBirthYear",
          "Analytics - LogScreen - Title", "Analytics - LogTransaction", "Analytics - LogItem",
          "Analytics - LogFirstTimeExperience", "Analytics - LogRetention", "Analytics - LogCustomCohort",
          "Analytics - LogTiming 1", "Analytics - LogTiming 2", "Analytics - LogTiming 3",
          "Analytics - LogEvent"})
        EXPECT_TRUE(log.Contains(line)) << line;
}

TEST_F(AnalyticsIntegrationTest, InitializeOnceAddsOneReceiverAndStartsTheSession) {
    analytics->Initialize();
    analytics->Initialize();
    std::vector<EngineAnalyticsIntegration*> receivers;
    analytics->gameObject()->GetComponents(receivers);
    EXPECT_EQ(receivers.size(), 1u);
    EXPECT_TRUE(analytics->initialize);
    int sessions = 0;
    // Each comparison adds 0 or 1, so the sum counts the lines that are exactly this text. A
    // second Initialize that opened another session would make it 2.
    for (const auto& line : log.lines) sessions += line.text == "Analytics - StartSession";
    EXPECT_EQ(sessions, 1);
    // Not a mobile device: the social SDK is not started by the facade.
    EXPECT_EQ(fakes.social->initCount, 0);
    EXPECT_FALSE(SocialManager::Instance()->IsInit());
    EXPECT_TRUE(analytics->gameObject()->keepAcrossLoads());
    EXPECT_EQ(analytics->gameObject()->name(), "AnalyticsIntegration");
}

TEST_F(AnalyticsIntegrationTest, ScreensLoadingIsNeverForwardedGameGivesOneSceneChange) {
    analytics->Initialize();
    analytics->LogScreen("Loading");
    // The trace shows that the call arrived, so the empty records mean the Loading screen was held
    // back on purpose.
    EXPECT_TRUE(log.Contains("Analytics - LogScreen - Loading"));
    EXPECT_TRUE(fakes.engineAnalytics->records().empty());
    analytics->LogScreen("Game");
    const auto events = fakes.engineAnalytics->Find("event");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "sceneChange");
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(events[0].params, (nlohmann::json{{"sceneName", "Game"}}));
}

TEST_F(AnalyticsIntegrationTest, EngineReceiverMapsEachCall) {
    analytics->Initialize();
    CallEverything();
    const auto& r = fakes.engineAnalytics->records();
    struct Expected {
        const char* kind;
        const char* name;
        nlohmann::json params;
    };
    // Calls that carry a single user property put it in the name and leave the parameters an empty
    // object, which does not compare equal to a null json value. Numbers arrive there as text, so
    // the birth year 1990 is "1990".
    const std::vector<Expected> expected = {
        {"event", "stopSession", {{"stopSession", ""}}},
        {"userId", "user-7", nlohmann::json::object()},
        {"gender", "1", nlohmann::json::object()},
        {"birthYear", "1990", nlohmann::json::object()},
        {"event", "sceneChange", {{"sceneName", "Title"}}},
        {"transaction",
         "noads",
         {{"price", 1.99}, {"currency", "USD"}, {"receipt", "rcpt"}, {"signature", "sig"}}},
        {"event",
         "buyItem",
         {{"transactionId", "sig2"},
          {"name", "Refresh"},
          {"sku", "sku1"},
          {"category", "item"},
          {"price", 2.5},
          {"quantity", int64_t{1} << 40},
          {"currency", "KRW"}}},
        {"event", "FirstTimeExperience", {{"Action", "Tutorial_Basic"}}},
        {"event", "Retention", {{"Action", "ads_view_primary"}}},
        {"event", "Retention", {{"Action", "ads_fail_secondary"}, {"Label", "label"}}},
        {"event", "Cohort", {{"Type", "12"}, {"Name", "filter"}}},
    };
    // Must hold before the loop, which uses one index for both lists; a missing record would
    // otherwise be read past the end.
    ASSERT_EQ(r.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(r[i].kind, expected[i].kind) << i;
        EXPECT_EQ(r[i].name, expected[i].name) << i;
        EXPECT_EQ(r[i].params, expected[i].params) << i;
    }
    // Index 6 is the buyItem event. json compares integers and floating-point numbers by value, so
    // the comparison above would also accept 1099511627776.0; this check pins the integer type.
    EXPECT_TRUE(r[6].params["quantity"].is_number_integer());
}

TEST_F(AnalyticsIntegrationTest, GenderCodesMapToMaleFemaleOrUnknown) {
    analytics->Initialize();
    // Codes 0 and 1 pass through and the other codes tried here become 2. The character '0' has
    // the value 48, not 0, so it belongs to the last group.
    const struct {
        char code;
        const char* gender;
    } cases[] = {{0, "0"}, {1, "1"}, {2, "2"}, {'M', "2"}, {'0', "2"}};
    for (const auto& c : cases) {
        // Cleared for each case, so that record 0 is the one made by this code.
        fakes.engineAnalytics->Clear();
        analytics->LogGender(c.code);
        ASSERT_EQ(fakes.engineAnalytics->records().size(), 1u);
        EXPECT_EQ(fakes.engineAnalytics->records()[0].name, c.gender) << static_cast<int>(c.code);
    }
}

TEST_F(AnalyticsIntegrationTest, SocialReceiverForwardsOnlyWhileItsSdkIsInitialised) {
    analytics->Initialize();
    SocialManager* social = SocialManager::Instance();
    social->Init();  // the fake SDK waits
    analytics->LogRetention("early");
    EXPECT_TRUE(fakes.social->Find("appEvent").empty());
    fakes.social->CompleteInit();
    EXPECT_TRUE(social->IsInit());
    // Drops what the start-up recorded, so the total of six at the end is made by CallEverything
    // alone: one purchase and five app events.
    fakes.social->Clear();

    CallEverything();
    const auto purchases = fakes.social->Find("purchase");
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(purchases[0].name, "USD");
    // Compared as float because 1.99 has no exact binary form, and its float and double values
    // differ.
    EXPECT_FLOAT_EQ(purchases[0].params["amount"].get<float>(), 1.99f);
    EXPECT_EQ(purchases[0].params["params"], (nlohmann::json{{"packagename", "noads"}}));

    const auto events = fakes.social->Find("appEvent");
    // The five follow the call order: LogItem, LogFirstTimeExperience, the two LogRetention calls
    // and LogCustomCohort. LogTransaction is not among them, since it became the purchase above.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].name, SocialSdk::kEventSpentCredits);
    EXPECT_FLOAT_EQ(events[0].params["valueToSum"].get<float>(), 2.5f);
    // The purchased item is the signature argument of LogItem, the same value the engine receiver
    // sends as transactionId, and not the name or the sku.
    EXPECT_EQ(events[0].params["params"], (nlohmann::json{{"purchased_item", "sig2"}}));
    EXPECT_EQ(events[1].name, SocialSdk::kEventCompletedTutorial);
    EXPECT_EQ(events[1].params["params"], (nlohmann::json{{"ContentType", "Tutorial_Basic"}}));
    EXPECT_EQ(events[2].name, SocialSdk::kEventViewedContent);
    EXPECT_EQ(events[2].params["params"], (nlohmann::json{{"ContentType", "ads_view_primary"}}));
    EXPECT_EQ(events[3].params["params"],
              (nlohmann::json{{"ContentType", "ads_fail_secondary"}, {"Description", "label"}}));
    EXPECT_EQ(events[4].params["params"], (nlohmann::json{{"ContentType", "12"}, {"Description", "filter"}}));
    // No social event for screens, sessions, user properties or timings.
    EXPECT_EQ(fakes.social->records().size(), 6u);
}

TEST_F(AnalyticsIntegrationTest, SocialStartUpActivatesCallsBackAndTracksVisibility) {
    SocialManager* social = SocialManager::Instance();
    int called = 0;
    social->Init([&] { ++called; });
    fakes.social->CompleteInit();
    EXPECT_EQ(fakes.social->ActivateCount(), 1);
    EXPECT_EQ(fakes.social->Find("fetchDeferredAppLink").size(), 1u);
    // The callback does not come with the SDK's completion: it is still out after 0.1 s and has
    // come once after 0.25 s in all.
    app.RunSeconds(0.1f);
    EXPECT_EQ(called, 0);
    app.RunSeconds(0.15f);
    EXPECT_EQ(called, 1);

    // Hiding the game stops scaled time and showing it again puts the scale back to 1. Left at 0,
    // it would keep waits on scaled time from ending.
    fakes.social->SetGameShown(false);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    fakes.social->SetGameShown(true);
    EXPECT_EQ(Time::timeScale(), 1.0f);

    // Resume: activation again; a lost SDK is initialised again.
    app.engine().SetPaused(true);
    app.engine().SetPaused(false);
    EXPECT_EQ(fakes.social->ActivateCount(), 2);
    // The resume above found the SDK up and activated it. With the SDK down, the next resume has
    // to initialise it, which takes initCount from 1 to 2.
    fakes.social->Deinitialize();
    app.engine().SetPaused(true);
    app.engine().SetPaused(false);
    EXPECT_EQ(fakes.social->initCount, 2);
}

TEST_F(AnalyticsIntegrationTest, SocialInitWithReadySdkCompletesAfterATenthOfASecond) {
    fakes.social->initAtOnce = true;
    fakes.social->CompleteInit();  // the SDK is up already
    SocialManager* social = SocialManager::Instance();
    social->Init();
    // A ready SDK is not initialised a second time, so initCount stays 0, yet the manager does not
    // report itself ready within the Init call. Callers must not rely on IsInit straight after
    // Init, even in this case.
    EXPECT_FALSE(social->IsInit());
    EXPECT_EQ(fakes.social->initCount, 0);
    app.RunSeconds(0.12f);
    EXPECT_TRUE(social->IsInit());
}

TEST_F(AnalyticsIntegrationTest, AppPlatformStartsOnceAndOnlyOnAvailableDependencies) {
    AppPlatformManager* m = AppPlatformManager::Instance();
    m->Init();
    m->Init();  // running: ignored
    EXPECT_EQ(fakes.appPlatform->checkCount, 1);
    EXPECT_TRUE(m->isProcessing);
    fakes.appPlatform->Answer(AppPlatformSdk::DependencyStatus::UnavailableMissing);
    EXPECT_FALSE(m->IsInit());
    // The flag has to fall on a failure too. If it stayed set, the later Init would be ignored as
    // still running and the start could never be tried again.
    EXPECT_FALSE(m->isProcessing);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(fakes.appPlatform->Find("analyticsCollection").empty());

    m->Init();  // a later Init tries again
    fakes.appPlatform->Answer(AppPlatformSdk::DependencyStatus::Available);
    EXPECT_TRUE(m->IsInit());
    EXPECT_FALSE(m->isProcessing);
    ASSERT_EQ(fakes.appPlatform->Find("analyticsCollection").size(), 1u);
    EXPECT_EQ(fakes.appPlatform->Find("analyticsCollection")[0].name, "on");
    EXPECT_EQ(fakes.appPlatform->Find("logLevel")[0].name,
              std::to_string(static_cast<int>(AppPlatformSdk::LogLevel::Debug)));
    m->Init();
    // Two checks in all, one for the failed try and one for the good one; Init after a success
    // asks for no further check.
    EXPECT_EQ(fakes.appPlatform->checkCount, 2);
}

TEST_F(AnalyticsIntegrationTest, AgentStartsOnlyWithAKeyAndOnce) {
    AnalyticsAgentIntegration* agent = AnalyticsAgentIntegration::Instance();
    agent->Initialize();
    // Without a key the flag stays down and nothing reaches the SDK, not even options or a version
    // name.
    EXPECT_FALSE(agent->initialize);
    EXPECT_TRUE(fakes.agent->records().empty());
    GameObject::Destroy(agent->gameObject());
    // The frame lets the destruction take effect before another agent is registered in its place.
    app.Step();

    // A program started with a key: its agent, made as the program makes it, is handed in.
    Settings::Set("analytics.agentKey", "ABCDEFGHIJ0123456789", true);
    agent = Services::MakeKept<AnalyticsAgentIntegration>();
    app.engine().services().Add(agent);
    // Everything below goes through this pointer, so the test stops if Instance would hand the
    // rest of the program a different agent.
    ASSERT_EQ(AnalyticsAgentIntegration::Instance(), agent);
    agent->Initialize();
    agent->Initialize();
    EXPECT_TRUE(agent->initialize);
    EXPECT_EQ(fakes.agent->StartCount(), 1);
    EXPECT_EQ(fakes.agent->key(), "ABCDEFGHIJ0123456789");
    EXPECT_TRUE(fakes.agent->options().crashReporting);
    EXPECT_TRUE(fakes.agent->options().messaging);
    EXPECT_EQ(fakes.agent->options().logLevel, AnalyticsAgent::LogLevel::Verbose);
    EXPECT_EQ(fakes.agent->Find("versionName")[0].name, "1.0.0");
    // Initialize itself sends one plain event, one timed event and the end of it. Counts of
    // exactly one also show that the second Initialize sent nothing.
    EXPECT_EQ(fakes.agent->Find("event").size(), 1u);
    EXPECT_EQ(fakes.agent->Find("timedEvent").size(), 1u);
    EXPECT_EQ(fakes.agent->Find("endTimedEvent").size(), 1u);
    // Stops the test before the null listener would be used on the next line.
    ASSERT_NE(fakes.agent->listener(), nullptr);
    EXPECT_FALSE(fakes.agent->listener()->OnNotificationReceived("hello"));
    EXPECT_FALSE(log.Contains("ABCDEFGHIJ0123456789"));
    // The listener is taken back when the component goes.
    GameObject::Destroy(agent->gameObject());
    app.Step();
    EXPECT_EQ(fakes.agent->listener(), nullptr);
}

}  // namespace
