// The platform set: one instance of each outside service. A documented
// process-wide singleton, used on the main thread. The desktop stand-ins are
// made on first use; tests install fakes (UseFakes) or single services (Set)
// and go back to the desktop set with UseDesktop.
//
//   Platform::EngineAnalytics().CustomEvent("sceneChange", {{"sceneName", "Game"}});
//   FakePlatform& fakes = Platform::UseFakes();  // tests
//   fakes.primaryAds->readyPlacements.insert("rewardedVideo");
#pragma once

#include <memory>

#include "platform/HouseAd.h"

class EngineAnalyticsService;
class AppPlatformSdk;
class AnalyticsAgent;
class SocialSdk;
class PrimaryAdNetwork;
class SecondaryAdNetwork;
class StoreService;
class CrashReporter;
class NotificationService;
class ShareSheet;
class UrlOpener;
class DeviceInfo;
class Permissions;
class Haptics;
class RemoteSettings;
class Localization;
struct FakePlatform;

class Platform {
  public:
    static EngineAnalyticsService& EngineAnalytics();
    static AppPlatformSdk& AppPlatform();
    static AnalyticsAgent& Agent();
    static SocialSdk& Social();
    static PrimaryAdNetwork& PrimaryAds();
    static SecondaryAdNetwork& SecondaryAds();
    static StoreService& Store();
    static CrashReporter& Crash();
    static NotificationService& Notifications();
    static ShareSheet& Share();
    static UrlOpener& Urls();
    static DeviceInfo& Device();
    static Permissions& Permission();
    static Haptics& Haptic();
    static RemoteSettings& Remote();
    static Localization& Localize();

    // How the desktop networks show a house advertisement; set by the game layer.
    static HouseAd& houseAd();

    // Drops every service (fakes included); desktop ones are made again on use.
    static void UseDesktop();
    // Installs a fresh fake of every service and returns them.
    static FakePlatform& UseFakes();
    // The installed fakes, or null when the desktop set is in use.
    static FakePlatform* fakes();

    // Replaces one service.
    static void Set(std::unique_ptr<EngineAnalyticsService> service);
    static void Set(std::unique_ptr<AppPlatformSdk> service);
    static void Set(std::unique_ptr<AnalyticsAgent> service);
    static void Set(std::unique_ptr<SocialSdk> service);
    static void Set(std::unique_ptr<PrimaryAdNetwork> service);
    static void Set(std::unique_ptr<SecondaryAdNetwork> service);
    static void Set(std::unique_ptr<StoreService> service);
    static void Set(std::unique_ptr<CrashReporter> service);
    static void Set(std::unique_ptr<NotificationService> service);
    static void Set(std::unique_ptr<ShareSheet> service);
    static void Set(std::unique_ptr<UrlOpener> service);
    static void Set(std::unique_ptr<DeviceInfo> service);
    static void Set(std::unique_ptr<Permissions> service);
    static void Set(std::unique_ptr<Haptics> service);
    static void Set(std::unique_ptr<RemoteSettings> service);
    static void Set(std::unique_ptr<Localization> service);

    // Installs the desktop crash handler, writing reports to the current
    // engine's data folder (no effect while a fake crash reporter is set).
    static void InstallCrashHandler();
};
