/*
 * Keeps the player's switches, counters and item stock in memory on top of the option store, and
 * passes the high score straight through to it. The accessors of the cached values call
 * EnsureLoaded first, so the first of them fills the whole cache. Changes to counters and stock go
 * to memory and store together, while switch changes wait for SaveSwitches. Items are stored under
 * keys built from their names, and switches through a table in enum order.
 */
#include "game/PlayerProfile.h"

#include <algorithm>
#include <charconv>

#include "board/Saturate.h"
#include "engine/Debug.h"
#include "engine/Prefs.h"
#include "framework/base/Option.h"

namespace {
using OptionType = Option::OptionType;

// The position is the eMenu value, because loading and saving use one index for this table and for
// _isOn. A new switch needs its entry at the same place.
constexpr OptionType kMenuOption[PlayerProfile::kMenuCount] = {
    OptionType::Option_Sound, OptionType::Option_Vibrate, OptionType::Option_Notice, OptionType::Option_Ads};
}  // namespace

const char* PlayerProfile::Name(eMenu menu) {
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

// These names are part of the stored keys (see ItemKey). Changing one makes the stock saved under
// the old name unreachable, and the item reads as never written.
const char* PlayerProfile::Name(eItem item) {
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

const char* PlayerProfile::OptionName(eMenu menu) {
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

std::string PlayerProfile::ItemKey(eItem item) {
    return "itemCount_" + std::string(Name(item));
}

void PlayerProfile::EnsureLoaded() {
    if (_loaded) return;
    _loaded = true;
    // Only a stored 1 means on; a stored 2 or 0 reads as off.
    for (int i = 0; i < kMenuCount; ++i) _isOn[i] = Option::GetOption(kMenuOption[i], 1) == 1;
    _gameCount = Option::GetOption(OptionType::GameCount, 0);
    _resumeCount = Option::GetOption(OptionType::ResumeCount, 0);
    // The view points into a temporary string, which lives until the end of the whole statement,
    // so it stays valid during the call.
    for (eItem item : {eItem::HeartPlus, eItem::BreakLock, eItem::MakeBigBlock, eItem::Refresh})
        _itemCount[Index(item)] = Option::GetOption(std::string_view(ItemKey(item)), -1);
}

// Assigning a fresh object also clears _loaded, so the next accessor reads the store again. Switch
// flips that were not saved are lost.
void PlayerProfile::Forget() {
    *this = PlayerProfile();
}

void PlayerProfile::SaveSwitches() {
    // Without this load, a save before the first read would write the initial "on" values over the
    // player's stored choices.
    EnsureLoaded();
    for (int i = 0; i < kMenuCount; ++i) Option::SetOption(kMenuOption[i], _isOn[i] ? 1 : 0);
}

bool PlayerProfile::IsOn(eMenu menu) {
    EnsureLoaded();
    return InRange(Index(menu), kMenuCount) && _isOn[Index(menu)];
}

void PlayerProfile::SetOn(eMenu menu, bool isOn) {
    EnsureLoaded();
    if (InRange(Index(menu), kMenuCount)) _isOn[Index(menu)] = isOn;
}

void PlayerProfile::Flip(eMenu menu) {
    EnsureLoaded();
    if (InRange(Index(menu), kMenuCount)) _isOn[Index(menu)] = !_isOn[Index(menu)];
}

int PlayerProfile::GameCount() {
    EnsureLoaded();
    return _gameCount;
}

void PlayerProfile::AddGameCount(int count) {
    // The load must come first, so that the count is added to the stored total and not to the
    // initial 0.
    EnsureLoaded();
    _gameCount = Saturate::Add(_gameCount, count);
    Prefs::MarkGrowOnly(Option::Key(OptionType::GameCount));
    Option::SetOption(OptionType::GameCount, _gameCount);
}

int PlayerProfile::ResumeCount() {
    EnsureLoaded();
    return _resumeCount;
}

void PlayerProfile::AddResumeCount(int count) {
    EnsureLoaded();
    _resumeCount = Saturate::Add(_resumeCount, count);
    Prefs::MarkGrowOnly(Option::Key(OptionType::ResumeCount));
    Option::SetOption(OptionType::ResumeCount, _resumeCount);
}

int PlayerProfile::ItemCount(eItem item, int limit) {
    const int stored = StoredItemCount(item);
    // StoredItemCount answers -1 for an item out of range, which the next line would turn into a
    // full stock. This check makes it 0 instead. For a valid item with limit 3, a stored -1 gives
    // 3 and a stored 5 stays 5.
    if (!InRange(Index(item), kItemCount)) return 0;
    return stored >= 0 ? stored : limit;
}

int PlayerProfile::StoredItemCount(eItem item) {
    EnsureLoaded();
    return InRange(Index(item), kItemCount) ? _itemCount[Index(item)] : -1;
}

void PlayerProfile::AddItemCount(eItem item, int limit, int count) {
    EnsureLoaded();
    if (!InRange(Index(item), kItemCount)) return;
    // A reference, so the changes below update the cached stock, and the same number is then
    // stored.
    int& stock = _itemCount[Index(item)];
    if (stock < 0) stock = limit;  // never written (or unreadable): full
    // With limit 3, using one of a never-written stock gives 3 - 1 = 2, and adding 5 to that stops
    // at 3. A negative limit is raised to 0, since std::clamp needs its lower bound to be no
    // greater than its upper one.
    stock = std::clamp(stock + count, 0, std::max(limit, 0));
    Option::SetOption(std::string_view(ItemKey(item)), stock);
}

std::string PlayerProfile::HighScoreText(const std::string& fallback) const {
    return Option::GetOption(std::string_view(kHighScoreName), fallback);
}

int PlayerProfile::HighScore() const {
    const std::string text = HighScoreText("0");
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Both tests are needed: "12a" parses as 12 without an error but stops before the end. Empty
    // text, a leading space or plus sign, and a number too large for int fail with an error code.
    if (ec != std::errc() || ptr != end) {
        Debug::LogWarning("stored high score is not a decimal integer: \"" + text + "\"");
        return 0;
    }
    return value;
}

// The text is stored as given; whether it is a number is checked only when HighScore reads it.
void PlayerProfile::SetHighScoreText(const std::string& value) {
    Prefs::MarkGrowOnly(Option::Key(std::string_view(kHighScoreName)));
    Option::SetOption(std::string_view(kHighScoreName), value);
}
