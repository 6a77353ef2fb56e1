/*
 * Drives PushHandler against the fake notification service and checks what it schedules, cancels,
 * shows and logs. The fixture puts recorders in two service hooks, so a test reads `messages` and
 * `tables` to see what the handler asked for. Each test first fetches the handler through
 * Instance(), then acts through it, the fake service, or the engine's pause and clock.
 */
#include <gtest/gtest.h>

#include <regex>

#include "engine/GameObject.h"
#include "services/PushHandler.h"
#include "tests/services/ServiceFixture.h"

namespace {

class PushHandlerTest : public ServiceFixture {
  protected:
    // ServiceFixture's constructor resets the hooks, so the recorders can only be set after it, in
    // this body.
    PushHandlerTest() {
        ServiceHooks::Get().showInstantMessage = [this](const std::string& text, float seconds) {
            messages.emplace_back(text, seconds);
        };
        ServiceHooks::Get().ensureTableManager = [this] { ++tables; };
    }
    std::vector<std::pair<std::string, float>> messages;
    int tables = 0;
};

TEST_F(PushHandlerTest, LivesOnTheDirectorsObject) {
    PushHandler* h = PushHandler::Instance();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->gameObject(), GameObject::FindRoot("SceneDirector"));
    EXPECT_EQ(PushHandler::Instance(), h);
}

TEST_F(PushHandlerTest, LocalNotificationCarriesTheRecordAndCancelClearWork) {
    PushHandler* h = PushHandler::Instance();
    const std::string a = h->AddLocalPush("Quadrop", "Come back!", 3600);
    const std::string b = h->AddLocalPush("Quadrop", "Still here", 60);
    EXPECT_TRUE(log.Contains("ADD LocalPush ID : " + a));
    const auto& scheduled = fakes.notifications->scheduled();
    ASSERT_EQ(scheduled.size(), 2u);
    const LocalNotification& n = scheduled.at(a);
    EXPECT_EQ(n.alertBody, "Come back!");
    EXPECT_EQ(n.contentTitle, "Quadrop");
    EXPECT_EQ(n.tickerText, "Come back!");
    EXPECT_EQ(n.soundName, "PushAlert.wav");
    EXPECT_EQ(n.largeIcon, "pushicon.jpg");
    EXPECT_EQ(n.userInfo, (std::map<std::string, std::string>{{"data", "custom data"}}));
    EXPECT_TRUE(n.hasAction);
    EXPECT_EQ(n.alertAction, "alert action");
    EXPECT_EQ(n.repeatInterval, 0);
    // The delays differ by 3600 - 60 = 3540 seconds and fire dates count milliseconds, hence 3540
    // * 1000. The tolerance of one second allows for the clock moving on between the two calls.
    EXPECT_NEAR(static_cast<double>(scheduled.at(a).fireDate - scheduled.at(b).fireDate), 3540.0 * 1000,
                1000.0);
    // The tag has the form of a random (version 4) UUID in lower case: the third group starts with
    // 4, the fourth with 8, 9, a or b.
    EXPECT_TRUE(std::regex_match(
        n.tag, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << n.tag;
    EXPECT_NE(n.tag, scheduled.at(b).tag);

    h->CancelLocalPush(a);
    EXPECT_EQ(fakes.notifications->scheduled().count(a), 0u);
    EXPECT_EQ(fakes.notifications->scheduled().count(b), 1u);

    // Delivered and scheduled notifications are separate lists: ClearPush empties the first,
    // CancelAllLocalPush the second.
    fakes.notifications->DeliverRemote({"news", {}});
    EXPECT_EQ(fakes.notifications->delivered().size(), 1u);
    h->ClearPush();
    EXPECT_TRUE(fakes.notifications->delivered().empty());
    h->CancelAllLocalPush();
    EXPECT_TRUE(fakes.notifications->scheduled().empty());
}

TEST_F(PushHandlerTest, ACancelFailureIsLoggedAndIgnored) {
    PushHandler* h = PushHandler::Instance();
    h->AddLocalPush("t", "m", 10);
    // With the fake refusing, the call must still return normally, and the notification stays
    // scheduled.
    fakes.notifications->failCancelAll = true;
    h->CancelAllLocalPush();
    EXPECT_TRUE(log.Contains("refused to cancel"));
    EXPECT_EQ(fakes.notifications->scheduled().size(), 1u);
}

TEST_F(PushHandlerTest, PausingCancelsEveryLocalNotification) {
    PushHandler* h = PushHandler::Instance();
    h->AddLocalPush("t", "m", 10);
    app.engine().SetPaused(true);
    EXPECT_TRUE(fakes.notifications->scheduled().empty());
    EXPECT_EQ(tables, 1);
    // Pausing ran the table manager hook once; resuming must not run it again.
    app.engine().SetPaused(false);
    EXPECT_EQ(tables, 1);
}

TEST_F(PushHandlerTest, ARemoteNotificationWhileRunningIsACentredMessageForOneSecond) {
    PushHandler::Instance();
    fakes.notifications->DeliverRemote({"Double score today!", {}});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].first, "Double score today!");
    EXPECT_FLOAT_EQ(messages[0].second, 1.0f);
    EXPECT_TRUE(log.Contains("Application received remote notification."));
    // Launched from one: no message, the notification area is cleared.
    fakes.notifications->DeliverRemote({"tap", {}}, true);
    // Still the one message from the first delivery.
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_TRUE(fakes.notifications->delivered().empty());
}

