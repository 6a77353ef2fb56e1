// The game scene's component. For now only what the board reads: the tuning
// factors, the counters of the game and whether the first settle of the board
// has been handled.
#pragma once

#include "engine/Object.h"
#include "framework/SceneBase.h"

class GameFactor;
class InGameData;

class GameScene : public SceneBase {
    QD_COMPONENT(GameScene)
public:
    // The queue display's slide time and stagger.
    static inline float _spareEffectTime = 0.08f;
    static inline float _spareEffectDelayTime = 0.02f;

    bool IsFirstEndDrop() const { return _isFirstEndDrop; }

    Handle<InGameData> _inGameData;
    Handle<GameFactor> _gameFactor;
    bool _isFirstEndDrop = false;
};
