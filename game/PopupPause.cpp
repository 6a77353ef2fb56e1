/*
 * Runs the pause popup, whose buttons flip switches, open other pages and boxes, or start a new
 * game. The switch, counter and stock methods work on the profile held by Global, so the popup has
 * no copy of its own to keep in step. Message receives the presses; a flipped switch stays in
 * memory until Close or OnReset saves it. A new game passes through AskReset, the player's answer,
 * Reset and OnReset. InitPopup also watches for switch changes, so the pictures follow those made
 * elsewhere.
 */
#include "game/PopupPause.h"

#include <string>

#include "engine/Application.h"
#include "engine/Format.h"
#include "engine/Settings.h"
#include "engine/TypeRegistry.h"
#include "engine/audio/AudioListener.h"
#include "framework/DefaultFocus.h"
#include "framework/MsgBox.h"
#include "framework/PopupManager.h"
#include "framework/SceneDirector.h"
#include "framework/base/Log.h"
#include "game/DailyRun.h"
#include "game/GameScene.h"
#include "game/Global.h"
#include "game/LinkOpener.h"
#include "game/PopupService.h"
#include "game/Tutorial.h"
#include "services/AdsIntegration.h"
#include "services/Sender.h"
#include "services/ServiceHooks.h"
#include "toolkit/UIButton.h"
#include "toolkit/UILabel.h"
#include "toolkit/UISprite.h"

QD_REGISTER_COMPONENT(PopupPause)

namespace {
// The switch buttons under "Menu", by eMenu.
constexpr const char* kMenuButton[PopupPause::kMenuCount] = {"Sound", "Vibrate", "Notice", "Ad"};

// Guards the index made from an enum value, since eMenu also has the value max, one past the last
// button.
bool InRange(int i, int n) {
    return i >= 0 && i < n;
}

PlayerProfile& Profile() {
    return Global::Instance().profile();
}
}  // namespace

void PopupPause::LoadOption() {
    Profile().EnsureLoaded();
}

void PopupPause::SaveOption() {
    Profile().SaveSwitches();
}

bool PopupPause::IsMenuOn(eMenu menu) {
    return Profile().IsOn(menu);
}

// Changes the profile directly and repaints nothing, so Message calls SetMenuOnoff after each
// flip.
void PopupPause::FlipMenu(eMenu menu) {
    Profile().Flip(menu);
}

// Goes through Global, which also holds the watchers that InitPopup registers, and not straight to
// the profile as FlipMenu does.
void PopupPause::SetMenuOn(eMenu menu, bool isOn) {
    Global::Instance().SetSwitch(menu, isOn);
}

int PopupPause::GameCount() {
    return Profile().GameCount();
}

void PopupPause::AddGameCount(int count) {
    Profile().AddGameCount(count);
}

int PopupPause::ResumeCount() {
    return Profile().ResumeCount();
}

void PopupPause::AddResumeCount(int count) {
    Profile().AddResumeCount(count);
}

int PopupPause::ItemCount(eItem item, int limit) {
    return Profile().ItemCount(item, limit);
}

void PopupPause::AddItemCount(eItem item, int limit, int count) {
    Profile().AddItemCount(item, limit, count);
}

// Only marks the values as stale: they stay in memory until the next accessor reads the store
// again. ResetClassData puts them back to their initial values at once.
void PopupPause::ReloadOption() {
    Profile().MarkStale();
}

void PopupPause::ResetClassData() {
    Profile().Forget();
}

// ---- the popup ----

std::string PopupPause::MenuSpriteName(eMenu menu, bool isOn) {
    // The advertisement pictures do not follow the name plus "_on" or "_off" pattern used for the
    // others, such as "sound_on".
    if (menu == eMenu::ad) return isOn ? "ads" : "ads_off";
    return std::string(Name(menu)) + (isOn ? "_on" : "_off");
}

void PopupPause::InitPopup() {
    if (GameObject* version = gameObject()->Find("Version"))
        if (auto* label = version->GetComponent<UILabel>())
            label->SetText(Format("V{0}", Application::version()));
    GameObject* menu = gameObject()->Find("Menu");
    if (!menu) Log::Warning("PopupPause: the template has no Menu");
    // A button that is not found leaves an empty handle, which SetMenuOnoff skips; the remaining
    // switches still work.
    for (int i = 0; i < kMenuCount; ++i)
        menus[i] = Handle<GameObject>(menu ? menu->Find(kMenuButton[i]) : nullptr);
    for (int i = 0; i < kMenuCount; ++i) SetMenuOnoff(static_cast<eMenu>(i), IsMenuOn(static_cast<eMenu>(i)));
    // The flag allows one watcher per popup, even when InitPopup runs again.
    if (!_watchesSwitches) {
        _watchesSwitches = true;
        // The watcher can outlive the popup, so it holds a handle and not a bare pointer. Its
        // result tells the caller whether the popup still exists.
        Global::Instance().WatchSwitches([self = Handle<PopupPause>(this)](eMenu menu, bool isOn) {
            PopupPause* pause = self.Get();
            if (pause) pause->SetMenuOnoff(menu, isOn);
            return pause != nullptr;
        });
    }
}