TEST_F(PushHandlerTest, SubscribesWhileEnabledOnly) {
    PushHandler* h = PushHandler::Instance();
    EXPECT_EQ(fakes.notifications->subscriberCount(), 1u);
    h->SetEnabled(false);
    EXPECT_EQ(fakes.notifications->subscriberCount(), 0u);
    // Nobody is subscribed now, so this delivery must not reach the message hook.
    fakes.notifications->DeliverRemote({"ignored", {}});
    EXPECT_TRUE(messages.empty());
    h->SetEnabled(true);
    EXPECT_EQ(fakes.notifications->subscriberCount(), 1u);
}

TEST_F(PushHandlerTest, RegistrationOnTheDesktopEndsAfterATenthOfASecond) {
    PushHandler* h = PushHandler::Instance();
    int ended = 0, extra = 0;
    // This handler stays registered after the first end, so the second registration below runs it
    // again.
    h->RegisterPush([&] { ++ended; });
    const int id = h->AddInitializeEndHandler([&] { ++extra; });
    EXPECT_EQ(fakes.notifications->remoteRegistrations, 0);
    // 0.05 s is short of the tenth of a second; the next run brings the total to 0.15 s, past it.
    app.RunSeconds(0.05f);
    EXPECT_EQ(ended, 0);
    app.RunSeconds(0.1f);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(extra, 1);
    EXPECT_FALSE(h->GetDeviceToken().has_value());

    // A service that reports a token: stored, then the end 0.2 s later.
    h->RemoveInitializeEndHandler(id);
    h->AddLocalPush("t", "m", 5);
    fakes.notifications->FinishRemoteRegistration("tok-123");
    EXPECT_EQ(h->GetDeviceToken().value_or(""), "tok-123");
    EXPECT_TRUE(log.Contains("DeviceToken = tok-123"));
    // 0.25 s is past the 0.2 s wait. Only the handler that was not removed runs, so `ended`
    // reaches 2 and `extra` stays 1.
    app.RunSeconds(0.25f);
    EXPECT_EQ(ended, 2);
    EXPECT_EQ(extra, 1);
    // The notification's 5 seconds are not up yet, so an empty list means that the registration
    // cancelled it.
    EXPECT_TRUE(fakes.notifications->scheduled().empty());
}

}  // namespace
