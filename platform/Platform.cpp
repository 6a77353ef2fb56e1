/*
 * Keeps one owned instance of each outside service in a single function-local registry and hands
 * out references to them. An accessor fills its empty slot with the desktop version on first use,
 * so start-up order does not matter. UseFakes fills the slots up front, so the same accessors then
 * return fakes, while FakePlatform holds plain pointers to them. Set swaps one slot, and
 * UseDesktop empties them all. References taken earlier dangle once their slot is replaced or
 * emptied, so callers should ask again rather than keep them. Nothing here locks the slots.
 */
#include "platform/Platform.h"

#include "platform/DesktopAnalyticsAgent.h"
#include "platform/DesktopAppPlatformSdk.h"
#include "platform/DesktopCrashReporter.h"
#include "platform/DesktopDeviceInfo.h"
#include "platform/DesktopEngineAnalytics.h"
#include "platform/DesktopHaptics.h"
#include "platform/DesktopLocalization.h"
#include "platform/DesktopNotifications.h"
#include "platform/DesktopPermissions.h"
#include "platform/DesktopPrimaryAdNetwork.h"
#include "platform/DesktopRemoteSettings.h"
#include "platform/DesktopSecondaryAdNetwork.h"
#include "platform/DesktopShareSheet.h"
#include "platform/DesktopStore.h"
#include "platform/DesktopUrlOpener.h"
#include "platform/FakePlatform.h"

namespace {

// Members are destroyed in reverse order. houseAd stands first so that it outlives the two ad
// networks, which are given its address, and fakes stands last so that its plain pointers go
// before the services they point to.
struct Registry {
    HouseAd houseAd;
    std::unique_ptr<EngineAnalyticsService> engineAnalytics;
    std::unique_ptr<AppPlatformSdk> appPlatform;
    std::unique_ptr<AnalyticsAgent> agent;
    std::unique_ptr<SocialSdk> social;
    std::unique_ptr<PrimaryAdNetwork> primaryAds;
    std::unique_ptr<SecondaryAdNetwork> secondaryAds;
    std::unique_ptr<StoreService> store;
    std::unique_ptr<CrashReporter> crash;
    std::unique_ptr<NotificationService> notifications;
    std::unique_ptr<ShareSheet> share;
    std::unique_ptr<UrlOpener> urls;
    std::unique_ptr<DeviceInfo> device;
    std::unique_ptr<Permissions> permissions;
    std::unique_ptr<Haptics> haptics;
    std::unique_ptr<RemoteSettings> remote;
    std::unique_ptr<Localization> localization;
    std::unique_ptr<FakePlatform> fakes;
};

// Built on the first call, so code that runs during static initialisation can already use it;
// destroyed at program exit.
Registry& R() {
    static Registry registry;
    return registry;
}

template <class T, class Make>
T& Get(std::unique_ptr<T>& slot, Make make) {
    // The slot stays empty until make() returns, so a service whose constructor asks for its own
    // accessor would recurse without end.
    if (!slot) slot = make();
    return *slot;
}

template <class T>
void Put(std::unique_ptr<T>& slot, std::unique_ptr<T> service) {
    slot = std::move(service);
}

// Puts a new Fake in the slot, which owns it, and returns a plain pointer of the concrete type, so
// tests can reach members the interface lacks. The pointer is taken before the move, which leaves
// `fake` null.
template <class Fake, class T>
Fake* Install(std::unique_ptr<T>& slot) {
    auto fake = std::make_unique<Fake>();
    Fake* raw = fake.get();
    slot = std::move(fake);
    return raw;
}

}  // namespace

EngineAnalyticsService& Platform::EngineAnalytics() {
    return Get(R().engineAnalytics, [] { return std::make_unique<DesktopEngineAnalytics>(); });
}
AppPlatformSdk& Platform::AppPlatform() {
    return Get(R().appPlatform, [] { return std::make_unique<DesktopAppPlatformSdk>(); });
}
AnalyticsAgent& Platform::Agent() {
    return Get(R().agent, [] { return std::make_unique<DesktopAnalyticsAgent>(); });
}
SocialSdk& Platform::Social() {
    return Get(R().social, [] { return std::make_unique<DesktopSocialSdk>(); });
}
PrimaryAdNetwork& Platform::PrimaryAds() {
    // The network gets the address of the registry's houseAd, not a copy, so what the game layer
    // sets through houseAd() later is seen at that same address.
    return Get(R().primaryAds, [] { return std::make_unique<DesktopPrimaryAdNetwork>(&R().houseAd); });
}
SecondaryAdNetwork& Platform::SecondaryAds() {
    return Get(R().secondaryAds, [] { return std::make_unique<DesktopSecondaryAdNetwork>(&R().houseAd); });
}
StoreService& Platform::Store() {
    return Get(R().store, [] { return std::make_unique<DesktopStore>(); });
}
CrashReporter& Platform::Crash() {
    return Get(R().crash, [] { return std::make_unique<DesktopCrashReporter>(); });
}
NotificationService& Platform::Notifications() {
    return Get(R().notifications, [] { return std::make_unique<DesktopNotifications>(); });
}
ShareSheet& Platform::Share() {
    return Get(R().share, [] { return std::make_unique<DesktopShareSheet>(); });
}
UrlOpener& Platform::Urls() {
    return Get(R().urls, [] { return std::make_unique<DesktopUrlOpener>(); });
}
DeviceInfo& Platform::Device() {
    return Get(R().device, [] { return std::make_unique<DesktopDeviceInfo>(); });
}
Permissions& Platform::Permission() {
    return Get(R().permissions, [] { return std::make_unique<DesktopPermissions>(); });
}
Haptics& Platform::Haptic() {
    return Get(R().haptics, [] { return std::make_unique<DesktopHaptics>(); });
}
RemoteSettings& Platform::Remote() {
    return Get(R().remote, [] { return std::make_unique<DesktopRemoteSettings>(); });
}
Localization& Platform::Localize() {
    return Get(R().localization, [] { return std::make_unique<DesktopLocalization>(); });
}

