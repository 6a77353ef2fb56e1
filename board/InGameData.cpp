/*
 * Holds the counters of a running game as component fields. They are set from the tuning values
 * when a game starts and later overwritten from the board value, which does the counting; changes
 * made here to a synced counter are lost at the next sync. Allowances and high scores are not part
 * of that sync and keep what was set here.
 */
#include "board/InGameData.h"

#include <algorithm>

#include "board/GameFactor.h"
#include "engine/Debug.h"
#include "engine/FieldArchive.h"
#include "engine/TypeRegistry.h"

// Without tuning factors it logs an error and returns early: the handle is already cleared, but
// the counters keep their previous values.
void InGameData::InitData(GameFactor* gameFactor, int storedHighScore) {
    _gameFactor = gameFactor;
    if (!gameFactor) {
        Debug::LogError("InGameData.InitData without tuning factors");
        return;
    }
    // Within the ranges a save is read back in, whatever the tuning says.
    auto count = [](int v) { return std::clamp(v, 0, kMaxPlays); };
    // A tuning value of -5 starts as 0, and one above kMaxPlays starts at kMaxPlays.
    _playCount = count(gameFactor->_playCount);
    _accumPlayCount = 0;
    _continuePlayCount = count(gameFactor->_continuePlayCount);
    _continueCount = count(gameFactor->_continueCount);
    _accumContinueCount = 0;
    _specialChancePlayCount = count(gameFactor->_specialChancePlayCount);
    _itemHeartPlusPlayCount = count(gameFactor->_itemHeartPlusPlayCount);
    _isUsedItemHeartPlus = false;
    _isUsedItemBreakLock = false;
    _isUsedItemMakeBigBlock = false;
    _isUsedItemRefresh = false;
    _score = 0;
    _highScore = std::max(storedHighScore, 0);
    // Both high scores start equal, so the previous one still tells the record from before this
    // game once _highScore rises.
    _prevHighScore = _highScore;
    _combo = 0;
}

void InGameData::Serialize(FieldArchive& ar) {
    ar.Field("_playCount", _playCount);
    ar.Field("_accumPlayCount", _accumPlayCount);
    ar.Field("_continuePlayCount", _continuePlayCount);
    ar.Field("_continueCount", _continueCount);
    ar.Field("_accumContinueCount", _accumContinueCount);
    ar.Field("_specialChancePlayCount", _specialChancePlayCount);
    ar.Field("_itemHeartPlusPlayCount", _itemHeartPlusPlayCount);
    ar.Field("_isUsedItemHeartPlus", _isUsedItemHeartPlus);
    ar.Field("_isUsedItemBreakLock", _isUsedItemBreakLock);
    ar.Field("_isUsedItemMakeBigBlock", _isUsedItemMakeBigBlock);
    ar.Field("_isUsedItemRefresh", _isUsedItemRefresh);
    ar.Field("_score", _score);
    ar.Field("_highScore", _highScore);
    ar.Field("_prevHighScore", _prevHighScore);
    ar.Field("_combo", _combo);
    ar.Field("_gameFactor", _gameFactor);
}

// Copies one way, from the core to these fields. _continueCount stays the allowance from the
// tuning, while _accumContinueCount receives the number of continues used.
void InGameData::SyncFrom(const BoardCore& core) {
    const CoreCounters& c = core.counters();
    _score = c.score;
    _combo = c.combo;
    _playCount = c.plays;
    _accumPlayCount = c.countedTaps;
    _accumContinueCount = c.continuesUsed;
    _isUsedItemHeartPlus = core.ItemUsed(BoardCore::Item::HeartPlus);
    _isUsedItemBreakLock = core.ItemUsed(BoardCore::Item::BreakLock);
    _isUsedItemMakeBigBlock = core.ItemUsed(BoardCore::Item::MakeBigBlock);
    _isUsedItemRefresh = core.ItemUsed(BoardCore::Item::Refresh);
}

GameFactor* InGameData::gameFactor() const {
    return _gameFactor.Get();
}

QD_REGISTER_COMPONENT(InGameData)
