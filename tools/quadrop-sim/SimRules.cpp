/*
 * Stands in for the game scene during a simulated game. Begin binds the counters and the tuning
 * and clears the state of the last game; after that the board drives everything through the two
 * delegates. BoardDelegate runs on each tap event, decides whether the game goes on and starts the
 * shake and the heart flights. FirstEndDropDelegate starts a timer whose end sets the answered
 * flag. SimGame polls that flag and the over flag to know when to tap and when to stop.
 */
#include "tools/quadrop-sim/SimRules.h"

#include <algorithm>
#include <limits>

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

void SimRules::Begin(BoardManager* board, InGameData* data, GameFactor* factor, GameObject* heartRoot,
                     int continues, bool offers, GameResult* result) {
    // Bind has to come before StartGame, which takes no data of its own and works on what is
    // bound.
    _rules.Bind(data, factor);
    _rules.StartGame(0);
    _board = board;
    _heartRoot = heartRoot;
    _continues = continues;
    _offers = offers;
    _result = result;
    _firstEndDropAnswered = false;
    _over = false;
}

// Only schedules the answer; the flag SimGame waits for is set when the delay has passed in
// stepped frames.
void SimRules::FirstEndDropDelegate() {
    if (const GameFactor* factor = _rules.factor())
        Invoke(&SimRules::InvokeFirstEndDrop, factor->_firstEndDropDelayTime);
}

void SimRules::InvokeFirstEndDrop() {
    const GameFactor* factor = _rules.factor();
    const InGameData* data = _rules.data();
    if (_offers && factor && data && _result) {
        using Offer = GameRules::FirstEndDropOffer;
        switch (GameRules::ChooseFirstEndDropOffer(*factor, *data, std::numeric_limits<int>::max())) {
            case Offer::SpecialChance:
                if (BoardManager* board = _board.Get()) {
                    // The clamp keeps a negative count from taking plays away.
                    board->GrantPlays(std::max(data->_specialChancePlayCount, 0));
                    // The grant changes the board's counters, so InGameData must be refreshed
                    // before anyone reads the plays.
                    _rules.data()->SyncFrom(board->core());
                }
                _result->specialChances += 1;
                break;
            case Offer::AdItemChance:
                _result->adItemOffers += 1;
                break;
            case Offer::None:
                break;
        }
    }
    // Set whether or not an offer was made, because the game loop does not tap until it is true.
    _firstEndDropAnswered = true;
}

void SimRules::BoardDelegate(int index, int /*score*/, const BoardManager::BlockList* heartBlock,
                             int /*playCount*/) {
    BoardManager* board = _board.Get();
    InGameData* data = _rules.data();
    const GameFactor* factor = _rules.factor();
    if (!board || !data || !factor) return;
    // The board's value has played the tap: its counters are the game's.
    data->SyncFrom(board->core());
    // Describes the tap just played; the branches below go by it and by the refreshed counters,
    // not by the arguments.
    const BoardResult& result = board->lastResult();
    const Block* block = board->FindBlock(index);

    if (result.spentPlay) {
        if (result.playsOut) {
            // The order matters: the board is asked to continue only if the rules offer it and the
            // policy has some left. With a policy of 0 the test 0 < 0 fails and the game ends at
            // the first offer.
            if (_rules.OutOfPlays([] { return true; }) == GameRules::PlaysEnd::OfferContinue &&
                data->_accumContinueCount < _continues && board->Continue())
                data->SyncFrom(board->core());
            else
                _over = true;
        }
        // Reads the count after a continue may have refilled it, so a refill above the threshold
        // starts no shake.
        if (data->_playCount <= GameRules::kShakePlayCount)
            if (BoardClipping* clipping = board->_boardClipping.Get())
                if (Shaking* shaker = clipping->shaking())
                    shaker->StartShaking(factor->_boardShakingTime, factor->_boardShakingAmount);
    } else if (block && block->_blockData._type == BlockData::Type::Normal && _result) {
        // A combo of 1 is a lone group and is not counted as a combo tap, though it can still set
        // maxCombo.
        if (data->_combo > 1) _result->comboTaps += 1;
        _result->maxCombo = std::max(_result->maxCombo, data->_combo);
    }
    if (heartBlock && !_over) {
        // As in the game: the plays are the player's as the group clears.
        if (_result) _result->heartsGained += result.heartsGained;
        HeartFlights(*heartBlock);
    }
}

// Creates one short-lived object per heart. They change no counter, since the hearts were already
// added to the result.
void SimRules::HeartFlights(const BoardManager::BlockList& heartBlock) {
    // One heart after another, on the game scene's flight time and stagger.
    GameObject* root = _heartRoot.Get();
    // Runs on across blocks and is not reset: blocks with 2 and 1 hearts start their flights at 0,
    // 1 and 2 staggers.
    float delay = 0.0f;
    Handle<SimRules> self(this);
    for (const Handle<Block>& h : heartBlock) {
        const Block* heart = h.Get();
        if (!heart) continue;
        const glm::vec3 start = heart->transform().position();
        for (int i = 0; i < heart->_blockData._heartCount; ++i) {
            GameObject* fx = GameObject::Create("Heart", root);
            TweenJump* jump =
                TweenJump::Begin(fx, GameScene::kHeartFlightTime, start, glm::vec3(0.0f),
                                 GameScene::kHeartHeight * GameScene::kWorldUnit, 1, delay, 0, true);
            // Without a tween no end delegate would ever destroy the object, so it is destroyed
            // here, and the delay does not grow.
            if (!jump) {
                GameObject::Destroy(fx);
                continue;
            }
            // The handle guards against a flight that ends after these rules are gone.
            jump->SetEndDelegate([self](GameObject* obj, int, int) {
                if (SimRules* s = self.Get()) s->HeartEffect(obj);
            });
            delay += GameScene::kHeartStagger;
        }
    }
}

void SimRules::HeartEffect(GameObject* heart) {
    // Its play was granted at the clear; the flight only takes its time, as in the game.
    if (heart) GameObject::Destroy(heart);
}
