#include "game/PopupPause.h"

#include <algorithm>
#include <string>

#include "framework/Option.h"

namespace {
int Index(PopupPause::eMenu menu) { return static_cast<int>(menu) & 3; }
int Index(PopupPause::eItem item) { return static_cast<int>(item) & 3; }
std::string ItemKey(PopupPause::eItem item) { return std::string("itemCount_") + PopupPause::Name(item); }
}  // namespace

const char* PopupPause::Name(eItem item) {
    switch (item) {
        case eItem::Refresh: return "Refresh";
        case eItem::MakeBigBlock: return "MakeBigBlock";
        case eItem::BreakLock: return "BreakLock";
        case eItem::HeartPlus: return "HeartPlus";
        default: return "";
    }
}

const char* PopupPause::OptionName(eMenu menu) {
    switch (menu) {
        case eMenu::sound: return "Sound";
        case eMenu::wave: return "Vibrate";
        case eMenu::noti: return "Notice";
        case eMenu::ad: return "Ads";
        default: return "";
    }
}

void PopupPause::LoadOption() {
    if (isLoad) return;
    isLoad = true;
    for (int m = 0; m < kMenuCount; ++m)
        isMenuOn[m] = Option::GetOption(std::string_view(OptionName(static_cast<eMenu>(m))), 1) == 1;
    gameCount = Option::GetOption(std::string_view("GameCount"), 0);
    resumeCount = Option::GetOption(std::string_view("ResumeCount"), 0);
    for (eItem item : {eItem::HeartPlus, eItem::BreakLock, eItem::MakeBigBlock, eItem::Refresh})
        itemCount[Index(item)] = Option::GetOption(std::string_view(ItemKey(item)), -1);
}

void PopupPause::SaveOption() {
    for (int m = 0; m < kMenuCount; ++m)
        Option::SetOption(std::string_view(OptionName(static_cast<eMenu>(m))), isMenuOn[m] ? 1 : 0);
}

bool PopupPause::IsMenuOn(eMenu menu) {
    LoadOption();
    return isMenuOn[Index(menu)];
}

void PopupPause::SetMenuOn(eMenu menu, bool isOn) {
    LoadOption();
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
    Option::SetOption(std::string_view("GameCount"), gameCount);
}

int PopupPause::ResumeCount() {
    LoadOption();
    return resumeCount;
}

void PopupPause::AddResumeCount(int count) {
    LoadOption();
    resumeCount += count;
    Option::SetOption(std::string_view("ResumeCount"), resumeCount);
}

int PopupPause::ItemCount(eItem item, int limit) {
    LoadOption();
    const int stored = itemCount[Index(item)];
    return stored >= 0 ? stored : limit;
}

void PopupPause::AddItemCount(eItem item, int limit, int count) {
    LoadOption();
    int& stock = itemCount[Index(item)];
    if (stock == -1) stock = limit;
    stock = std::clamp(stock + count, 0, std::max(0, limit));
    Option::SetOption(std::string_view(ItemKey(item)), stock);
}
