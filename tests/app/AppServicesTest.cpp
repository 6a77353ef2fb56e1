// The program's services: built once at start-up in the documented order,
// found through the engine's registry, never made on demand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppServices.h"
#include "data/PatchManager.h"
#include "data/ResManager.h"
#include "data/TableManager.h"
#include "engine/GameObject.h"
#include "engine/Services.h"
#include "engine/audio/AudioSystem.h"
#include "framework/MsgBox.h"
#include "framework/PopupManager.h"
#include "framework/SceneDirector.h"
#include "framework/SceneRoot.h"
#include "framework/SoundManager.h"
#include "services/AdsIntegration.h"
#include "services/Leaderboard.h"
#include "services/PushHandler.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestApp.h"

namespace {

TEST(AppServicesTest, BuildsEveryServiceInTheDocumentedOrder) {
    TestApp app(1, HarnessServices::NotBuilt);
    AppServices services(app.engine());
    EXPECT_EQ(app.engine().services().Order(), AppServices::Order());
    // Each is on a root object named after it and kept across loads, but the
    // notifications, which live on the scene director's object.
    for (const char* name : {"AudioSystem", "ResManager", "TableManager", "SoundManager", "SceneDirector",
                             "AdsIntegration", "Leaderboard"}) {
        GameObject* o = GameObject::FindRoot(name);
        ASSERT_NE(o, nullptr) << name;
        EXPECT_TRUE(o->keepAcrossLoads()) << name;
    }
    EXPECT_EQ(PushHandler::Instance()->gameObject(), SceneDirector::Instance()->gameObject());
}

// What the harness builds is what the program builds, and the services outlive
// a scene change.
TEST(AppServicesTest, TheHarnessBuildsThemAndTheyOutliveASceneLoad) {
    TestApp app;
    EXPECT_EQ(app.engine().services().Order(), AppServices::Order());
    SoundManager* sound = SoundManager::Instance();
    ResManager* res = ResManager::Instance();
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(res, nullptr);
    app.engine().scenes().Register("S", [] { GameObject::Create("SceneThing"); });
    app.engine().scenes().LoadAsync("S");
    app.Step(2);
    ASSERT_NE(GameObject::FindRoot("SceneThing"), nullptr);
    EXPECT_EQ(SoundManager::Instance(), sound);
    EXPECT_EQ(ResManager::Instance(), res);
}

// Asking before the service is built is one warning and null, and nothing is
// made in its place: the service that is built later is the only one.
TEST(AppServicesTest, AServiceAskedForBeforeItIsBuiltIsNullAndNotMade) {
    TestApp app(1, HarnessServices::NotBuilt);
    LogCapture log;
    EXPECT_EQ(SoundManager::Instance(), nullptr);
    EXPECT_EQ(TableManager::Instance(), nullptr);
    EXPECT_EQ(AudioSystem::Instance(), nullptr);
    EXPECT_EQ(AdsIntegration::Instance(), nullptr);
    EXPECT_EQ(SoundManager::Instance(), nullptr);  // asked again: no second line
    EXPECT_EQ(GameObject::FindRoot("SoundManager"), nullptr);
    EXPECT_EQ(GameObject::FindRoot("TableManager"), nullptr);
    EXPECT_EQ(GameObject::FindRoot("AudioSystem"), nullptr);
    EXPECT_TRUE(app.engine().services().Order().empty());
    EXPECT_TRUE(log.Contains("Service SoundManager was asked for before it was built"));
    EXPECT_TRUE(log.Contains("Service AdsIntegration was asked for before it was built"));
    int soundLines = 0;
    for (const LogCapture::Line& line : log.lines)
        soundLines += line.text.find("SoundManager") != std::string::npos;
    EXPECT_EQ(soundLines, 1);
    // A sound played with no audio system is silent, not a crash.
    SoundManager::FindClip("Sound/SE/", "UI_Button");

    AppServices services(app.engine());
    SoundManager* sound = SoundManager::Instance();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->gameObject(), GameObject::FindRoot("SoundManager"));
}

