// The board's presentation: the block objects on the 8 x 8 cells and their
// pool, driven by the board value (BoardCore) it owns. A tap the board accepts
// goes to the value at once; the board then plays the value's result with the
// animations (clears and their effects, falls, refills, merges, star turns,
// ice) and their timings, and comes to rest when the last of them ends.
// The rules are the value's alone: nothing here decides a score, a fall, a
// deal or a merge.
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
#include <string_view>
#include <vector>

#include "board/BlockData.h"
#include "board/BoardHost.h"
#include "board/core/BoardCore.h"
#include "engine/Component.h"
#include "engine/FieldArchive.h"
#include "engine/Object.h"
#include "engine/assets/Asset.h"

class Block;
class BoardClipping;
class BoardRotation;
class GameFactor;
class GameObject;
class InGameData;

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

    // Life cycle and fill. The value's tuning comes from the game data's
    // tuning factors, its random stream from the engine's as it stands.
    void InitBoard(InGameData* inGameData, GameObject* fxRoot, BoardDelegate boardDelegate,
                   RefillDelegate refillDelegate, FirstEndDropDelegate firstEndDropDelegate,
                   BoardHost host = {});
    // The host says the game is paused.
    bool IsPaused() const;
    void ResetBoardInfo(int row, int col);
    void InitBlockObjCollector();
    Block* NewBlockObj();
    // A block object for the value's cell, at that cell.
    Block* CreateBlock(int index);
    Block* CreateBlock(int index, const BlockData& data);
    // The same at a cell given by row and column (a block the value does not know: tests of the views).
    Block* CreateBlock(int row, int col, const BlockData& data) {
        return CreateBlock(GetBlockIndex(row, col), data);
    }
    void AddBlock(int index, Block* block);
    // A new game: a new value dealt, and its first fill dropping in.
    void ClearBoard();
    bool CheckExistInteractionBlock() const;
    // The one "settled" of the game, the scenario driver, the probe and the
    // simulator: the value has no result still to show and the blocks run no
    // animation (nothing waits, falls, merges later or hops from its landing).
    bool IsSettled() const;
    // No result still to show and every block on its cell (a landing hop may run).
    bool IsAtRest() const;

    // The value behind the board.
    const BoardCore& core() const { return _core; }
    // A value was dealt or shown (before the first fill there is none).
    bool hasValue() const { return _hasValue; }
    // A value with the counters changed from outside (tools and tests set a
    // game's plays or score); false (nothing changed) when its cells or
    // generator are not the ones shown.
    bool ReplaceCounters(const BoardCore& value);
    // Puts a value on the board (a resumed game, a set piece): every block
    // shown at rest, past the first settle. False (board untouched) when the
    // value does not check out.
    bool ShowValue(const BoardCore& value, int dealt = 0);

    // Cells.
    int GetBlockIndex(int row, int col) const;
    void GetBlockPosFromIndex(int index, int& row, int& col) const;
    Block* FindBlock(int index) const;
    Block* FindBlock(int row, int col) const;
    Block* FindBlock_LeftTop(int row, int col) const;
    glm::vec3 CellPosition(int row, int col) const;

    // A tap on the block of this cell: the value plays it when the board
    // takes taps now (at rest or between landings, first settle answered).
    void OnTouchBlock(int index);
    // What the last tap did (read by the game while it plays the tap).
    const BoardResult& lastResult() const { return _result; }
    // The links shown between blocks of one colour (display only).
    void CheckLinkBlock();
    void RecursiveLinkBlock(Block* start, Block* link, int row, int col);
    static bool CheckLinkBlock(const Block* block1, const Block* block2);
    // Template of the clear effect of a block cleared with `score`.
    const char* GetDestroyEffectName(const Block* block, int score) const;
    // The multiplier the next tap scores with.
    float GetTouchMultiple() const;

    // Items: the value uses the item at once (false when it refuses); the
    // result is shown at once or, with `showLater`, when ShowItemResult is called.
    bool UseItem(BoardCore::Item item, bool showLater = false);
    void ShowItemResult();
    bool ItemResultPending() const { return _itemPending; }
    // Plays from outside the board (a continue, the special chance) go to the value.
    bool Continue();
    void GrantPlays(int plays);

    // The next blocks the queue brings, and how many blocks were dealt before
    // the first of them (a name for each queue entry that stays as it moves up).
    std::array<CoreRecord, BoardCore::kQueueLength> Queue() const { return _core.Queue(); }
    int dealtCount() const { return _dealt; }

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
    float _blockSize = 80.0f;
    float _blockSizeHalf = 40.0f;
    std::vector<Handle<Block>> _blockList;  // by block index; empty handle = no block
    int _blockObjCollectorIndex = -1;
    std::vector<Handle<Block>> _blockObjCollector;
    Handle<InGameData> _inGameData;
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
    // Forgets the state, timers and queued moves of an action being played.
    void ClearPlayState();
    enum class Op { Fill, Tap, BigStar, Refresh, Item };
    void RemoveBlock(Block* block);
    void ReportFirstEndDrop();
    void ReportSettled();
    // The host's feedback, or the silent one of the built-in asset tree.
    BoardFeedback& Feedback();
    // An effect template from "InGame/Fx/" under the effect root at `pos`; null when missing.
    GameObject* SpawnFx(std::string_view name, const glm::vec3& pos);
    // The effects of one template. One that ends by its TimeBomb is parked
    // (inactive, under the effect root) instead of destroyed, and the next
    // spawn of the template shows it again: a clear makes no objects once the
    // first clears have made as many as play at once.
    struct FxPool {
        std::string name;
        std::shared_ptr<TemplateAsset> tmpl;  // null: the template is missing
        std::vector<Handle<GameObject>> parked;
    };
    // The pool of `name`, its template looked up (or found missing) the first time.
    FxPool& FxPoolOf(std::string_view name);
    void ParkFx(GameObject* fx, size_t pool);
    std::function<void()> EndDropHandler();
    void EndDropBlock();

    // Playing a result: what goes at once, then (after the clear's delay) the
    // falls and refills, then the merges as their blocks land.
    void PlayResult(Op op, const BoardResult& result);
    void PlayGroupClear(const BoardEvent& clear, const BoardResult& result);
    void ClearBlock(Block* block, int score, int& smallOrder, bool asClear);
    // The clear effect of a block (big blocks, a tapped small block or star).
    void ClearWithEffect(Block* block, int score);
    BlockData RefillData(const BoardEvent& refill) const;
    void BreakIce(Block* block);
    void DropBlock();
    void MergeLanded(bool all);
    void MergeOne(const BoardEvent& merge);
    void SetSpareAll();
    void CountDealt(const BoardResult& result);

    BoardCore _core;
    bool _hasValue = false;
    BoardResult _result;  // reused by every operation
    // Falls, refills and merges of the result in play, shown after the clear.
    std::vector<BoardEvent> _moves;
    std::vector<BoardEvent> _merges;
    bool _dropPending = false;
    Op _dropOp = Op::Tap;
    // An item's result waiting for its effect to end.
    BoardResult _itemResult;
    bool _itemPending = false;
    int _dealt = 0;
    std::vector<Handle<Block>> _dropScratch;  // reused by the falls
    std::vector<FxPool> _fxPools;
    std::vector<AssetPtr> _effectAssets;  // held while the board lives
};
