// What the board asks of the current scene when it is the game scene: its
// tuning factors, whether its first settle was handled, whether plays are left.
// The only place in board/ that knows the game scene's interface.
#pragma once

class GameFactor;
class GameScene;

class GameSceneQuery {
  public:
    // The current scene when it is the game scene, else null.
    static GameScene* Current();
    static GameFactor* CurrentGameFactor();
    // The game scene is current and has not handled the board's first settle yet.
    static bool IsFirstEndDropPending();
    // The game scene is current and its game has no plays left.
    static bool IsOutOfPlays();
};
