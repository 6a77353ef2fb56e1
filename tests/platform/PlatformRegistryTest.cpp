/*
 * Switches the platform registry from fakes to desktop services and compares the addresses and
 * types it hands out. UseFakes installs the fakes and exposes pointers to them, Set replaces a
 * single service, and UseDesktop drops the fakes together with the house advertisement hook.
 */
#include <gtest/gtest.h>

#include "platform/DesktopEngineAnalytics.h"
#include "platform/DesktopStore.h"
#include "platform/FakePlatform.h"
#include "platform/Platform.h"

namespace {

TEST(PlatformRegistryTest, FakesReplaceEveryServiceUntilTheDesktopSetReturns) {
    FakePlatform& fakes = Platform::UseFakes();
    EXPECT_EQ(Platform::fakes(), &fakes);
    EXPECT_EQ(&Platform::EngineAnalytics(), static_cast<EngineAnalyticsService*>(fakes.engineAnalytics));
    EXPECT_EQ(&Platform::PrimaryAds(), static_cast<PrimaryAdNetwork*>(fakes.primaryAds));
    EXPECT_EQ(&Platform::Store(), static_cast<StoreService*>(fakes.store));
    EXPECT_EQ(&Platform::Urls(), static_cast<UrlOpener*>(fakes.urls));

    // Replacing one service forgets its fake and keeps the others.
    Platform::Set(std::make_unique<DesktopStore>("/nonexistent"));
    // The pointer has to be cleared, since the registry now serves another store and the old fake
    // must not be reached through it.
    EXPECT_EQ(fakes.store, nullptr);
    EXPECT_NE(dynamic_cast<DesktopStore*>(&Platform::Store()), nullptr);
    EXPECT_EQ(&Platform::Urls(), static_cast<UrlOpener*>(fakes.urls));

    // The hook is filled so that its being empty after UseDesktop proves a reset.
    Platform::houseAd().present = [](const HouseAdRequest&, HouseAd::Done) {};
    Platform::UseDesktop();
    EXPECT_EQ(Platform::fakes(), nullptr);
    EXPECT_NE(dynamic_cast<DesktopEngineAnalytics*>(&Platform::EngineAnalytics()), nullptr);
    EXPECT_FALSE(Platform::houseAd().present);
}

}  // namespace