HouseAd& Platform::houseAd() {
    return R().houseAd;
}

void Platform::UseDesktop() {
    Registry& r = R();
    // Goes first, so that no FakePlatform is left pointing at services destroyed below.
    r.fakes.reset();
    r.engineAnalytics.reset();
    r.appPlatform.reset();
    r.agent.reset();
    r.social.reset();
    r.primaryAds.reset();
    r.secondaryAds.reset();
    r.store.reset();
    r.crash.reset();
    r.notifications.reset();
    r.share.reset();
    r.urls.reset();
    r.device.reset();
    r.permissions.reset();
    r.haptics.reset();
    r.remote.reset();
    r.localization.reset();
    // Assigned in place rather than recreated: the address stays the same, but whatever the game
    // layer had set is lost and must be set again.
    r.houseAd = {};
}

FakePlatform& Platform::UseFakes() {
    // Clears the earlier set first, house advertisement included, so a second UseFakes starts
    // fresh and any FakePlatform reference from the first call is dead.
    UseDesktop();
    Registry& r = R();
    r.fakes = std::make_unique<FakePlatform>();
    FakePlatform& f = *r.fakes;
    // Each Install fills the owning slot and the matching plain pointer together. A new service
    // needs a line here, a reset in UseDesktop and a QD_PLATFORM_SET entry, or fakes and desktop
    // versions get mixed.
    f.engineAnalytics = Install<FakeEngineAnalytics>(r.engineAnalytics);
    f.appPlatform = Install<FakeAppPlatformSdk>(r.appPlatform);
    f.agent = Install<FakeAnalyticsAgent>(r.agent);
    f.social = Install<FakeSocialSdk>(r.social);
    f.primaryAds = Install<FakePrimaryAdNetwork>(r.primaryAds);
    f.secondaryAds = Install<FakeSecondaryAdNetwork>(r.secondaryAds);
    f.store = Install<FakeStore>(r.store);
    f.crash = Install<FakeCrashReporter>(r.crash);
    f.notifications = Install<FakeNotifications>(r.notifications);
    f.share = Install<FakeShareSheet>(r.share);
    f.urls = Install<FakeUrlOpener>(r.urls);
    f.device = Install<FakeDeviceInfo>(r.device);
    f.permissions = Install<FakePermissions>(r.permissions);
    f.haptics = Install<FakeHaptics>(r.haptics);
    f.remote = Install<FakeRemoteSettings>(r.remote);
    f.localization = Install<FakeLocalization>(r.localization);
    return f;
}

FakePlatform* Platform::fakes() {
    return R().fakes.get();
}

// Replacing a service that a fake held makes that fake pointer stale.
#define QD_PLATFORM_SET(Type, slot, fakeField)          \
    void Platform::Set(std::unique_ptr<Type> service) { \
        if (R().fakes) R().fakes->fakeField = nullptr;  \
        Put(R().slot, std::move(service));              \
    }
// Each line defines one Set overload, chosen by the pointer's interface type. A null service just
// empties the slot, so the next accessor call makes the desktop version, even while fakes are in
// use; fakes() then stays non-null with only that one field cleared.
QD_PLATFORM_SET(EngineAnalyticsService, engineAnalytics, engineAnalytics)
QD_PLATFORM_SET(AppPlatformSdk, appPlatform, appPlatform)
QD_PLATFORM_SET(AnalyticsAgent, agent, agent)
QD_PLATFORM_SET(SocialSdk, social, social)
QD_PLATFORM_SET(PrimaryAdNetwork, primaryAds, primaryAds)
QD_PLATFORM_SET(SecondaryAdNetwork, secondaryAds, secondaryAds)
QD_PLATFORM_SET(StoreService, store, store)
QD_PLATFORM_SET(CrashReporter, crash, crash)
QD_PLATFORM_SET(NotificationService, notifications, notifications)
QD_PLATFORM_SET(ShareSheet, share, share)
QD_PLATFORM_SET(UrlOpener, urls, urls)
QD_PLATFORM_SET(DeviceInfo, device, device)
QD_PLATFORM_SET(Permissions, permissions, permissions)
QD_PLATFORM_SET(Haptics, haptics, haptics)
QD_PLATFORM_SET(RemoteSettings, remote, remote)
QD_PLATFORM_SET(Localization, localization, localization)
#undef QD_PLATFORM_SET

void Platform::InstallCrashHandler() {
#ifndef __EMSCRIPTEN__  // a trap in a page is no signal: the browser reports it
    // Crash() creates the desktop reporter if the slot is empty. The cast gives null for any other
    // kind of reporter, and nothing is installed.
    if (auto* desktop = dynamic_cast<DesktopCrashReporter*>(&Crash())) desktop->Install();
#endif
}
