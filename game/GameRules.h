// The rules of one game, with no effect and no interface: the score and the
// plays a board tap adds or spends, the high score, a heart's extra play, and
// what happens when the plays run out (the continue offer when one is left
// and a rewarded advertisement is ready, the gray-out otherwise). It works on
// the game's counters (InGameData) and tuning values (GameFactor), so a board
// and these rules play a whole game headless, without drawing anything.
#pragma once

#include <functional>

#include "engine/Object.h"

class GameFactor;
class InGameData;

class GameRules {
  public:
    // The last play is spent: offer a continue, or end the game with the gray-out.
    enum class PlaysEnd { None, OfferContinue, GameOver };
    struct TapOutcome {
        bool counted = false;    // false without counters or tuning values: nothing changed
        bool spentPlay = false;  // a small block was tapped and cost one play
        PlaysEnd end = PlaysEnd::None;
        bool shake = false;  // a play was spent and few are left: the board shakes
    };
    // The board shakes from this many plays left down.
    static constexpr int kShakePlayCount = 5;

    void Bind(InGameData* data, GameFactor* factor);
    InGameData* data() const;
    GameFactor* factor() const;

    // Counters of a new game from the tuning values and the stored high score.
    void StartGame(int storedHighScore);

    // One tap the board reports: `score` and `playCount` are the board's; a tap
    // on a small block (`bigBlock` false) spends a play. `rewardedReady` is asked
    // only when the last play goes.
    TapOutcome OnBoardTap(int score, int playCount, bool bigBlock,
                          const std::function<bool()>& rewardedReady);
    // The score passed the high score: raises it and returns true (the caller stores it).
    bool RaiseHighScore();
    // What follows when no play is left: the continue offer while one is left
    // and a rewarded advertisement is ready, the gray-out otherwise.
    PlaysEnd OutOfPlays(const std::function<bool()>& rewardedReady) const;
    // A heart reached the play counter: one more play.
    void OnHeartArrived();
    // The hearts of a cleared group: their plays, at once (they may still be flying on screen).
    void GrantHearts(int hearts);
    // The continue offer was taken: true when a continue was left and the plays are refilled.
    bool Continue();
    // The special chance was taken: its extra plays.
    void GrantSpecialChance();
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