void PopupPause::SetMenuOnoff(eMenu menu, bool isOn) {
    const int index = static_cast<int>(menu);
    if (!InRange(index, kMenuCount)) return;
    GameObject* button = menus[index].Get();
    if (!button) return;
    const std::string sprite = MenuSpriteName(menu, isOn);
    // The button's normal picture and the sprite on screen are set together, so that the two
    // agree.
    if (auto* b = button->GetComponent<UIButton>()) b->normalSprite = sprite;
    if (auto* s = button->GetComponent<UISprite>()) s->SetSpriteName(sprite);
}

void PopupPause::Message(GameObject* btn) {
    if (!btn) return;
    const std::string& name = btn->name();
    if (name == "Close") {
        // Saved before the popup goes, as the presses so far changed the switches only in memory.
        SaveOption();
        Global::Instance()._gamePause = false;
        if (PopupManager* manager = PopupManager::Find())
            manager->Close(gameObject(), PopupManager::PopupAnimation::Close);
    } else if (name == "Reset") {
        AskReset();
    } else if (name == "Sound") {
        FlipMenu(eMenu::sound);
        // Read back after the flip, so that the picture and the volume follow the same stored
        // state.
        const bool on = IsMenuOn(eMenu::sound);
        SetMenuOnoff(eMenu::sound, on);
        AudioListener::SetVolume(on ? 1.0f : 0.0f);
    } else if (name == "Vibrate") {
        FlipMenu(eMenu::wave);
        SetMenuOnoff(eMenu::wave, IsMenuOn(eMenu::wave));
    } else if (name == "Notice") {
        FlipMenu(eMenu::noti);
        SetMenuOnoff(eMenu::noti, IsMenuOn(eMenu::noti));
    } else if (name == "Daily") {
        DailyRun::Ask();
    } else if (name == "HowToPlay") {
        // The pages open above this popup, which is still there when they close.
        if (Tutorial* tutorial = Tutorial::Instance())
            tutorial->ShowAgain(Tutorial::eTutorial::Prefab_Tutorial_Basic);
    } else if (name == "Help") {
        const std::string address = Settings::Get("support.mail");
        // With no address set, the link is empty and the message says so. Otherwise the message
        // names the address, so the player can write by other means.
        LinkOpener::Open(address.empty() ? std::string() : Sender::MailToUrl(),
                         address.empty() ? std::string("No support address is set")
                                         : "No mail program could be opened.\nWrite to " + address);
    } else if (name == "Ad") {
        // This button starts the purchase and flips no switch; once advertisements are off, it
        // does nothing.
        if (Global::Instance().IsAds()) PopupService::BuyNoAds();
    } else if (name == "Restore") {
        if (Global::Instance().IsAds())
            PopupService::RestoreNoAds();
        else
            ServiceHooks::ShowInstantMessage("Advertisements are already off", PopupService::kMessageSeconds);
    }
}

void PopupPause::AskReset() {
    // The handle blocks a second question while the first box still exists.
    if (_resetQuestion.Get()) return;
    MsgBox* boxes = MsgBox::Instance();
    if (!boxes) return;
    // The box may be answered after this popup is gone, so the callback checks the handle before
    // it touches the popup.
    Handle<PopupPause> self(this);
    GameObject* box = boxes->Show(MsgBox::MSGBOXTYPE::MsgBox_Two, kResetQuestion,
                                  [self](GameObject* shown, GameObject* btn) {
                                      const bool yes = btn && btn->name() == "Yes";
                                      // The box closes first, whatever the answer, and even when
                                      // the pause popup no longer exists.
                                      if (MsgBox* owner = MsgBox::Find()) owner->Close(shown);
                                      PopupPause* pause = self.Get();
                                      if (!pause) return;
                                      if (yes) {
                                          pause->Reset();
                                      } else if (pause->closeOnCancel) {
                                          // Opened only to ask (Ctrl+N): back to the game.
                                          if (GameObject* close = pause->gameObject()->Find("Close"))
                                              pause->Message(close);
                                      }
                                  });
    if (!box) return;
    boxes->ChangeLabelButton(box, "New game", "Cancel");
    DefaultFocus::Set(box, "Close");  // Enter must not throw the game away
    _resetQuestion = box;
}

void PopupPause::Reset() {
    // The answer ends this game: a quit behind the advertisement must not resume it.
    GameScene::DropSavedGame();
    if (Global::Instance().IsAds()) {
        if (AdsIntegration* ads = AdsIntegration::Instance())
            if (ads->IsReady(AdsIntegration::AdsType::INTERSTIRIAL)) ads->ShowInterstitial();
        // The new game does not wait for the advertisement's result: OnReset is scheduled whether
        // or not one was ready. The flag keeps a repeated call from scheduling it twice.
        if (!isInvokeReset) {
            isInvokeReset = true;
            Invoke(&PopupPause::OnReset, kResetDelay);
        }
    } else if (!isReset) {
        // Without advertisements there is nothing to wait for, so the new game starts in this same
        // call, and only once.
        isReset = true;
        OnReset();
    }
}

void PopupPause::OnReset() {
    // This path leaves the popup without its "Close" button, so the switches have to be saved here
    // as well.
    SaveOption();
    GameScene::DropSavedGame();  // the new game replaces it
    // The pause flag lives in Global and not in the scene, so it is cleared here before the new
    // scene starts.
    Global::Instance()._gamePause = false;
    SceneDirector::ChangeScene("Game", SceneDirector::LoadingType::FadeEffect);
}
