/*
 * Answers questions about an item with one switch for each: its tuning values, its used flag and
 * the names of its effect and sound. Nothing is stored here; the values stay in the GameFactor and
 * InGameData passed in. A new item needs an entry in kAll and a case in each switch, because the
 * defaults would otherwise answer for it without a warning.
 */
#include "game/GameItem.h"

#include <string>

#include "board/GameFactor.h"
#include "board/InGameData.h"

// The button is named after the item, like its stock key: one list of names.
const char* GameItem::ButtonName(eItem item) {
    return PlayerProfile::Name(item);
}

bool GameItem::FromButtonName(const std::string& name, eItem& out) {
    // The match is exact, including upper and lower case.
    for (eItem item : kAll)
        if (name == ButtonName(item)) {
            out = item;
            return true;
        }
    // On a miss the output keeps whatever the caller had in it, so the result must be checked
    // first.
    return false;
}

int GameItem::UnlockScore(const GameFactor& factor, eItem item) {
    switch (item) {
        case eItem::Refresh:
            return factor._itemRefreshScore;
        case eItem::MakeBigBlock:
            return factor._itemMakeBigBlockScore;
        case eItem::BreakLock:
            return factor._itemBreakLockScore;
        case eItem::HeartPlus:
            return factor._itemHeartPlusScore;
        default:
            return 0;
    }
}

int GameItem::Limit(const GameFactor& factor, eItem item) {
    switch (item) {
        case eItem::Refresh:
            return factor._itemRefreshLimit;
        case eItem::MakeBigBlock:
            return factor._itemMakeBigBlockLimit;
        case eItem::BreakLock:
            return factor._itemBreakLockLimit;
        case eItem::HeartPlus:
            return factor._itemHeartPlusLimit;
        default:
            // A value outside the four items has a limit of 0, so it allows no stock.
            return 0;
    }
}

bool GameItem::IsUsed(const InGameData& data, eItem item) {
    switch (item) {
        case eItem::Refresh:
            return data._isUsedItemRefresh;
        case eItem::MakeBigBlock:
            return data._isUsedItemMakeBigBlock;
        case eItem::BreakLock:
            return data._isUsedItemBreakLock;
        case eItem::HeartPlus:
            return data._isUsedItemHeartPlus;
        default:
            // Unlike the zeros above, the fallback here is true: an unknown item counts as already
            // used.
            return true;
    }
}

// Flags are only ever set here, never cleared; an unknown item changes nothing.
void GameItem::SetUsed(InGameData& data, eItem item) {
    switch (item) {
        case eItem::Refresh:
            data._isUsedItemRefresh = true;
            break;
        case eItem::MakeBigBlock:
            data._isUsedItemMakeBigBlock = true;
            break;
        case eItem::BreakLock:
            data._isUsedItemBreakLock = true;
            break;
        case eItem::HeartPlus:
            data._isUsedItemHeartPlus = true;
            break;
        default:
            break;
    }
}

const char* GameItem::EffectTemplate(eItem item) {
    switch (item) {
        case eItem::Refresh:
            return "Prefab_ItemRefreshFx";
        case eItem::MakeBigBlock:
            return "Prefab_ItemMakeBigBlockFx";
        case eItem::BreakLock:
            return "Prefab_ItemBreakLockFx";
        case eItem::HeartPlus:
            return "Prefab_ItemHeartPlusFx";
        default:
            return "";
    }
}

// The clip names follow no single pattern: the one for MakeBigBlock lacks the closing "Fx" that
// the one for Refresh has. They cannot be built from the item's name or from the template's.
const char* GameItem::EffectClip(eItem item) {
    switch (item) {
        case eItem::Refresh:
            return "Fx_ItemRefreshFx";
        case eItem::MakeBigBlock:
            return "Fx_ItemMakeBigBlock";
        case eItem::BreakLock:
            return "Fx_ItemBreakLockFx";
        case eItem::HeartPlus:
            return "Fx_ItemItemHeartPlusFx";
        default:
            return "";
    }
}

const char* GameItem::UseSound(eItem item) {
    switch (item) {
        case eItem::Refresh:
            return "SE_Item_Refresh";
        case eItem::MakeBigBlock:
            return "SE_Item_MakeBigBlock";
        case eItem::BreakLock:
            return "SE_Item_BreakLock";
        case eItem::HeartPlus:
            return "SE_Item_HeartPlus";
        default:
            return "";
    }
}
