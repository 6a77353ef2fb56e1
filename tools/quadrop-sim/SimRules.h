// The game's side of one simulated game: the board's tap events become
// score, taps, plays and hearts, and the game ends when a plain tap leaves no
// plays and the player takes no continue. The same steps as the game scene,
// without its interface, effects or popups: a continue is granted at once
// when the player's policy takes it, as if the advertisement were watched.
#pragma once

#include "board/BoardManager.h"
#include "engine/Component.h"
#include "engine/Object.h"

class GameFactor;
class InGameData;
struct GameResult;

class SimRules : public Component {
    QD_COMPONENT(SimRules)
  public:
    // `continues`: how many of the offered continues the player takes.
    void Begin(BoardManager* board, InGameData* data, GameObject* heartRoot, int continues,
               GameResult* result);

    void BoardDelegate(int index, int score, const BoardManager::BlockList* heartBlock, int playCount);
    void FirstEndDropDelegate();
    void InvokeFirstEndDrop() { _firstEndDropAnswered = true; }

    bool firstEndDropAnswered() const { return _firstEndDropAnswered; }
    bool over() const { return _over; }
    int heartsInFlight() const { return _heartsInFlight; }

  private:
    void HeartEffect(GameObject* heart);

    Handle<BoardManager> _board;
    Handle<InGameData> _data;
    Handle<GameObject> _heartRoot;
    GameResult* _result = nullptr;
    int _continues = 0;
    int _heartsInFlight = 0;
    bool _firstEndDropAnswered = false;
    bool _over = false;
};
