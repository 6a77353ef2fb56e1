/*
 * Decides a game's outcomes from its counters and tuning values and leaves showing them to the
 * caller. Bind must come first: without the counters StartGame does nothing, RaiseHighScore
 * answers false and OutOfPlays answers GameOver. The first offer and the grade are static and work
 * only on the values passed in.
 */
#include "game/GameRules.h"

#include <algorithm>

#include "board/GameFactor.h"
#include "board/InGameData.h"
#include "engine/Random.h"
#include "game/OfferItems.h"

void GameRules::Bind(InGameData* data, GameFactor* factor) {
    _data = data;
    _factor = factor;
}

InGameData* GameRules::data() const {
    return _data.Get();
}

GameFactor* GameRules::factor() const {
    return _factor.Get();
}

void GameRules::StartGame(int storedHighScore) {
    if (InGameData* data = _data.Get()) data->InitData(_factor.Get(), storedHighScore);
}

GameRules::PlaysEnd GameRules::OutOfPlays(const std::function<bool()>& rewardedReady) const {
    const InGameData* data = _data.Get();
    if (!data) return PlaysEnd::GameOver;
    // An empty callback counts as not ready. With a limit of 1, the offer is possible at 0
    // continues used and gone at 1.
    const bool offer = rewardedReady && rewardedReady() && data->_accumContinueCount < data->_continueCount;
    return offer ? PlaysEnd::OfferContinue : PlaysEnd::GameOver;
}

bool GameRules::RaiseHighScore() {
    InGameData* data = _data.Get();
    // A tie is no new high score: 500 against 500 returns false and stores nothing.
    if (!data || data->_highScore >= data->_score) return false;
    data->_highScore = data->_score;
    return true;
}

GameRules::FirstEndDropOffer GameRules::ChooseFirstEndDropOffer(const GameFactor& factor,
                                                                const InGameData& data, int gameCount) {
    // The count must exceed the limit, so a limit of 3 allows the draw from the fourth game. A
    // rate of 0.0001 or less draws nothing.
    if (gameCount > factor._specialChanceCount && factor._specialChanceRate > 0.0001f) {
        // Drawn from the effects' stream: whether an offer is made never changes the blocks dealt.
        const int r = EffectRandom::Range(0, 10000);
        // A rate of 0.25 wins for r from 0 to 2500.
        if (static_cast<float>(r) / 10000.0f <= factor._specialChanceRate)
            return FirstEndDropOffer::SpecialChance;
    }
    // A lost draw falls through to this test, so one game can still get the second offer.
    if (gameCount > factor._adItemChanceCount && data._highScore >= OfferItems::MinUnlockScore(factor) &&
        OfferItems::AnyBelowLimit(factor))
        return FirstEndDropOffer::AdItemChance;
    return FirstEndDropOffer::None;
}

const char* GameRules::Grade(int score, const GameFactor& factor) {
    // The upper bounds are inclusive: with 100 and 300, a score of 100 is Normal, 101 to 300 Good
    // and 301 Great.
    if (score <= factor._scoreNormal) return "Normal";
    if (score > factor._scoreGood) return "Great";
    return "Good";
}
