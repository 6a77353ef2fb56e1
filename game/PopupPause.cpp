#include "game/PopupPause.h"

#include <algorithm>
#include <string>

#include "engine/TypeRegistry.h"
#include "framework/Option.h"

QD_REGISTER_COMPONENT(PopupPause)

namespace {
using OptionType = Option::OptionType;

constexpr OptionType kMenuOption[PopupPause::kMenuCount] = {
    OptionType::Option_Sound, OptionType::Option_Vibrate, OptionType::Option_Notice, OptionType::Option_Ads};

bool InRange(int i, int n) { return i >= 0 && i < n; }
}  // namespace

const char* PopupPause::Name(eMenu menu) {
    switch (menu) {
        case eMenu::sound: return "sound";
        case eMenu::wave: return "wave";
        case eMenu::noti: return "noti";
        case eMenu::ad: return "ad";
        case eMenu::max: break;
    }
    return "";
}

const char* PopupPause::Name(eItem item) {
    switch (item) {
        case eItem::Refresh: return "Refresh";
        case eItem::MakeBigBlock: return "MakeBigBlock";
        case eItem::BreakLock: return "BreakLock";
        case eItem::HeartPlus: return "HeartPlus";
        case eItem::max: break;
    }
    return "";
}

const char* PopupPause::OptionName(eMenu menu) {
    switch (menu) {
        case eMenu::sound: return "Sound";
        case eMenu::wave: return "Vibrate";
        case eMenu::noti: return "Notice";
        case eMenu::ad: return "Ads";
        case eMenu::max: break;
    }
    return "";
}

std::string PopupPause::ItemKey(eItem item) { return "itemCount_" + std::string(Name(item)); }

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
    SaveOption();
}

int PopupPause::GameCount() {
    LoadOption();
    return gameCount;
}

void PopupPause::AddGameCount(int count) {
    LoadOption();
    gameCount += count;
    Option::SetOption(OptionType::GameCount, gameCount);
}

int PopupPause::ResumeCount() {
    LoadOption();
    return resumeCount;
}

void PopupPause::AddResumeCount(int count) {
    LoadOption();
    resumeCount += count;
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
