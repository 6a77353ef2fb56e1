#include "game/PopupPause.h"

#include <algorithm>
#include <string>

#include "board/Saturate.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "engine/Prefs.h"
#include "engine/Settings.h"
#include "engine/TypeRegistry.h"
#include "engine/audio/AudioListener.h"
#include "framework/DefaultFocus.h"
#include "framework/MsgBox.h"
#include "framework/PopupManager.h"
#include "framework/SceneDirector.h"
#include "framework/base/Log.h"
#include "framework/base/Option.h"
#include "game/DailyRun.h"
#include "game/GameScene.h"
#include "game/Global.h"
#include "game/LinkOpener.h"
#include "game/PopupResult.h"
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
using OptionType = Option::OptionType;

// The switch buttons under "Menu", by eMenu.
constexpr const char* kMenuButton[PopupPause::kMenuCount] = {"Sound", "Vibrate", "Notice", "Ad"};

constexpr OptionType kMenuOption[PopupPause::kMenuCount] = {
    OptionType::Option_Sound, OptionType::Option_Vibrate, OptionType::Option_Notice, OptionType::Option_Ads};

bool InRange(int i, int n) {
    return i >= 0 && i < n;
}
}  // namespace

const char* PopupPause::Name(eMenu menu) {
    switch (menu) {
        case eMenu::sound:
            return "sound";
        case eMenu::wave:
            return "wave";
        case eMenu::noti:
            return "noti";
        case eMenu::ad:
            return "ad";
        case eMenu::max:
            break;
    }
    return "";
}

const char* PopupPause::Name(eItem item) {
    switch (item) {
        case eItem::Refresh:
            return "Refresh";
        case eItem::MakeBigBlock:
            return "MakeBigBlock";
        case eItem::BreakLock:
            return "BreakLock";
        case eItem::HeartPlus:
            return "HeartPlus";
        case eItem::max:
            break;
    }
    return "";
}

const char* PopupPause::OptionName(eMenu menu) {
    switch (menu) {
        case eMenu::sound:
            return "Sound";
        case eMenu::wave:
            return "Vibrate";
        case eMenu::noti:
            return "Notice";
        case eMenu::ad:
            return "Ads";
        case eMenu::max:
            break;
    }
    return "";
}

std::string PopupPause::ItemKey(eItem item) {
    return "itemCount_" + std::string(Name(item));
}

void PopupPause::LoadOption() {
    if (isLoad) return;
    isLoad = true;
    for (int i = 0; i < kMenuCount; ++i) isMenuOn[i] = Option::GetOption(kMenuOption[i], 1) == 1;
    gameCount = Option::GetOption(OptionType::GameCount, 0);
    resumeCount = Option::GetOption(OptionType::ResumeCount, 0);
    for (eItem item : {eItem::HeartPlus, eItem::BreakLock, eItem::MakeBigBlock, eItem::Refresh})
        itemCount[Index(item)] = Option::GetOption(std::string_view(ItemKey(item)), -1);
}

void PopupPause::SaveOption() {
    LoadOption();
    for (int i = 0; i < kMenuCount; ++i) Option::SetOption(kMenuOption[i], isMenuOn[i] ? 1 : 0);
}

bool PopupPause::IsMenuOn(eMenu menu) {
    LoadOption();
    return InRange(Index(menu), kMenuCount) && isMenuOn[Index(menu)];
}

void PopupPause::FlipMenu(eMenu menu) {
    LoadOption();
    if (InRange(Index(menu), kMenuCount)) isMenuOn[Index(menu)] = !isMenuOn[Index(menu)];
}

void PopupPause::SetMenuOn(eMenu menu, bool isOn) {
    LoadOption();
    if (!InRange(Index(menu), kMenuCount)) return;
    isMenuOn[Index(menu)] = isOn;
    // Open popups show the change at once (the purchase may end while one is up).
    if (PopupManager* manager = PopupManager::Find()) {
        if (auto* pause = manager->GetPopupScript<PopupPause>()) pause->SetMenuOnoff(menu, isOn);
        if (menu == eMenu::ad)
            if (auto* result = manager->GetPopupScript<PopupResult>()) result->SetAdsMenuOnoff(isOn);
    }
    SaveOption();
}

int PopupPause::GameCount() {
    LoadOption();
    return gameCount;
}

void PopupPause::AddGameCount(int count) {
    LoadOption();
    gameCount = Saturate::Add(gameCount, count);
    Prefs::MarkGrowOnly(Option::Key(OptionType::GameCount));
    Option::SetOption(OptionType::GameCount, gameCount);
}

