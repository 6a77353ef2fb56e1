// The counters of the game in progress, filled from the tuning values at the
// start of each game.
#pragma once

#include "board/core/BoardCore.h"
#include "engine/Component.h"
#include "engine/Object.h"

class GameFactor;

class InGameData : public Component {
    QD_COMPONENT(InGameData)
  public:
    // The tops of the counters a save is read back with: plays (and the play
    // counts of the tuning) and taps counted. The game's own counting stops
    // there, so every save it writes reads back.
    static constexpr int kMaxPlays = BoardCore::kMaxPlays;
    static constexpr int kMaxCountedTaps = BoardCore::kMaxCountedTaps;

    // Counters from the tuning values; the high score is the one stored before this game.
    void InitData(GameFactor* gameFactor, int storedHighScore);
    void Serialize(FieldArchive& ar) override;
    GameFactor* gameFactor() const;
    // The counters of the board value: score, combo, plays, taps counted,
    // continues and items used (the high scores are the game's own).
    void SyncFrom(const BoardCore& core);

    int _playCount = 0;
    int _accumPlayCount = 0;
    int _continuePlayCount = 0;
    int _continueCount = 0;
    int _accumContinueCount = 0;
    int _specialChancePlayCount = 0;
    int _itemHeartPlusPlayCount = 0;
    bool _isUsedItemHeartPlus = false;
    bool _isUsedItemBreakLock = false;
    bool _isUsedItemMakeBigBlock = false;
    bool _isUsedItemRefresh = false;
    int _score = 0;
    int _highScore = 0;
    int _prevHighScore = 0;
    int _combo = 0;
    Handle<GameFactor> _gameFactor;
};
