// A headless "Game" scene with the game scene component, its purchase
// component and tuning factors, the toolkit drawing it, fake platform
// services and the popup manager of the framework.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/GameFactor.h"
#include "engine/GameObject.h"
#include "engine/SceneLoader.h"
#include "engine/Settings.h"
#include "engine/audio/AudioListener.h"
#include "engine/backend/headless/HeadlessApp.h"
#include "framework/PopupManager.h"
#include "framework/SceneDirector.h"
#include "framework/base/Option.h"
#include "game/GameScene.h"
#include "game/GameServiceHooks.h"
#include "game/Global.h"
#include "game/PopupPause.h"
#include "game/Tutorial.h"
#include "platform/FakePlatform.h"
#include "platform/Platform.h"
#include "services/InAppPurchase.h"
#include "services/ServiceHooks.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestApp.h"
#include "toolkit/UIButton.h"
#include "toolkit/UICamera.h"
#include "toolkit/UIRoot.h"
#include "toolkit/UIToolkit.h"

class GamePopupFixture : public ::testing::Test {
  protected:
    GamePopupFixture() : fakes(Platform::UseFakes()) {
        Settings::Reset();
        ServiceHooks::Reset();
        PopupPause::ResetClassData();
        Global::Instance()._gamePause = false;
        Global::Instance()._isStartedGame = false;
    }
    ~GamePopupFixture() override {
        app.engine().Shutdown();
        AudioListener::SetVolume(1.0f);
        headless.reset();
        toolkit.reset();
        PopupPause::ResetClassData();
        ServiceHooks::Reset();
        Settings::Reset();
        Platform::UseDesktop();
    }

    void SetUp() override {
        toolkit = std::make_unique<UIToolkit>(app.engine());
        headless = std::make_unique<HeadlessApp>(app.engine(), toolkit.get());
        Settings::Set("store.productId", "remove_ads");
        Settings::Set("store.androidUrl", "https://example.org/store/quadrop");
        Settings::Set("ads.primary.gameId.android", "1234567");
        Settings::Set("ads.primary.interstitialId", "inter");
        Settings::Set("ads.primary.bannerId", "bottom");
        GameServiceHooks::Install();
        app.engine().scenes().Register("Game", [this] {
            ++gameLoads;
            // The layout of the shipped scene, plus the purchase component of the scene's object.
            GameObject* uiRoot = GameObject::Create("UI Root");
            uiRoot->AddComponent<UIRoot>();
            GameObject::Create("Camera", uiRoot)->AddComponent<UICamera>();
            GameObject* root = GameObject::Create("Root");
            GameObject::Create("GameFactor", root)->AddComponent<GameFactor>();
            root->AddComponent<InAppPurchase>();
            root->AddComponent<GameScene>();
        });
        // Every tutorial page cleared, so no page covers the game or its popups.
        for (int i = 0; i < Tutorial::kCount; ++i)
            Option::SetOption(std::string_view(Tutorial::Name(static_cast<Tutorial::eTutorial>(i))), 1);
        SceneManager::LoadSceneAsync("Game");
        app.RunSeconds(0.5f);  // past the start gate: the first game is under way
        gameLoads = 0;
    }

    GameScene* Scene() const {
        GameObject* o = GameObject::FindRoot("Root");
        return o ? o->GetComponent<GameScene>() : nullptr;
    }
    PopupManager* Manager() const { return PopupManager::Instance(); }
    template <class T>
    T* Show() {
        return Manager()->Show<T>(PopupManager::PopupAnimation::Open, true);
    }
    // Runs the click handlers of the popup's button at `path`, as a tap would.
    void Press(Component* popup, const std::string& path) {
        ASSERT_NE(popup, nullptr);
        GameObject* o = popup->gameObject()->Find(path);
        ASSERT_NE(o, nullptr) << path;
        auto* button = o->GetComponent<UIButton>();
        ASSERT_NE(button, nullptr) << path;
        auto handlers = button->onClick;
        ASSERT_FALSE(handlers.empty()) << path << " is not wired";
        for (auto& h : handlers) h();
    }
    // Lets a started scene change finish.
    void RunChange() {
        app.StepUntil([] { return !SceneDirector::Instance()->IsChangeScene(); }, 2000);
        app.Step(2);
    }
    void MakeInterstitialReady() {
        fakes.primaryAds->initialized = true;
        fakes.primaryAds->readyPlacements.insert("inter");
    }
    int InterstitialsShown() const {
        int n = 0;
        for (const auto& p : fakes.primaryAds->shown) n += p == "inter";
        return n;
    }

    TestApp app;
    FakePlatform& fakes;
    std::unique_ptr<UIToolkit> toolkit;
    std::unique_ptr<HeadlessApp> headless;
    LogCapture log;
    int gameLoads = 0;
};