int PopupPause::ResumeCount() {
    LoadOption();
    return resumeCount;
}

void PopupPause::AddResumeCount(int count) {
    LoadOption();
    resumeCount = Saturate::Add(resumeCount, count);
    Prefs::MarkGrowOnly(Option::Key(OptionType::ResumeCount));
    Option::SetOption(OptionType::ResumeCount, resumeCount);
}

int PopupPause::ItemCount(eItem item, int limit) {
    LoadOption();
    if (!InRange(Index(item), kItemCount)) return 0;
    const int stored = itemCount[Index(item)];
    return stored >= 0 ? stored : limit;
}

void PopupPause::AddItemCount(eItem item, int limit, int count) {
    LoadOption();
    if (!InRange(Index(item), kItemCount)) return;
    int& stock = itemCount[Index(item)];
    if (stock < 0) stock = limit;  // never written (or unreadable): full
    stock = std::clamp(stock + count, 0, std::max(limit, 0));
    Option::SetOption(std::string_view(ItemKey(item)), stock);
}

void PopupPause::ResetClassData() {
    isLoad = false;
    isMenuOn = {true, true, true, true};
    gameCount = 0;
    resumeCount = 0;
    itemCount = {-1, -1, -1, -1};
}

// ---- the popup ----

std::string PopupPause::MenuSpriteName(eMenu menu, bool isOn) {
    if (menu == eMenu::ad) return isOn ? "ads" : "ads_off";
    return std::string(Name(menu)) + (isOn ? "_on" : "_off");
}

void PopupPause::InitPopup() {
    if (GameObject* version = gameObject()->Find("Version"))
        if (auto* label = version->GetComponent<UILabel>())
            label->SetText(Format("V{0}", Application::version()));
    GameObject* menu = gameObject()->Find("Menu");
    if (!menu) Log::Warning("PopupPause: the template has no Menu");
    for (int i = 0; i < kMenuCount; ++i)
        menus[i] = Handle<GameObject>(menu ? menu->Find(kMenuButton[i]) : nullptr);
    LoadOption();
    for (int i = 0; i < kMenuCount; ++i) SetMenuOnoff(static_cast<eMenu>(i), isMenuOn[i]);
}

void PopupPause::SetMenuOnoff(eMenu menu, bool isOn) {
    if (!InRange(Index(menu), kMenuCount)) return;
    GameObject* button = menus[Index(menu)].Get();
    if (!button) return;
    const std::string sprite = MenuSpriteName(menu, isOn);
    if (auto* b = button->GetComponent<UIButton>()) b->normalSprite = sprite;
    if (auto* s = button->GetComponent<UISprite>()) s->SetSpriteName(sprite);
}

void PopupPause::Message(GameObject* btn) {
    if (!btn) return;
    const std::string& name = btn->name();
    if (name == "Close") {
        SaveOption();
        Global::Instance()._gamePause = false;
        if (PopupManager* manager = PopupManager::Find())
            manager->Close(gameObject(), PopupManager::PopupAnimation::Close);
    } else if (name == "Reset") {
        AskReset();
    } else if (name == "Sound") {
        FlipMenu(eMenu::sound);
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
        LinkOpener::Open(address.empty() ? std::string() : Sender::MailToUrl(),
                         address.empty() ? std::string("No support address is set")
                                         : "No mail program could be opened.\nWrite to " + address);
    } else if (name == "Ad") {
        if (Global::Instance().IsAds()) PopupService::BuyNoAds();
    } else if (name == "Restore") {
        if (Global::Instance().IsAds())
            PopupService::RestoreNoAds();
        else
            ServiceHooks::ShowInstantMessage("Advertisements are already off", PopupService::kMessageSeconds);
    }
}

void PopupPause::AskReset() {
    if (_resetQuestion.Get()) return;
    MsgBox* boxes = MsgBox::Instance();
    if (!boxes) return;
    Handle<PopupPause> self(this);
    GameObject* box = boxes->Show(MsgBox::MSGBOXTYPE::MsgBox_Two, kResetQuestion,
                                  [self](GameObject* shown, GameObject* btn) {
                                      const bool yes = btn && btn->name() == "Yes";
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
        if (!isInvokeReset) {
            isInvokeReset = true;
            Invoke(&PopupPause::OnReset, kResetDelay);
        }
    } else if (!isReset) {
        isReset = true;
        OnReset();
    }
}

void PopupPause::OnReset() {
    SaveOption();
    GameScene::DropSavedGame();  // the new game replaces it
    Global::Instance()._gamePause = false;
    SceneDirector::ChangeScene("Game", SceneDirector::LoadingType::FadeEffect);
}
