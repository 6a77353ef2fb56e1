#include "tools/quadrop-sim/SimRules.h"

#include <algorithm>

#include "board/Block.h"
#include "board/BoardClipping.h"
#include "board/GameFactor.h"
#include "board/InGameData.h"
#include "board/Shaking.h"
#include "board/TweenJump.h"
#include "engine/GameObject.h"
#include "game/GameRules.h"
#include "game/GameScene.h"
#include "tools/quadrop-sim/GameResult.h"

void SimRules::Begin(BoardManager* board, InGameData* data, GameObject* heartRoot, int continues,
                     GameResult* result) {
    _board = board;
    _data = data;
    _heartRoot = heartRoot;
    _continues = continues;
    _result = result;
    _heartsInFlight = 0;
    _firstEndDropAnswered = false;
    _over = false;
}

void SimRules::FirstEndDropDelegate() {
    if (InGameData* data = _data.Get())
        if (const GameFactor* factor = data->gameFactor())
            Invoke(&SimRules::InvokeFirstEndDrop, factor->_firstEndDropDelayTime);
}

void SimRules::BoardDelegate(int index, int score, const BoardManager::BlockList* heartBlock, int playCount) {
    InGameData* data = _data.Get();
    BoardManager* board = _board.Get();
    const GameFactor* factor = data ? data->gameFactor() : nullptr;
    if (!data || !factor || !board) return;
    const Block* block = board->FindBlock(index);
    data->_score += score;
    data->_accumPlayCount += playCount;

    if (!block || !block->_blockData._isBig) {
        data->_playCount -= 1;
        if (data->_playCount <= 0) {
            data->_playCount = 0;
            if (data->_accumContinueCount < data->_continueCount && data->_accumContinueCount < _continues) {
                data->_accumContinueCount += 1;
                data->_playCount = data->_continuePlayCount;
                if (_result) _result->continuesUsed = data->_accumContinueCount;
            } else {
                _over = true;
            }
        }
        // The shaking draws random numbers every frame, so it runs as in the game.
        if (data->_playCount <= GameRules::kShakePlayCount)
            if (BoardClipping* clipping = board->_boardClipping.Get())
                if (Shaking* shaker = clipping->shaking())
                    shaker->StartShaking(factor->_boardShakingTime, factor->_boardShakingAmount);
    } else if (block->_blockData._type == BlockData::Type::Normal && _result) {
        if (data->_combo > 1) _result->comboTaps += 1;
        _result->maxCombo = std::max(_result->maxCombo, data->_combo);
    }

    // Each heart gives a play back when it lands, on the game's flight times.
    if (heartBlock && !_over) {
        GameObject* root = _heartRoot.Get();
        float delay = 0.0f;
        Handle<SimRules> self(this);
        for (const Handle<Block>& h : *heartBlock) {
            const Block* heart = h.Get();
            if (!heart) continue;
            const glm::vec3 start = heart->transform().position();
            for (int i = 0; i < heart->_blockData._heartCount; ++i) {
                GameObject* fx = GameObject::Create("Heart", root);
                TweenJump* jump =
                    TweenJump::Begin(fx, GameScene::kHeartFlightTime, start, glm::vec3(0.0f),
                                     GameScene::kHeartHeight * GameScene::kWorldUnit, 1, delay, 0, true);
                if (!jump) {
                    GameObject::Destroy(fx);
                    continue;
                }
                ++_heartsInFlight;
                jump->SetEndDelegate([self](GameObject* obj, int, int) {
                    if (SimRules* s = self.Get()) s->HeartEffect(obj);
                });
                delay += GameScene::kHeartStagger;
            }
        }
    }
}

void SimRules::HeartEffect(GameObject* heart) {
    _heartsInFlight = std::max(0, _heartsInFlight - 1);
    if (heart) GameObject::Destroy(heart);
    if (_over) return;
    if (InGameData* data = _data.Get()) data->_playCount += 1;
    if (_result) _result->heartsGained += 1;
}
