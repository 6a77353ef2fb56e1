/*
 * Loads the settings from the source tree's assets into a running engine, then starts the ads and
 * fetches the remote configs on top of them, with its own clean-up because it uses no fixture.
 */
#include <gtest/gtest.h>

#include "engine/Settings.h"
#include "platform/DesktopRemoteSettings.h"
#include "platform/Platform.h"
#include "services/AdsIntegration.h"
#include "services/PrimaryAdsManager.h"
#include "services/SecondaryAdsManager.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/TestApp.h"

namespace {

// The built-in settings start every desktop service in its local form.
TEST(PlatformSettingsFileTest, BuiltInDefaultsStartTheDesktopServices) {
    Platform::UseDesktop();
    TestApp app;
    ASSERT_TRUE(Settings::Load(app.dataDir().path(), std::string(SourceDir()) + "/assets"));
    EXPECT_TRUE(Settings::IsSecret("ads.secondary.appKey"));
    EXPECT_TRUE(Settings::IsSecret("analytics.agentKey"));
    EXPECT_EQ(Settings::Get("store.productId"), "quadrop_remove_ads");

    AdsIntegration* ads = AdsIntegration::Instance();
    ads->Init();
    EXPECT_TRUE(ads->IsReady(AdsObject::AdsType::REWARD));  // primary, at once
    EXPECT_TRUE(ads->Network<SecondaryAdsManager>()->_isInitialized);

    DesktopRemoteSettings remote;
    // Starts as Remote so that the check for Default passes only if the callback ran and overwrote
    // it.
    RemoteSettings::ConfigOrigin origin = RemoteSettings::ConfigOrigin::Remote;
    remote.AddFetchCompleted([&](const RemoteSettings::ConfigResponse& r) { origin = r.requestOrigin; });
    remote.FetchConfigs({}, {});
    app.Step(2);
    EXPECT_EQ(origin, RemoteSettings::ConfigOrigin::Default);

    // The engine goes down while its settings and platform are still in place. Both are
    // process-wide, so they are put back for the next test.
    app.engine().Shutdown();
    Settings::Reset();
    Platform::UseDesktop();
}

}  // namespace
