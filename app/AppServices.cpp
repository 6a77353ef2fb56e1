/*
 * Builds the program's services and enters them in the engine's registry, all from one
 * constructor. Two helpers cover the two ways in: a service made at once, or a pair of functions
 * with which the registry can find or make the object later. The statements run in order of
 * construction, so a service may rely on the ones above it. A second list holds the same names as
 * strings and is kept in step by hand.
 */
#include "app/AppServices.h"

#include "data/ConfigLoader.h"
#include "data/DataContainer.h"
#include "data/DownLoadTexture.h"
#include "data/PatchManager.h"
#include "data/ResManager.h"
#include "data/TableManager.h"
#include "engine/Engine.h"
#include "engine/Services.h"
#include "engine/audio/AudioSystem.h"
#include "framework/ContentUpdate.h"
#include "framework/InstanceInput.h"
#include "framework/InstanceMsg.h"
#include "framework/Loading.h"
#include "framework/MsgBox.h"
#include "framework/PopupManager.h"
#include "framework/SceneDirector.h"
#include "framework/SoundManager.h"
#include "game/LinkOpener.h"
#include "game/Tutorial.h"
#include "platform/PlatformTimer.h"
#include "services/AdsIntegration.h"
#include "services/AnalyticsAgentIntegration.h"
#include "services/AnalyticsIntegration.h"
#include "services/AppPlatformManager.h"
#include "services/CrashReportIntegration.h"
#include "services/Leaderboard.h"
#include "services/PushHandler.h"
#include "services/SocialManager.h"

namespace {

// Makes the service and registers it in one step, then returns it so that the caller can go on
// with it, as the sound manager's initialisation and the scene director's object need.
template <class T>
T* Keep(ServiceRegistry& registry) {
    T* service = Services::MakeKept<T>();
    registry.Add(service);
    return service;
}

// Makes no object itself: the registry gets the addresses of T's Find and MakeInScene, so a type
// listed this way must offer both.
template <class T>
void OnFirstAsk(ServiceRegistry& registry) {
    registry.AddPerScene<T>(&T::Find, &T::MakeInScene);
}

}  // namespace

// A new service goes below those it needs, and its name goes to the same place in Order().
AppServices::AppServices(Engine& engine) {
    ServiceRegistry& registry = engine.services();
    Keep<AudioSystem>(registry);
    Keep<PlatformTimer>(registry);
    Keep<ConfigLoader>(registry);
    Keep<DataContainer>(registry);
    Keep<ResManager>(registry);
    Keep<TableManager>(registry);
    // Initialised as soon as it is registered, when the six services above it are already in
    // place.
    Keep<SoundManager>(registry)->InitSoundManager();
    SceneDirector* director = Keep<SceneDirector>(registry);
    // A component on the director's own object, so it does not go through Keep and can come only
    // after the director exists.
    registry.Add(director->gameObject()->AddComponent<PushHandler>());
    Keep<ContentUpdate>(registry);
    Keep<CrashReportIntegration>(registry);
    Keep<AnalyticsAgentIntegration>(registry);
    Keep<AnalyticsIntegration>(registry);
    Keep<AppPlatformManager>(registry);
    Keep<AdsIntegration>(registry);
    Keep<SocialManager>(registry);
    Keep<Leaderboard>(registry);
    Keep<LinkOpener>(registry);
    // From here on the lines only register functions, so their order does not decide when the
    // objects are made.
    OnFirstAsk<Loading>(registry);
    OnFirstAsk<PatchManager>(registry);
    OnFirstAsk<DownLoadTexture>(registry);
    OnFirstAsk<PopupManager>(registry);
    OnFirstAsk<MsgBox>(registry);
    OnFirstAsk<InstanceMsg>(registry);
    OnFirstAsk<InstanceInput>(registry);
    OnFirstAsk<Tutorial>(registry);
}

// The list is built on the first call and lives until the program ends, so the reference stays
// valid. Nothing ties it to the constructor: the 18 services built at once come first, then the 8
// made on the first ask.
const std::vector<std::string>& AppServices::Order() {
    static const std::vector<std::string> order = {"AudioSystem",
                                                   "PlatformTimer",
                                                   "ConfigLoader",
                                                   "DataContainer",
                                                   "ResManager",
                                                   "TableManager",
                                                   "SoundManager",
                                                   "SceneDirector",
                                                   "PushHandler",
                                                   "ContentUpdate",
                                                   "CrashReportIntegration",
                                                   "AnalyticsAgentIntegration",
                                                   "AnalyticsIntegration",
                                                   "AppPlatformManager",
                                                   "AdsIntegration",
                                                   "SocialManager",
                                                   "Leaderboard",
                                                   "LinkOpener",
                                                   "Loading",
                                                   "PatchManager",
                                                   "DownLoadTexture",
                                                   "PopupManager",
                                                   "MsgBox",
                                                   "InstanceMsg",
                                                   "InstanceInput",
                                                   "Tutorial"};
    return order;
}
