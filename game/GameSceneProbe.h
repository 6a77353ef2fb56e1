// Read-only views of the running game for drivers and tests: whether the board
// is settled, where a cell's block is drawn on screen, and JSON records of the
// board cells, the queue of upcoming blocks, the block generator, the game
// counters and the interface's label texts.
//
// All functions look at the current scene through the director; with no game
// scene they answer false, an empty record or null.
#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/DesignSize.h"

class BoardManager;
class GameScene;

class GameSceneProbe {
  public:
    static GameScene* Scene();
    static BoardManager* Board();

    // The board exists, its state is None, no block on it is falling or
    // hopping, and no delayed board work (drop, refill, clear-and-refill) is pending.
    static bool IsBoardSettled();

    // Window pixels (origin bottom-left, as engine/Input.h) of the centre of the block
    // drawn for cell `index` — for a covered cell, its big block — in a window of the
    // given size with the design area letterboxed. A cell without a block gives its
    // cell centre. False when there is no board or the index is out of range.
    static bool CellScreenPosition(int index, glm::vec2& out, int windowWidth = DesignSize::kWidth,
                                   int windowHeight = DesignSize::kHeight);
    static bool CellScreenPosition(int row, int col, glm::vec2& out, int windowWidth = DesignSize::kWidth,
                                   int windowHeight = DesignSize::kHeight);

    // [{index,row,col,type,color,isBig,bigLink,bigLinkIndex,active,ice,hearts,isDrop,linkBlocks}]
    // for the 64 cells in index order; a cell without a block has "type": null.
    // linkBlocks: indices of the block's linked group (big blocks; empty otherwise).
    static nlohmann::json Cells();
    // [{spareIndex,type,color,ice,hearts}] oldest first.
    static nlohmann::json Queue();
    // {colors:[c1,c2,c3],curIndex,prevLevel,level}
    static nlohmann::json Collector();
    // Every counter of the game in progress, by field name.
    static nlohmann::json InGame();
    // {score,highScore,playCount,level,multiplier}: the texts the labels show.
    static nlohmann::json Labels();
    // Everything above under "cells", "queue", "collector", "inGame", "labels", plus "settled".
    static nlohmann::json Dump();
};
