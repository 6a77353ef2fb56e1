#include "board/InGameData.h"

#include <algorithm>

#include "board/GameFactor.h"
#include "engine/Debug.h"
#include "engine/FieldArchive.h"
#include "engine/TypeRegistry.h"

void InGameData::InitData(GameFactor* gameFactor, int storedHighScore) {
    _gameFactor = gameFactor;
    if (!gameFactor) {
        Debug::LogError("InGameData.InitData without tuning factors");
        return;
    }
    // Within the ranges a save is read back in, whatever the tuning says.
    auto count = [](int v) { return std::clamp(v, 0, kMaxPlays); };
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

void InGameData::SaveCounters(SavedGame::Counters& out) const {
    out = {_playCount,
           _accumPlayCount,
           _continuePlayCount,
           _continueCount,
           _accumContinueCount,
           _specialChancePlayCount,
           _itemHeartPlusPlayCount,
           _isUsedItemHeartPlus,
           _isUsedItemBreakLock,
           _isUsedItemMakeBigBlock,
           _isUsedItemRefresh,
           _score,
           _highScore,
           _prevHighScore,
           _combo};
}

void InGameData::RestoreCounters(const SavedGame::Counters& saved) {
    _playCount = saved.playCount;
    _accumPlayCount = saved.accumPlayCount;
    _continuePlayCount = saved.continuePlayCount;
    _continueCount = saved.continueCount;
    _accumContinueCount = saved.accumContinueCount;
    _specialChancePlayCount = saved.specialChancePlayCount;
    _itemHeartPlusPlayCount = saved.itemHeartPlusPlayCount;
    _isUsedItemHeartPlus = saved.isUsedItemHeartPlus;
    _isUsedItemBreakLock = saved.isUsedItemBreakLock;
    _isUsedItemMakeBigBlock = saved.isUsedItemMakeBigBlock;
    _isUsedItemRefresh = saved.isUsedItemRefresh;
    _score = saved.score;
    _highScore = saved.highScore;
    _prevHighScore = saved.prevHighScore;
    _combo = saved.combo;
}

GameFactor* InGameData::gameFactor() const {
    return _gameFactor.Get();
}

QD_REGISTER_COMPONENT(InGameData)
