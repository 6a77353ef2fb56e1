// The four items side by side: each item's unlock score and stock limit
// (tuning values), its used-in-this-game flag (game counters), and the names
// of its button, effect template, effect clip and sound.
#pragma once

#include <string>

#include "game/PlayerProfile.h"

class GameFactor;
class InGameData;

class GameItem {
  public:
    using eItem = PlayerProfile::eItem;
    static constexpr eItem kAll[PlayerProfile::kItemCount] = {eItem::Refresh, eItem::MakeBigBlock,
                                                              eItem::BreakLock, eItem::HeartPlus};

    static int Index(eItem item) { return static_cast<int>(item); }
    // The button's object name under "Item" ("Refresh", ...): the item's name
    // (PlayerProfile::Name), which is also the stock key's suffix.
    static const char* ButtonName(eItem item);
    // The item whose button has this name; false for any other name.
    static bool FromButtonName(const std::string& name, eItem& out);

    static int UnlockScore(const GameFactor& factor, eItem item);
    static int Limit(const GameFactor& factor, eItem item);
    static bool IsUsed(const InGameData& data, eItem item);
    static void SetUsed(InGameData& data, eItem item);

    // Effect template in "InGame/Fx/" and its clip.
    static const char* EffectTemplate(eItem item);
    static const char* EffectClip(eItem item);
    // Sound effect played when the item is used.
    static const char* UseSound(eItem item);
    static constexpr const char* kOpenSound = "SE_ItemOpen";
    // Label of a locked item: the unlock score on three lines.
    // A locked item says what opens it; the stock says how many uses are left.
    static constexpr const char* kConditionFormat = "Opens at\n{0:N0}\npoints";
    static constexpr const char* kStockFormat = "{0} left";
};
