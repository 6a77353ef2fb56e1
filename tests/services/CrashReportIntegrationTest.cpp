/*
 * Checks that user metadata reaches the engine's crash handler even before Initialize, while the
 * app platform SDK receives it only once a receiver exists and AppPlatformManager is ready.
 */
#include <gtest/gtest.h>

#include "services/AppPlatformManager.h"
#include "services/CrashReportIntegration.h"
#include "services/PlatformCrashReportIntegration.h"
#include "tests/services/ServiceFixture.h"

namespace {

using CrashReportIntegrationTest = ServiceFixture;

TEST_F(CrashReportIntegrationTest, MetadataAlwaysReachesTheEngineHandlerTheSdkOnlyOnceReady) {
    CrashReportIntegration* crash = CrashReportIntegration::Instance();
    crash->LogUserId("before-init");
    crash->LogUserPermission("storage");
    EXPECT_EQ(fakes.crash->Metadata("user_id"), "before-init");
    EXPECT_EQ(fakes.crash->Metadata("user_permission"), "storage");
    EXPECT_TRUE(fakes.appPlatform->Find("crashUserId").empty());

    crash->Initialize();
    // The second call must not add another receiver, or each user id would be sent twice.
    crash->Initialize();
    std::vector<PlatformCrashReportIntegration*> receivers;
    crash->gameObject()->GetComponents(receivers);
    EXPECT_EQ(receivers.size(), 1u);

    crash->LogUserId("sdk-not-ready");
    EXPECT_TRUE(fakes.appPlatform->Find("crashUserId").empty());
    crash->receiver()->SetCustomKey("k", "v");
    EXPECT_TRUE(fakes.appPlatform->Find("crashCustomKey").empty());

    // Set before Init so that the dependency check is answered during the call and the manager is
    // ready for the next line.
    fakes.appPlatform->answerAtOnce = true;
    AppPlatformManager::Instance()->Init();
    crash->LogUserId("ready");
    crash->receiver()->SetCustomKey("k", "v");
    // A single entry shows that the ids logged earlier were dropped, not queued and sent later.
    ASSERT_EQ(fakes.appPlatform->Find("crashUserId").size(), 1u);
    EXPECT_EQ(fakes.appPlatform->Find("crashUserId")[0].name, "ready");
    EXPECT_EQ(fakes.appPlatform->Find("crashCustomKey")[0].params["value"], "v");
    EXPECT_EQ(fakes.crash->Metadata("user_id"), "ready");
}

}  // namespace
