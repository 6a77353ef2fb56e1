// The fakes installed by Platform::UseFakes, owned by Platform (valid until
// the next UseFakes, UseDesktop or Set of that service).
#pragma once

#include "platform/FakeAnalyticsAgent.h"
#include "platform/FakeAppPlatformSdk.h"
#include "platform/FakeCrashReporter.h"
#include "platform/FakeDeviceInfo.h"
#include "platform/FakeEngineAnalytics.h"
#include "platform/FakeHaptics.h"
#include "platform/FakeLocalization.h"
#include "platform/FakeNotifications.h"
#include "platform/FakePermissions.h"
#include "platform/FakePrimaryAdNetwork.h"
#include "platform/FakeRemoteSettings.h"
#include "platform/FakeSecondaryAdNetwork.h"
#include "platform/FakeShareSheet.h"
#include "platform/FakeSocialSdk.h"
#include "platform/FakeStore.h"
#include "platform/FakeUrlOpener.h"

// Gives a test typed access to the fakes behind the Platform services, so it can script their
// answers and read what they recorded. The pointers are borrowed and must not be deleted.
// Platform::Set for one service nulls just that field and leaves the others usable, so check a
// field after such a call. UseDesktop and a further UseFakes destroy this struct too, so a kept
// reference to it must not be used afterwards.
struct FakePlatform {
    FakeEngineAnalytics* engineAnalytics = nullptr;
    FakeAppPlatformSdk* appPlatform = nullptr;
    FakeAnalyticsAgent* agent = nullptr;
    FakeSocialSdk* social = nullptr;
    FakePrimaryAdNetwork* primaryAds = nullptr;
    FakeSecondaryAdNetwork* secondaryAds = nullptr;
    FakeStore* store = nullptr;
    FakeCrashReporter* crash = nullptr;
    FakeNotifications* notifications = nullptr;
    FakeShareSheet* share = nullptr;
    FakeUrlOpener* urls = nullptr;
    FakeDeviceInfo* device = nullptr;
    FakePermissions* permissions = nullptr;
    FakeHaptics* haptics = nullptr;
    FakeRemoteSettings* remote = nullptr;
    FakeLocalization* localization = nullptr;
};
