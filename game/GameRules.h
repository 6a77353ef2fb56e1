// The game's decisions around the board value, with no effect and no
// interface: the high score, what happens when the plays run out (the
// continue offer when one is left and a rewarded advertisement is ready, the
// gray-out otherwise), the offer of the first settle and a clear's grade.
// Score, plays, combo and continues are the board value's (BoardCore); these
// read the game's counters (InGameData, which follow the value) and tuning
// values (GameFactor).
#pragma once

#include <functional>

#include "engine/Object.h"

class GameFactor;
class InGameData;

class GameRules {
  public:
    // The last play is spent: offer a continue, or end the game with the gray-out.
    enum class PlaysEnd { None, OfferContinue, GameOver };
    // The board shakes from this many plays left down.
    static constexpr int kShakePlayCount = 5;

    void Bind(InGameData* data, GameFactor* factor);
    InGameData* data() const;
    GameFactor* factor() const;

    // Counters of a new game from the tuning values and the stored high score.
    void StartGame(int storedHighScore);

    // The score passed the high score: raises it and returns true (the caller stores it).
    bool RaiseHighScore();
    // What follows when no play is left: the continue offer while one is left
    // and a rewarded advertisement is ready, the gray-out otherwise.
    PlaysEnd OutOfPlays(const std::function<bool()>& rewardedReady) const;
    // The offer made at the first settle while a rewarded advertisement is
    // ready, for the player's `gameCount`-th game; may draw a random number
    // (from the effects' stream, so that it never changes the blocks dealt).
    enum class FirstEndDropOffer { None, SpecialChance, AdItemChance };
    static FirstEndDropOffer ChooseFirstEndDropOffer(const GameFactor& factor, const InGameData& data,
                                                     int gameCount);
    // The grade of a group clear's score ("Normal", "Good", "Great").
    static const char* Grade(int score, const GameFactor& factor);

  private:
    Handle<InGameData> _data;
    Handle<GameFactor> _factor;
};
