// The game's side of one simulated game: the board's tap events go to the
// game's own rules (GameRules) for score, taps and plays; hearts fly to the
// play counter on the game's flight times; the board shakes when few plays
// are left (the shake draws random numbers, so it must run as in the game);
// the game answers the board's first settle after the game's delay. Without
// an interface there are no popups: a rewarded advertisement always counts as
// ready, and a continue the rules offer is taken at once while the player's
// policy has continues left; otherwise the game is over. With offers taken,
// the first settle makes the offer the game would make to a player past the
// first games (the advertisement counts as watched): a special chance is
// granted; an ad item chance is only counted, as its gift is chosen by the
// game scene's popup.
#pragma once

#include "board/BoardManager.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "game/GameRules.h"

class GameFactor;
class InGameData;
struct GameResult;

class SimRules : public Component {
    QD_COMPONENT(SimRules)
  public:
    // `continues`: how many of the offered continues the player takes.
    void Begin(BoardManager* board, InGameData* data, GameFactor* factor, GameObject* heartRoot,
               int continues, bool offers, GameResult* result);

    void BoardDelegate(int index, int score, const BoardManager::BlockList* heartBlock, int playCount);
    void FirstEndDropDelegate();
    void InvokeFirstEndDrop();
    // The score passed the high score: the game raises it (items unlock by it).
    void RaiseHighScore() { _rules.RaiseHighScore(); }

    bool firstEndDropAnswered() const { return _firstEndDropAnswered; }
    bool over() const { return _over; }

  private:
    void HeartFlights(const BoardManager::BlockList& heartBlock);
    void HeartEffect(GameObject* heart);

    GameRules _rules;
    Handle<BoardManager> _board;
    Handle<GameObject> _heartRoot;
    GameResult* _result = nullptr;
    int _continues = 0;
    bool _offers = false;
    bool _firstEndDropAnswered = false;
    bool _over = false;
};
