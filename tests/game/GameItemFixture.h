// The game scene with its item buttons: a stored high score before the game
// starts, the four buttons of "Item", the confirmation popups through the
// popup manager and clicks on buttons by name, as a tap would run them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "board/GameFactor.h"
#include "board/InGameData.h"
#include "engine/Prefs.h"
#include "framework/PopupBase.h"
#include "framework/PopupManager.h"
#include "framework/base/Option.h"
#include "game/GameItem.h"
#include "game/PopupItemBreakLock.h"
#include "game/PopupItemHeartPlus.h"
#include "game/PopupItemMakeBigBlock.h"
#include "game/PopupItemRefresh.h"
#include "game/PopupPause.h"
#include "tests/game/GameSceneFixture.h"
#include "toolkit/UIButton.h"
#include "toolkit/UILabel.h"
#include "toolkit/UISprite.h"

class GameItemFixture : public GameSceneFixture {
  protected:
    using eItem = PopupPause::eItem;

    void SetStoredHighScore(int score) {
        // The stored high score only grows; a lower one needs the old one deleted first.
        Prefs::DeleteKey(Option::Key(std::string_view(Global::Name(Global::OPTION::HighScore))));
        Prefs::Save();
        Global::Instance().SetOption(Global::OPTION::HighScore, std::to_string(score));
    }
    // The terms agreement is behind us, so the start gate goes on to the game.
    static void AcceptTerms() { Option::SetOption(std::string_view("ServicesPolicy"), short(1)); }
    // A game whose stored high score is `highScore`, run until the first settle was handled.
    // A new game (a game still in progress would be resumed instead).
    void StartWithHighScore(int highScore) {
        GameScene::DropSavedGame();
        SkipTutorial();
        AcceptTerms();
        SetStoredHighScore(highScore);
        ASSERT_TRUE(StartAndSettle());
    }
    // A high score that unlocks every item.
    static constexpr int kAllOpen = 1000000;

    GameFactor& Factor() const { return *Scene()->_gameFactor; }
    InGameData& Data() const { return *Scene()->_inGameData; }
    GameObject* Button(eItem item) const { return Scene()->ItemButton(item); }
    GameObject* Child(eItem item, const char* path) const {
        GameObject* b = Button(item);
        return b ? b->Find(path) : nullptr;
    }
    bool Shown(eItem item, const char* path) const {
        GameObject* o = Child(item, path);
        return o && o->activeSelf();
    }
    std::string SpriteName(eItem item) const {
        GameObject* b = Button(item);
        UISprite* s = b ? b->GetComponent<UISprite>() : nullptr;
        return s ? s->spriteName() : std::string("<none>");
    }
    std::string NormalSprite(eItem item) const {
        GameObject* b = Button(item);
        UIButton* u = b ? b->GetComponent<UIButton>() : nullptr;
        return u ? u->normalSprite : std::string("<none>");
    }
    std::string LabelText(GameObject* o) const {
        UILabel* l = o ? o->GetComponentInChildren<UILabel>(true) : nullptr;
        return l ? l->text() : std::string("<none>");
    }
    std::string CountText(eItem item) const { return LabelText(Child(item, "CountLable")); }
    int Stock(eItem item) const { return PopupPause::ItemCount(item, GameItem::Limit(Factor(), item)); }

    // Runs the click handlers of a button, as a tap on it would.
    static void Click(GameObject* o) {
        ASSERT_NE(o, nullptr);
        UIButton* button = o->GetComponent<UIButton>();
        ASSERT_NE(button, nullptr) << o->name();
        auto handlers = button->onClick;
        ASSERT_FALSE(handlers.empty()) << o->name() << " is not wired";
        for (auto& h : handlers) h();
    }
    void ClickItem(eItem item) { Click(Button(item)); }
    static void ClickIn(Component* popup, const char* path) {
        ASSERT_NE(popup, nullptr);
        Click(popup->gameObject()->Find(path));
    }

    static PopupManager* Manager() { return PopupManager::Find(); }
    template <class T>
    T* Popup() const {
        PopupManager* m = Manager();
        return m ? m->GetPopupScript<T>() : nullptr;
    }
    int OpenPopups() const {
        PopupManager* m = Manager();
        return m ? m->CheckOpenPopupCount() : 0;
    }
    // The popup that the button of `item` opens, or null.
    PopupBase* ItemPopup(eItem item) const {
        switch (item) {
            case eItem::Refresh:
                return Popup<PopupItemRefresh>();
            case eItem::MakeBigBlock:
                return Popup<PopupItemMakeBigBlock>();
            case eItem::BreakLock:
                return Popup<PopupItemBreakLock>();
            case eItem::HeartPlus:
                return Popup<PopupItemHeartPlus>();
            default:
                return nullptr;
        }
    }
    // Lets open and close animations finish.
    void Settle(float seconds = 1.5f) { app.RunSeconds(seconds); }
};
