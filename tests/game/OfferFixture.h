// The scene "Game" with the fake platform of its fixture and the advertisement settings: the primary network
// starts with the game scene and the test decides which placements are ready
// and how a shown advertisement ends. Helpers reach the open popups, press
// their buttons through their click handlers and spend plays as plain taps.
#pragma once

#include <string>
#include <vector>

#include "board/Block.h"
#include "board/GameFactor.h"
#include "board/InGameData.h"
#include "engine/Settings.h"
#include "framework/PopupManager.h"
#include "platform/FakePlatform.h"
#include "platform/Platform.h"
#include "services/AdsIntegration.h"
#include "services/ServiceHooks.h"
#include "tests/game/GameSceneFixture.h"
#include "toolkit/UIButton.h"
#include "toolkit/UILabel.h"

class OfferFixture : public GameSceneFixture {
  protected:
    using ShowResult = PrimaryAdNetwork::ShowResult;
    static constexpr const char* kRewarded = "rewardedVideo";
    static constexpr const char* kInterstitial = "inter";
    static constexpr const char* kBanner = "bottom";

    OfferFixture() {
        Settings::Reset();
        ServiceHooks::Reset();
        Settings::Set("ads.primary.gameId.android", "1234567");
        Settings::Set("ads.primary.interstitialId", kInterstitial);
        Settings::Set("ads.primary.bannerId", kBanner);
    }
    ~OfferFixture() override {
        app.engine().Shutdown();
        ServiceHooks::Reset();
        Settings::Reset();
    }

    void SetUp() override {
        GameSceneFixture::SetUp();
        SkipTutorial();
        Option::SetOption(std::string_view("ServicesPolicy"), short(1));  // terms accepted
    }

    void SetReady(const char* placement, bool ready) {
        if (ready)
            fakes->primaryAds->readyPlacements.insert(placement);
        else
            fakes->primaryAds->readyPlacements.erase(placement);
    }
    int Shown(const std::string& placement) const {
        int n = 0;
        for (const auto& p : fakes->primaryAds->shown) n += p == placement;
        return n;
    }
    // The primary network ends the advertisement on screen; the mediation's result
    // (0.01 s) and the popup's grant (0.1 s) have run when this returns.
    void Finish(const char* placement, ShowResult result) {
        fakes->primaryAds->Finish(placement, result);
        app.RunSeconds(0.2f);
    }

    InGameData* Data() const { return Scene() ? Scene()->_inGameData.Get() : nullptr; }
    GameFactor* Factor() const { return Scene() ? Scene()->_gameFactor.Get() : nullptr; }
    PopupManager* Popups() const { return PopupManager::Find(); }
    template <class T>
    T* Open() const {
        PopupManager* m = Popups();
        return m ? m->GetPopupScript<T>() : nullptr;
    }
    int OpenPopupCount() const { return Popups() ? Popups()->CheckOpenPopupCount() : 0; }

    // Runs the click handlers of the popup's button at `path`, as a tap would.
    void Press(Component* popup, const std::string& path) {
        ASSERT_NE(popup, nullptr) << path;
        GameObject* o = popup->gameObject()->Find(path);
        ASSERT_NE(o, nullptr) << path;
        auto* button = o->GetComponent<UIButton>();
        ASSERT_NE(button, nullptr) << path;
        auto handlers = button->onClick;
        ASSERT_FALSE(handlers.empty()) << path << " is not wired";
        for (auto& h : handlers) h();
    }
    static std::string LabelText(Component* popup, const std::string& path) {
        GameObject* o = popup ? popup->gameObject()->Find(path) : nullptr;
        UILabel* label = o ? o->GetComponent<UILabel>() : nullptr;
        return label ? label->text() : "<no label " + path + ">";
    }

    // A board index holding a small block, or -1.
    int SmallBlockIndex() const { return FindSmallNormalBlock(); }
    // A tap the board takes on a small block: one play spent, no score.
    void PlainTap() {
        // Between landings the board takes no tap: wait for it as a player would.
        ASSERT_TRUE(app.StepUntil(
            [this] { return Board() && Board()->boardState() == BoardManager::BoardState::None; }, 600));
        const int index = SmallBlockIndex();
        ASSERT_GE(index, 0);
        ASSERT_TRUE(Board()->core().CanTap(index));
        Board()->OnTouchBlock(index);
    }
    // Leaves the game at one play and spends it.
    void SpendLastPlay() {
        ASSERT_NE(Data(), nullptr);
        SetCounter("plays", 1);
        PlainTap();
    }
};
