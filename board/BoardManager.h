// The puzzle board: the blocks on the 8 x 8 cells, the pool of block objects,
// the state machine (tap, clear, drop, refill, settle), link detection, scoring,
// big-block merging, star replacement and the board-side item effects.
//
// Gravity always pulls towards row 0; the board reports taps, refills and its
// first settle through the three callbacks of InitBoard, and asks the game what
// it needs to know through the BoardHost given there. It includes nothing of
// the game.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <set>
#include <string>
#include <vector>

#include "board/BlockData.h"
#include "board/BoardHost.h"
#include "engine/Component.h"
#include "engine/FieldArchive.h"
#include "engine/Object.h"
#include "engine/assets/Asset.h"

class Block;
class BlockCollector;
class BoardClipping;
class BoardRotation;
class GameFactor;
class GameObject;
class InGameData;
struct SavedGame;

class BoardManager : public Component {
    QD_COMPONENT(BoardManager)
  public:
    enum class BoardState : int { None = 0, Clear = 1, Rotate = 2, Drop = 3, Max = 4 };
    enum class RotationDir : int { None = 0, Left = 1, Right = 2 };

    using BlockList = std::vector<Handle<Block>>;
    // heartBlock is null when the tap cleared no group.
    using BoardDelegate =
        std::function<void(int index, int score, const BlockList* heartBlock, int playCount)>;
    using RefillDelegate = std::function<void(float refillTime)>;
    using FirstEndDropDelegate = std::function<void()>;

    static constexpr float DESTROYBLOCK_DELAY_TIME = 0.01f;
    static constexpr int kPoolFactor = 4;  // pool objects per cell
    static constexpr float kIdleWaveTime = 5.0f;
    static constexpr float kIdleWaveStep = 0.033f;
    static constexpr float kStarClearTime = 0.7f;
    static constexpr float kRefillTime = 0.1f;

    void Awake() override;
    void Update() override;
    void Serialize(FieldArchive& ar) override;

    // Life cycle and fill.
    void InitBoard(InGameData* inGameData, GameObject* fxRoot, BoardDelegate boardDelegate,
                   RefillDelegate refillDelegate, FirstEndDropDelegate firstEndDropDelegate,
                   BoardHost host = {});
    // The host says the game is paused.
    bool IsPaused() const;
    void ResetBoardInfo(int row, int col);
    void InitBlockObjCollector();
    Block* NewBlockObj();
    Block* CreateBlock(int row, int col);
    Block* CreateBlock(int row, int col, const BlockData& data);
    void AddBlock(int index, Block* block);
    void ClearBoard();
    void ClearBoard(float clearTime);
    void DropBlock();
    void DropCalcBlock(int row, int col);
    bool RefillBlock();
    void EndDropBlock();
    bool CheckExistInteractionBlock() const;
    // Every block on its cell and nothing falling, refilling or waiting to clear:
    // the rules have nothing pending (what the game saves).
    bool IsAtRest() const;
    // The one "settled" of the game, the scenario driver, the probe and the
    // simulator: at rest, and no block still hopping from its landing.
    bool IsSettled() const;

    // The cells and the generator as plain data (the caller adds counters and random state).
    void SaveState(SavedGame& out) const;
    // Puts the saved cells and generator on a board made by InitBoard, at rest and
    // past its first settle; false (board untouched) when they do not fit this board.
    bool RestoreState(const SavedGame& saved);
    void RotationBoard(RotationDir /*dir*/) {}

    // Cells.
    int GetBlockIndex(int row, int col) const;
    void GetBlockPosFromIndex(int index, int& row, int& col) const;
    Block* FindBlock(int index) const;
    Block* FindBlock(int row, int col) const;
    Block* FindBlock_LeftTop(int row, int col) const;
    glm::vec3 CellPosition(int row, int col) const;

    // Taps, links, clearing and score.
    void OnTouchBlock(int index);
    void CheckLinkBlock();
    void RecursiveLinkBlock(Block* start, Block* link, int row, int col);
    static bool CheckLinkBlock(const Block* block1, const Block* block2);
    void DestroyBlock(int index, bool dropBlock);
    int DestroyBlock(const BlockList& list, int score, bool isDouble, bool isClear);
    void SetDestroy(Block* block, int score, bool isDouble);
    // Template of the clear effect of a block cleared with `score`.
    std::string GetDestroyEffectName(const Block* block, int score) const;
    // The score of one tap is capped here, so the sums of a game cannot overflow.
    static constexpr int kMaxTapScore = 1000000000;
    int GetScore(const BlockList& list) const;
    float GetTouchMultiple() const;
    static int FindBigBlock(bool isBig, const BlockList& list);
    static BlockList FindHeartBlock(const BlockList& list);
    static int FindHeartCount(const BlockList& list);

    // Big and star blocks.
    void CheckBigBlock();
    static bool CheckBigBlock(const Block* block1, const Block* block2);
    static BlockData::Color IsBigAble(const Block* block1, const Block* block2, const Block* block3);
    static BlockData::Color IsBig(const Block* block);
    void CreateBlockFromStarBlock(int index);
    Block* CreateBlockForStarBlock(int row, int col, BlockData::Color color);

    // Items.
    void UseItemRefresh();
    void UseItemBreakLock();
    void UseItemMakeBigBlock(GameFactor* gameFactor);

    BlockCollector* blockCollector() const;
    BoardState boardState() const { return _boardState; }
    int blockCount() const;

    glm::vec3 _boardCenter{0.0f};
    Handle<BoardClipping> _boardClipping;
    Handle<BoardRotation> _boardRotation;
    float _boardPosOffsetY = 83.0f;
    AssetRef _prefabBlockItem{"InGame/Block/", "Prefab_BlockItem", nullptr};
    int _blockRow = 8;
    int _blockCol = 8;
    int _maxBlockCount = 64;
    float _boardClearBoardTime = 0.0f;
    bool _isStarBlockClear = false;
    float _blockSize = 80.0f;
    float _blockSizeHalf = 40.0f;
    std::vector<int> _blockCalcTable;       // [row * _blockCol + col]
    std::vector<Handle<Block>> _blockList;  // by block index; empty handle = no block
    int _blockObjCollectorIndex = -1;
    std::vector<Handle<Block>> _blockObjCollector;
    Handle<InGameData> _inGameData;
    Handle<BlockCollector> _blockCollector;
    Handle<GameFactor> _gameData;
    bool _touchBegan = false;
    bool _touchMove = false;
    bool _touchRotateBlocking = false;
    RotationDir _rotationDirection = RotationDir::None;
    float _boardNoInputEffectTime = 0.0f;
    Handle<GameObject> _fxRoot;
    float _dropBlockDelay = 0.0f;
    int _refillBlockCount = 0;
    BoardState _boardState = BoardState::None;
    BoardDelegate _boardDelegate;
    RefillDelegate _refillDelegate;
    FirstEndDropDelegate _firstEndDropDelegate;
    BoardHost _host;
    bool _isFirstEndDrop = true;

  private:
    int& Calc(int row, int col) { return _blockCalcTable[row * _blockCol + col]; }
    void RemoveBlock(Block* block);
    void ReportFirstEndDrop();
    void ReportSettled();
    // An effect template from "InGame/Fx/" under the effect root at `pos`; null when missing.
    GameObject* SpawnFx(const std::string& name, const glm::vec3& pos);
    std::function<void()> EndDropHandler();

    std::vector<Handle<Block>> _dropScratch;  // reused by the gravity pass
    std::set<std::string> _missingFx;
    std::vector<AssetPtr> _effectAssets;  // held while the board lives
};