// A test's fake goes into the registry in place of the real one.
TEST(AppServicesTest, AFakeHandedInReplacesTheService) {
    TestApp app;
    Leaderboard* real = Leaderboard::Instance();
    ASSERT_NE(real, nullptr);
    Leaderboard* fake = Services::MakeKept<Leaderboard>();
    app.engine().services().Add(fake);
    EXPECT_EQ(Leaderboard::Instance(), fake);
    EXPECT_EQ(app.engine().services().Order(), AppServices::Order());  // replaced in its place
}

// After the engine's shutdown every service is null, quietly: nothing is
// made for what still runs on the way out.
TEST(AppServicesTest, AfterShutdownEveryServiceIsNullWithoutAWarning) {
    TestApp app;
    app.engine().Shutdown();
    LogCapture log;
    EXPECT_EQ(AudioSystem::Instance(), nullptr);
    EXPECT_EQ(SoundManager::Instance(), nullptr);
    EXPECT_EQ(PopupManager::Instance(), nullptr);
    EXPECT_EQ(GameObject::FindRoot("AudioSystem"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

// A service whose object was destroyed is gone: null with a warning, not remade.
TEST(AppServicesTest, ADestroyedServiceIsNotRemade) {
    TestApp app;
    GameObject::Destroy(SceneDirector::Instance()->gameObject());
    app.Step();
    LogCapture log;
    EXPECT_EQ(SceneDirector::Instance(), nullptr);
    EXPECT_EQ(GameObject::FindRoot("SceneDirector"), nullptr);
    EXPECT_TRUE(log.Contains("Service SceneDirector has gone"));
}

// A per-scene manager is the loaded scene's: made under its "Root" on the first
// ask, found there after, and a new one for the next scene.
TEST(AppServicesTest, APerSceneManagerIsMadeInEachSceneOnTheFirstAsk) {
    TestApp app;
    app.engine().scenes().Register("A", [] { GameObject::Create("Root"); });
    app.engine().scenes().Register("B", [] { GameObject::Create("Root"); });
    app.engine().scenes().LoadAsync("A");
    app.Step(2);
    EXPECT_EQ(PopupManager::Find(), nullptr);
    PopupManager* first = PopupManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->parent(), SceneRoot::Find());
    EXPECT_EQ(first->gameObject()->name(), "PopupRoot");
    EXPECT_EQ(PopupManager::Instance(), first);
    EXPECT_EQ(PopupManager::Find(), first);
    Handle<PopupManager> firstHandle(first);
    app.engine().scenes().LoadAsync("B");
    app.Step(2);
    EXPECT_FALSE(firstHandle);  // gone with its scene
    EXPECT_EQ(PopupManager::Find(), nullptr);
    PopupManager* second = PopupManager::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->gameObject()->parent(), SceneRoot::Find());
}

// Without the program's registration there is no per-scene manager either.
TEST(AppServicesTest, APerSceneManagerNobodyRegisteredIsNullAndNotMade) {
    TestApp app(1, HarnessServices::NotBuilt);
    GameObject::Create("Root");
    LogCapture log;
    EXPECT_EQ(PopupManager::Instance(), nullptr);
    EXPECT_EQ(MsgBox::Instance(), nullptr);
    EXPECT_EQ(PatchManager::Instance(), nullptr);
    EXPECT_EQ(SceneRoot::FindChild("PopupRoot"), nullptr);
    EXPECT_EQ(SceneRoot::FindChild("MsgBoxRoot"), nullptr);
    EXPECT_EQ(GameObject::FindRoot("PatchManager"), nullptr);
    EXPECT_TRUE(log.Contains("Service PopupManager was asked for before it was built"));
    EXPECT_TRUE(log.Contains("Service MsgBox was asked for before it was built"));
}

}  // namespace
