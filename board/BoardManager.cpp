/*
 * Plays the results of a board value on pooled block objects. A tap or an item first changes
 * _core, which answers with a list of events; PlayResult turns these into clears, broken ice and
 * recoloured blocks, DropBlock moves and refills the objects, and each landing comes back through
 * EndDropBlock to merge squares and redraw links. The value is therefore ahead of the objects
 * while anything falls or waits, and _moves, _merges, the two timers and _boardState hold what is
 * still to be shown. InitBoard must run before ClearBoard or ShowValue, since it sizes the cell
 * table and fills the pool.
 */
#include "board/BoardManager.h"

#include <algorithm>
#include <array>

#include "board/Block.h"
#include "board/BlockView.h"
#include "board/BoardClipping.h"
#include "board/BoardRotation.h"
#include "board/GameFactor.h"
#include "board/InGameData.h"
#include "board/TimeBomb.h"
#include "board/TweenJump.h"
#include "engine/Debug.h"
#include "engine/DesignSize.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TemplateAsset.h"
#include "toolkit/UISprite.h"

namespace {
using Color = BlockData::Color;
using Type = BlockData::Type;
using BigLink = BlockData::BigLink;
using LinkType = BlockData::LinkType;
using EventType = BoardEvent::Type;

// The block record a cell of the value shows (its big-block role aside).
BlockData DataOf(const CoreCell& c) {
    // Any kind but Star becomes Normal, an empty cell too, so ShowValue tests for emptiness first.
    // The colour is cast by number: the value must number its colours as BlockData::Color does.
    BlockData d;
    d._type = c.kind == CoreCell::Kind::Star ? Type::Star : Type::Normal;
    d._color = static_cast<Color>(c.color);
    d._iceBlockCount = c.ice;
    d._heartCount = c.hearts;
    return d;
}
}  // namespace

// ---------------------------------------------------------------- life cycle

void BoardManager::Awake() {
    gameObject()->SetName("Board");
    BlockView::EnsureTypes();
    // The clear effects and their clips come with the board, not with the first
    // clear of each kind in the middle of a game.
    static constexpr const char* kEffects[] = {
        "Prefab_Destroy_Block_S",       "Prefab_Destroy_Block_L",           "Prefab_Destroy_Block_L_Good",
        "Prefab_Destroy_Block_L_Great", "Prefab_Destroy_Block_Star_S",      "Prefab_Destroy_Block_Star_L",
        "Prefab_Destroy_Block_Ice_S",   "Prefab_ItemMakeBigBlockCompleteFx"};
    static constexpr const char* kClips[] = {
        "Destroy_Block_S",      "Destroy_Block_L",      "Destroy_Block_L_Good", "Destroy_Block_L_Great",
        "Destroy_Block_Star_S", "Destroy_Block_Star_L", "Destroy_Block_Ice_S",  "ItemMakeBigBlockComplete"};
    // The kept pointers hold the loaded assets for the board's later effects; a name that does not
    // load is left out without a message.
    for (const char* name : kEffects)
        if (AssetPtr fx =
                AssetDatabase::Current().TryLoad(std::string("InGame/Fx/") + name, AssetKind::Template))
            _effectAssets.push_back(std::move(fx));
    for (const char* name : kClips)
        if (AssetPtr clip =
                AssetDatabase::Current().TryLoad(std::string("InGame/Fx/") + name, AssetKind::AnimationClip))
            _effectAssets.push_back(std::move(clip));
}

// The order of the steps matters: the host is stored before Feedback() looks up the template, the
// template is there before ResetBoardInfo fills the pool from it, and the cell sizes are set
// before the frame and the origin are computed from them. The board then has its objects but no
// value; ClearBoard or ShowValue brings one.
void BoardManager::InitBoard(InGameData* inGameData, GameObject* fxRoot, BoardDelegate boardDelegate,
                             RefillDelegate refillDelegate, FirstEndDropDelegate firstEndDropDelegate,
                             BoardHost host) {
    GameFactor* factor = inGameData ? inGameData->gameFactor() : nullptr;
    // A missing factor is logged but does not stop the board: ClearBoard then uses a default
    // CoreTuning and GetDestroyEffectName its own score limits.
    if (!factor) Debug::LogError("BoardManager.InitBoard: the game data has no GameFactor");
    _gameData = factor;

    _inGameData = inGameData;
    _fxRoot = fxRoot;
    _boardDelegate = std::move(boardDelegate);
    _refillDelegate = std::move(refillDelegate);
    _firstEndDropDelegate = std::move(firstEndDropDelegate);
    _host = std::move(host);
    // The block template through the host's lookup (bundles first in the game).
    _prefabBlockItem.asset = Feedback().FindTemplate(_prefabBlockItem.folder, _prefabBlockItem.name);
    if (!_prefabBlockItem.asset)
        Debug::LogWarning("block template not found: " + _prefabBlockItem.folder + _prefabBlockItem.name +
                          "; block objects are made without their view");
    _isFirstEndDrop = true;
    _blockSize = 80.0f;
    _blockSizeHalf = 40.0f;
    _boardCenter = glm::vec3(360.0f, 640.0f - _boardPosOffsetY, 0.0f);

    // Found before ResetBoardInfo, which sets the frame's position and region through it.
    _boardClipping = gameObject()->GetComponentInParent<BoardClipping>(true);
    ResetBoardInfo(8, 8);
    _boardRotation = gameObject()->GetComponentInParent<BoardRotation>(true);
    ClearPlayState();
    _dealt = 0;
    _core = BoardCore();
    _hasValue = false;
}

// Gives both cell tables one empty handle per cell, without sparing the blocks they held;
// InitBlockObjCollector at the end puts the pooled objects back to spare.
void BoardManager::ResetBoardInfo(int row, int col) {
    _blockRow = row;
    _blockCol = col;
    _maxBlockCount = row * col;
    _blockList.assign(static_cast<size_t>(_maxBlockCount), Handle<Block>());
    _dropScratch.assign(static_cast<size_t>(_maxBlockCount), Handle<Block>());

    if (BoardClipping* clipping = _boardClipping.Get()) {
        clipping->gameObject()->transform().localPosition = glm::vec3(0.0f, _boardPosOffsetY, 0.0f);
        // Half a cell of margin at the sides and the bottom (shaking, big blocks' glow); none
        // above the top row, so blocks dropping in appear at the top cells' edge instead of
        // sliding over the frame's inner border while the board fills.
        const float margin = _blockSizeHalf * 0.5f;
        // With 8 by 8 cells of 80 the margin is 20: the region is 680 wide and 660 high with its
        // centre at y -10. It thus runs from -340 to 320, level with the top of the cells and 20
        // below their bottom.
        clipping->SetClipping(
            glm::vec4(0.0f, -margin * 0.5f, _blockSize * col + _blockSizeHalf, _blockSize * row + margin));
        // A board of more than 8 rows is scaled evenly by the design width over its height in
        // units, so the frame shrinks as rows are added.
        if (row > 8)
            clipping->gameObject()->transform().localScale =
                glm::vec3(DesignSize::kWidthF / (_blockSize * row));
    }
    // Puts the middle of the cells on the parent's origin. With 8 columns of 80 the board sits at
    // x -280, so the first column's centre is at -280 and the last one's at -280 + 560 = 280.
    gameObject()->transform().localPosition =
        glm::vec3(_blockSizeHalf - _blockSize * col * 0.5f, _blockSizeHalf - _blockSize * row * 0.5f, 0.0f);
    InitBlockObjCollector();
}

// Makes the pool once, kPoolFactor objects per cell, as children of the board. When children exist
// already, as on a second InitBoard, they are collected and set spare again instead of new ones
// being made.
void BoardManager::InitBlockObjCollector() {
    _blockObjCollectorIndex = -1;
    _blockObjCollector.clear();
    GameObject* self = gameObject();
    if (self->childCount() == 0) {
        const int count = kPoolFactor * _maxBlockCount;
        _blockObjCollector.reserve(count);
        for (int i = 0; i < count; ++i) {
            GameObject* o = _prefabBlockItem.asset ? Instantiate(_prefabBlockItem.asset, self) : nullptr;
            // Without a template, or when no instance comes of it, a bare object takes its place;
            // it gets its Block below, so the board's logic runs the same with nothing drawn.
            if (!o) o = GameObject::Create("Spare", self);
            Block* block = o->GetComponent<Block>();
            if (!block) block = o->AddComponent<Block>();
            block->_boardManager = this;
            block->SetSpare();
            _blockObjCollector.emplace_back(block);
        }
        return;
    }
    for (size_t i = 0; i < self->childCount(); ++i) {
        GameObject* child = self->GetChild(i);
        // A destroyed object may still be listed as a child and must not get into the pool.
        if (child->IsDestroyed()) continue;
        Block* block = child->GetComponent<Block>();
        if (!block) continue;
        block->_boardManager = this;
        block->SetSpare();
        _blockObjCollector.emplace_back(block);
    }
}

// Searches on from the block given last, wrapping at the end, and looks at each object at most
// once, so a full pool ends in the error and null instead of an endless loop. The cursor starts at
// -1, which makes object 0 the first one tried.
Block* BoardManager::NewBlockObj() {
    const int n = static_cast<int>(_blockObjCollector.size());
    for (int step = 0; step < n; ++step) {
        _blockObjCollectorIndex += 1;
        if (_blockObjCollectorIndex >= n) _blockObjCollectorIndex = 0;
        Block* block = _blockObjCollector[_blockObjCollectorIndex].Get();
        if (block && block->_spare) {
            // Clears the mark of an earlier use; DropBlock sets it again for a block that comes
            // from the queue.
            block->_isRefill = false;
            return block;
        }
    }
    Debug::LogError("BoardManager.NewBlockObj: no spare block object left in the pool");
    return nullptr;
}

// The centre of a cell in the board's own space: row 2, column 3 lies at (240, 160) with cells of
// 80.
glm::vec3 BoardManager::CellPosition(int row, int col) const {
    return glm::vec3(_blockSize * col, _blockSize * row, 0.0f);
}

// ---------------------------------------------------------------- per frame

void BoardManager::Update() {
    // Runs the idle wave and the two waits before a drop. Only the wave asks for the pause; the
    // waits go on counting while the game is paused.
    const float dt = Time::deltaTime();
    if (!IsPaused() && _boardState == BoardState::None) {
        _boardNoInputEffectTime += dt;
        if (_boardNoInputEffectTime >= kIdleWaveTime) {
            // Goes through the diagonals from the top left corner, d being the row from the top
            // plus the column. On an 8 by 8 board the top left block gets one kIdleWaveStep and
            // the bottom right one, with d = 14, gets fifteen; the + 1 keeps the first time above
            // zero.
            for (int d = 0; d < 2 * _blockRow; ++d)
                for (int rowFromTop = 0; rowFromTop < _blockRow; ++rowFromTop) {
                    const int col = d - rowFromTop;
                    if (col < 0 || col >= _blockCol) continue;
                    Block* b = FindBlock_LeftTop(rowFromTop, col);
                    if (b && b->_blockData._active && b->_blockData._type == Type::Normal)
                        b->_keepEffectTime = kIdleWaveStep * static_cast<float>(d + 1);
                }
            _boardNoInputEffectTime = 0.0f;
        }
        Time::KeepAwake(kIdleWaveTime - _boardNoInputEffectTime);
    }
    // DropBlock takes _dropPending back as it starts, so even if both waits ended in one frame the
    // drop would run once.
    if (_boardClearBoardTime > 0.0f) {
        _boardClearBoardTime -= dt;
        Time::KeepAwake(std::max(0.0f, _boardClearBoardTime));
        if (_boardClearBoardTime <= 0.0f) {
            _boardClearBoardTime = 0.0f;
            if (_dropPending) DropBlock();
        }
    }
    if (_dropBlockDelay > 0.0f) {
        _dropBlockDelay -= dt;
        Time::KeepAwake(std::max(0.0f, _dropBlockDelay));
        if (_dropBlockDelay <= 0.0f) {
            _dropBlockDelay = 0.0f;
            if (_dropPending) DropBlock();
        }
    }
}

// The value is read before the other overload checks the range, so index must be a cell of the
// board.
Block* BoardManager::CreateBlock(int index) {
    return CreateBlock(index, DataOf(_core.cell(index)));
}

// InitBlock comes before AddBlock because AddBlock passes the block's record to the host. The
// block is placed at rest on its cell; a caller that wants it to fall moves it up afterwards.
// Gives null for an index outside the board or an exhausted pool, and the callers skip that cell.
Block* BoardManager::CreateBlock(int index, const BlockData& data) {
    if (index < 0 || index >= _maxBlockCount) return nullptr;
    Block* block = NewBlockObj();
    if (!block) return nullptr;
    int row = 0, col = 0;
    GetBlockPosFromIndex(index, row, col);
    block->InitBlock(index, data);
    block->SetPosition(CellPosition(row, col));
    AddBlock(index, block);
    return block;
}

BlockData BoardManager::RefillData(const BoardEvent& refill) const {
    // The block as it came from the queue: its hearts go to a square's anchor only when it merges.
    BlockData d = DataOf(_core.cell(refill.cell));
    d._heartCount = refill.hearts;
    return d;
}

// Puts a block on a cell. Another block found there is logged and set spare, while the same block
// may be added again. DropBlock adds the remaining blocks anew at each drop, so the host can be
// told of the same special block several times.
void BoardManager::AddBlock(int index, Block* block) {
    if (!block || index < 0 || index >= _maxBlockCount) return;
    Handle<Block>& slot = _blockList[index];
    if (Block* old = slot.Get(); old && old != block) {
        Debug::LogError("BoardManager.AddBlock: cell " + std::to_string(index) + " already holds a block");
        old->SetSpare();
    }
    slot = block;

    if (!_host.onSpecialBlockPlaced) return;
    if (_core.playsOut()) return;
    const BlockData& d = block->_blockData;
    if (d._type == Type::Star || d._heartCount > 0 || d._iceBlockCount > 0) _host.onSpecialBlockPlaced(d);
}

bool BoardManager::IsPaused() const {
    return _host.isPaused && _host.isPaused();
}

// Empties the cell named by the block's own index, but only while this block still holds it, so a
// late call cannot take the cell from a successor.
void BoardManager::RemoveBlock(Block* block) {
    if (!block) return;
    const int index = block->_blockData._index;
    if (index < 0 || index >= _maxBlockCount) return;
    if (_blockList[index].Get() == block) _blockList[index].Reset();
}

// Reaches the blocks still held by a cell. Those removed earlier and still playing their clear are
// no longer listed and are left to finish.
void BoardManager::SetSpareAll() {
    for (Handle<Block>& h : _blockList) {
        if (Block* b = h.Get()) b->SetSpare();
        h.Reset();
    }
}

// Each falling block gets this as its end call, so EndDropBlock runs once per landing and not once
// per drop. It captures the board itself, which must outlive the falls it starts.
std::function<void()> BoardManager::EndDropHandler() {
    return [this] { EndDropBlock(); };
}

// ---------------------------------------------------------------- the value

void BoardManager::ClearBoard() {
    // Deals a new value and drops it in. The host's seed wins when there is one; otherwise the
    // deal starts from the engine's current random state.
    const GameFactor* factor = _gameData.Get();
    const CoreTuning tuning = factor ? factor->CoreTuningOf() : CoreTuning{};
    // The deal takes the engine's stream as it stands (a seeded run deals what it
    // always dealt); the engine goes on with a stream of its own from there.
    const std::optional<uint32_t> seed = _host.dealSeed ? _host.dealSeed() : std::nullopt;
    // Without an engine the deal starts from this fixed state, so such a board is dealt alike each
    // time for the same tuning.
    std::array<uint32_t, 4> state{1, 0, 0, 0};
    if (Engine::HasCurrent()) {
        RandomGenerator& random = Engine::Current().random();
        // The state is copied before NextU32 draws from it; the other way round the deal would
        // begin one number later. The engine is seeded anew even when the host chose the seed.
        state = random.State();
        random.Seed(random.NextU32());
    }
    _core = seed ? BoardCore(tuning, *seed, &_result) : BoardCore(tuning, state, &_result);
    _hasValue = true;
    // CountDealt only adds, so the count must start from zero before the fill's refills go in.
    _dealt = 0;
    CountDealt(_result);
    PlayResult(Op::Fill, _result);
}

// Shows a finished value at rest, with no fall and no call to the first-settle delegate or
// onSettled. The check comes before the first change, so a refused value leaves the board as it
// was. _core is set before the blocks are made because AddBlock asks it whether the plays are out.
bool BoardManager::ShowValue(const BoardCore& value, int dealt) {
    std::string error;
    if (!value.Check(error)) {
        Debug::LogWarning("BoardManager: a board value that does not check out (" + error + ")");
        return false;
    }
    _core = value;
    _hasValue = true;
    _dealt = std::max(dealt, 0);
    SetSpareAll();
    for (int index = 0; index < _maxBlockCount; ++index) {
        const CoreCell& c = _core.cell(index);
        if (c.empty()) continue;
        BlockData data = DataOf(c);
        // DataOf leaves the big-block role out, since in play the squares form through Merged
        // events. Here no such event follows, so role and anchor are copied straight from the
        // cell.
        data._isBig = c.big();
        data._bigLink = static_cast<BigLink>(c.role);
        data._bigLinkIndex = c.anchor;
        Block* block = CreateBlock(index, data);
        if (block && c.covered()) block->SetActive(false);
    }
    CheckLinkBlock();
    ClearPlayState();
    _isFirstEndDrop = false;  // a board shown at rest has long had its first settle
    return true;
}

// Takes over a value that differs only outside its cells and queue. With both equal the blocks on
// show still match, so nothing has to be redrawn; any difference there refuses the whole value.
bool BoardManager::ReplaceCounters(const BoardCore& value) {
    if (value.cells() != _core.cells() || value.Queue() != _core.Queue()) return false;
    _core = value;
    return true;
}

float BoardManager::GetTouchMultiple() const {
    return _core.multiplier();
}

// ---------------------------------------------------------------- taps and items

void BoardManager::OnTouchBlock(int index) {
    // Checks that the tap may count, lets the value take it and plays the outcome. A tap is
    // dropped while the board plays a clear or a drop, while an item's result waits to be shown,
    // or while the host has yet to answer the first settle.
    if (_boardState != BoardState::None || _itemPending) return;
    if (_host.isFirstEndDropPending && _host.isFirstEndDropPending()) return;
    if (!FindBlock(index) || !_core.CanTap(index)) return;
    _boardNoInputEffectTime = 0.0f;
    Feedback().CancelHaptics();
    // Squares still waiting for a landing join now: the value has them merged.
    MergeLanded(true);
    // A copy, because Tap changes the cell and the choice of BigStar below needs the block as it
    // was when tapped.
    const CoreCell tapped = _core.cell(index);
    _core.Tap(index, _result);
    if (!_result.accepted) return;
    CountDealt(_result);
    if (_host.onTapAccepted) _host.onTapAccepted(index);
    const bool bigStar = tapped.kind == CoreCell::Kind::Star && tapped.big();
    PlayResult(bigStar ? Op::BigStar : Op::Tap, _result);
}

// Changes the value at once; only the showing can wait. With showLater the caller must call
// ShowItemResult itself, since until then _itemPending turns taps away and keeps IsAtRest false.
// Waiting squares are joined first, even if the item is then refused.
bool BoardManager::UseItem(BoardCore::Item item, bool showLater) {
    MergeLanded(true);
    _core.UseItem(item, _itemResult);
    if (!_itemResult.accepted) return false;
    CountDealt(_itemResult);
    _itemPending = true;
    if (!showLater) ShowItemResult();
    return true;
}

// Drops the waits, moves and merges without playing them. They name cells of the value shown
// before and would move or join the wrong blocks of a new one.
void BoardManager::ClearPlayState() {
    _boardState = BoardState::None;
    _boardClearBoardTime = 0.0f;
    _dropBlockDelay = 0.0f;
    _refillBlockCount = 0;
    _dropPending = false;
    _moves.clear();
    _merges.clear();
    _itemPending = false;
}

// A second call finds nothing pending and does nothing. The flag is cleared before PlayResult
// because the settled report there tests it. An item that removed at least one block is played as
// a refresh of the board, other items change their blocks in place.
void BoardManager::ShowItemResult() {
    if (!_itemPending) return;
    _itemPending = false;
    bool refresh = false;
    for (const BoardEvent& e : _itemResult.events)
        if (e.type == EventType::BlockRemoved) refresh = true;
    PlayResult(refresh ? Op::Refresh : Op::Item, _itemResult);
}

// Counts blocks taken from the queue; falls, merges and clears do not change _dealt.
void BoardManager::CountDealt(const BoardResult& result) {
    for (const BoardEvent& e : result.events)
        if (e.type == EventType::Refilled) _dealt += 1;
}

// Only the value changes here: the events are neither counted in _dealt nor played on the blocks.
// GrantPlays does the same and does not even report whether the grant was accepted.
bool BoardManager::Continue() {
    BoardResult out;
    _core.Continue(out);
    return out.accepted;
}

void BoardManager::GrantPlays(int plays) {
    BoardResult out;
    _core.GrantPlays(plays, out);
}

// ---------------------------------------------------------------- playing a result

void BoardManager::PlayResult(Op op, const BoardResult& result) {
    // Shows one result in two stages: first what vanishes or changes in place, then the falls and
    // refills, at once or after a wait. Moves replace those of the last result, while merges are
    // added to a list that MergeLanded empties as blocks land.
    _moves.clear();
    for (const BoardEvent& e : result.events) {
        if (e.type == EventType::Fell || e.type == EventType::Refilled) _moves.push_back(e);
        if (e.type == EventType::Merged) _merges.push_back(e);
    }
    // Kept for DropBlock, which may run frames later from Update.
    _dropOp = op;
    if (op == Op::Fill) {
        // The first fill drops in from above, one column after another.
        _boardState = BoardState::Clear;
        SetSpareAll();
        for (const BoardEvent& e : _moves) {
            Block* block = CreateBlock(e.cell, RefillData(e));
            if (!block) continue;
            int row = 0, col = 0;
            GetBlockPosFromIndex(e.cell, row, col);
            // Overrides the resting place CreateBlock gave. The event's order is a height in
            // cells: order 8 starts at y 640, one cell above the top row of an 8-row board at 560.
            block->SetPosition(glm::vec3(_blockSize * col, _blockSize * e.order, 0.0f));
            // The last argument makes the fall wait 0.018 s per block index. Indices run up a
            // column first, so the bottom block of the second column, index 8, waits 0.144 s.
            block->SetDrop(CellPosition(row, col), EndDropHandler(), true);
        }
        _moves.clear();
        return;
    }
    int smallOrder = 0;
    bool played = false;
    // GroupCleared has to come before the group's BlockRemoved and IceBroken events.
    // PlayGroupClear handles these itself, and the played flag then skips them here; in another
    // order the blocks would be cleared one by one without the group's timing.
    for (const BoardEvent& e : result.events) {
        switch (e.type) {
            case EventType::GroupCleared:
                PlayGroupClear(e, result);
                played = true;
                break;
            case EventType::BigStarCleared:
                if (_boardDelegate) _boardDelegate(e.cell, e.value, nullptr, 1);
                break;
            case EventType::SmallCleared:
                if (_boardDelegate) _boardDelegate(e.cell, 0, nullptr, 1);
                if (_refillDelegate) _refillDelegate(kRefillTime);
                break;
            case EventType::BlockRemoved:
                if (played) break;  // the group's clear took its blocks
                if (Block* b = FindBlock(e.cell)) {
                    // A refresh clears its blocks all together. After a big star the small blocks
                    // go one by one, the third after two DESTROYBLOCK_DELAY_TIME, while big ones
                    // burst at once with an effect chosen by the score.
                    if (op == Op::Refresh)
                        b->SetDestroy(true);
                    else if (op == Op::BigStar && !b->_blockData._isBig)
                        b->SetDestroy(true, static_cast<float>(smallOrder++) * DESTROYBLOCK_DELAY_TIME);
                    else
                        ClearWithEffect(b, op == Op::BigStar ? result.score : 0);
                    RemoveBlock(b);
                }
                break;
            case EventType::IceBroken:
                if (!played)
                    if (Block* b = FindBlock(e.cell)) BreakIce(b);
                break;
            case EventType::StarTurned:
                // The value already holds the star, so the new block is built from it. The cell
                // must be free by now, or AddBlock logs an error and sets the old block spare.
                if (Block* b = CreateBlock(e.cell)) (void)b;
                break;
            case EventType::Recoloured:
                if (Block* b = FindBlock(e.cell)) {
                    // The record is brought up to date before ChangeSmallBlock is called on it;
                    // the ice count goes back to -1, its default.
                    b->_blockData._color = static_cast<Color>(e.color);
                    b->_blockData._iceBlockCount = -1;
                    b->_blockData._type = Type::Normal;
                    b->ChangeSmallBlock();
                }
                break;
            default:
                break;
        }
    }
    // Update calls DropBlock when the wait has run out. Until then the timer and _dropPending keep
    // IsAtRest false.
    if (op == Op::BigStar || op == Op::Refresh) {
        // The board stands empty a moment before the new blocks drop in.
        _boardClearBoardTime = kStarClearTime;
        _dropPending = true;
        return;
    }
    // Set by PlayGroupClear when small blocks vanish in turn: the drop waits for them, and the
    // Drop state turns taps away meanwhile.
    if (_dropBlockDelay > 0.0f) {
        _boardState = BoardState::Drop;
        _dropPending = true;
        return;
    }
    if (_moves.empty()) {
        // Nothing falls (a star turned, an item changed blocks in place): the squares join at once.
        MergeLanded(true);
        // Adds the completion effect after the squares have joined, and only for a square with a
        // recoloured cell among its four. On 8 rows a square anchored at cell 10 covers 10, 11, 18
        // and 19; squares formed elsewhere get no effect.
        if (op == Op::Item)
            for (const BoardEvent& e : result.events)
                if (e.type == EventType::Merged &&
                    std::any_of(result.events.begin(), result.events.end(), [&](const BoardEvent& r) {
                        return r.type == EventType::Recoloured &&
                               (r.cell == e.cell || r.cell == e.cell + 1 || r.cell == e.cell + _blockRow ||
                                r.cell == e.cell + _blockRow + 1);
                    }))
                    if (const Block* anchor = FindBlock(e.cell))
                        SpawnFx("Prefab_ItemMakeBigBlockCompleteFx", anchor->GetEffectPos());
        ReportSettled();
        return;
    }
    DropBlock();
}

// Clears the group in the order in which its links were walked, using the events to tell which
// blocks go and which only lose ice. If the tapped block is gone nothing is shown, not even the
// sound.
void BoardManager::PlayGroupClear(const BoardEvent& clear, const BoardResult& result) {
    Block* tapped = FindBlock(clear.cell);
    if (!tapped) return;
    Feedback().PlayGroupClearSound(EffectRandom::Range(1, BoardFeedback::kGroupClearSounds + 1));
    // The group as its links show it, in the order of their walk: the small
    // blocks go one after another in that order.
    BlockList group;
    for (const Handle<Block>& h : tapped->_blockData._linkBlockList)
        if (Block* b = h.Get(); b && b->_blockData._active) group.push_back(h);
    // One entry per cell, 0 meaning nothing to do. The first loop sets an entry back to 0 once its
    // block is dealt with, which leaves to the second loop just the cells the links did not reach.
    std::array<int8_t, 64> fate{};  // 1 removed, 2 ice broken
    for (const BoardEvent& e : result.events) {
        if (e.cell < 0 || e.cell >= 64) continue;
        if (e.type == EventType::BlockRemoved) fate[e.cell] = 1;
        if (e.type == EventType::IceBroken) fate[e.cell] = 2;
    }
    // Called before the clear, while the blocks still hold their records. The group is a local
    // list, so the delegate may use the pointer only during the call.
    if (_boardDelegate) _boardDelegate(clear.cell, clear.value, &group, 1);
    int smallOrder = 0;
    BlockList shown = tapped->_blockData._linkBlockList;  // the clear below recycles the anchor's record
    for (const Handle<Block>& h : shown) {
        Block* b = h.Get();
        if (!b) continue;
        const int index = b->_blockData._index;
        // A handle in the list counts only if its block still stands on the cell it names.
        if (index < 0 || index >= 64 || FindBlock(index) != b) continue;
        if (fate[index] == 1) {
            ClearBlock(b, clear.value, smallOrder, false);
            fate[index] = 0;
        } else if (fate[index] == 2) {
            BreakIce(b);
            fate[index] = 0;
        }
    }
    // What the links did not show (a covered cell, a link drawn otherwise) goes too.
    for (int index = 0; index < _maxBlockCount; ++index) {
        Block* b = FindBlock(index);
        if (!b || fate[index] == 0) continue;
        if (fate[index] == 1)
            ClearBlock(b, clear.value, smallOrder, false);
        else
            BreakIce(b);
    }
    // Each small block adds one step to the wait. With four of them the drop starts after 4 *
    // DESTROYBLOCK_DELAY_TIME and the refill is announced for kRefillTime after that; with none
    // the drop follows at once.
    float refillTime = kRefillTime;
    if (smallOrder > 0) {
        _dropBlockDelay = static_cast<float>(smallOrder) * DESTROYBLOCK_DELAY_TIME;
        refillTime = _dropBlockDelay + kRefillTime;
    }
    if (_refillDelegate) _refillDelegate(refillTime);
}

// Raises smallOrder only for blocks that vanish in turn, so the first waits 0 and the third two
// steps, and the caller can turn the final count into the drop's delay. A big block bursts at once
// and takes no step.
void BoardManager::ClearBlock(Block* block, int score, int& smallOrder, bool asClear) {
    if (asClear) {
        block->SetDestroy(true);
    } else if (block->_blockData._isBig) {
        ClearWithEffect(block, score);
    } else {
        // Covered cells too take their turn (they vanish without an animation).
        block->SetDestroy(true, static_cast<float>(smallOrder) * DESTROYBLOCK_DELAY_TIME);
        smallOrder += 1;
    }
    // The cell is free from here on, although the object may still be playing its clear.
    RemoveBlock(block);
}

// Does nothing when IceBlockSmash answers false. The icon takes the block's colour by sprite name,
// for example "ItemBreakLock_effect_blue"; a colour without a name leaves the sprite unchanged.
void BoardManager::BreakIce(Block* block) {
    if (!block->IceBlockSmash()) return;
    if (GameObject* fx = SpawnFx("Prefab_Destroy_Block_Ice_S", block->GetEffectPos())) {
        GameObject* iconObject = fx->Find("Ani/Icon");
        UISprite* icon = iconObject ? iconObject->GetComponent<UISprite>() : nullptr;
        const char* color = BlockData::LowerColorName(block->_blockData._color);
        if (icon && *color) icon->SetSpriteName(std::string("ItemBreakLock_effect_") + color);
    }
}

// Carries out the waiting moves. Falls are read from _blockList and written to _dropScratch,
// because one block may enter the cell another is leaving: with 3 to 2 and 4 to 3, writing in
// place would lose the block from 3 before it was moved.
void BoardManager::DropBlock() {
    _dropPending = false;
    // Either state turns taps away until EndDropBlock sets None.
    _boardState = _dropOp == Op::BigStar || _dropOp == Op::Refresh ? BoardState::Clear : BoardState::Drop;
    // Every block that falls leaves its cell first; then each takes its new one.
    for (int index = 0; index < _maxBlockCount; ++index) _dropScratch[index] = _blockList[index];
    bool moved = false;
    for (const BoardEvent& e : _moves)
        if (e.type == EventType::Fell) _dropScratch[e.cell].Reset();
    for (const BoardEvent& e : _moves) {
        if (e.type != EventType::Fell) continue;
        Block* b = _blockList[e.cell].Get();
        if (!b) continue;
        int row = 0, col = 0;
        GetBlockPosFromIndex(e.to, row, col);
        b->_isHighDrop = false;
        b->SetIndex(e.to);
        b->SetDrop(CellPosition(row, col), EndDropHandler(), false);
        _dropScratch[e.to] = b;
        moved = true;
    }
    // The list is emptied before the blocks are added again; otherwise AddBlock would find a
    // fallen block's new cell still holding its old block, log an error and set that one spare.
    for (Handle<Block>& h : _blockList) h.Reset();
    for (int index = 0; index < _maxBlockCount; ++index)
        if (Block* b = _dropScratch[index].Get()) AddBlock(index, b);

    bool refilled = false;
    // Refills come after the fallen blocks have their new cells, so each refilled cell has been
    // left by then.
    for (const BoardEvent& e : _moves) {
        if (e.type != EventType::Refilled) continue;
        Block* block = CreateBlock(e.cell, RefillData(e));
        if (!block) continue;
        refilled = true;
        // Set after CreateBlock, because NewBlockObj clears the mark.
        block->_isRefill = true;
        int row = 0, col = 0;
        GetBlockPosFromIndex(e.cell, row, col);
        block->SetPosition(glm::vec3(_blockSize * col, _blockSize * e.order, 0.0f));
        block->SetDrop(CellPosition(row, col), EndDropHandler(), false);
        _refillBlockCount += 1;
    }
    _moves.clear();
    // With nothing in the air no landing will call EndDropBlock, so its closing steps are done
    // here.
    if (!moved && !refilled) {
        MergeLanded(true);
        _boardState = BoardState::None;
        ReportFirstEndDrop();
        ReportSettled();
    }
}

// Runs at each landing, and each one uses up the refill count, whether the block was refilled or
// only fell. With three fallen and two refilled blocks the first landing returns early; the second
// opens the board for taps and the later ones run the same steps again.
void BoardManager::EndDropBlock() {
    if (_refillBlockCount >= 1) {
        _refillBlockCount -= 1;
        if (_refillBlockCount > 0) return;
    }
    MergeLanded(false);
    // Merging and setting None both precede the settled report, since IsAtRest wants an empty
    // _merges and state None. ReportSettled stays silent until IsAtRest finds no block falling.
    _boardState = BoardState::None;
    ReportFirstEndDrop();
    ReportSettled();
}

// Joins the waiting squares whose four blocks have landed, or with all set every waiting square,
// even one still in the air. The index stays put after an erase, as the next entry moves into its
// place. A square with a missing block waits on, until a call with all hands it to MergeOne and
// drops it.
void BoardManager::MergeLanded(bool all) {
    auto landed = [this](int index) {
        const Block* b = FindBlock(index);
        return b && !b->_blockData._isDrop;
    };
    for (size_t i = 0; i < _merges.size();) {
        const int a = _merges[i].cell;
        if (all || (landed(a) && landed(a + 1) && landed(a + _blockRow) && landed(a + _blockRow + 1))) {
            MergeOne(_merges[i]);
            _merges.erase(_merges.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    // The links are drawn again at every landing, as blocks come to rest beside each other.
    CheckLinkBlock();
}

// Turns four small blocks into one big block on the bottom left cell, the anchor, and covers the
// other three. Nothing is changed unless all four are there.
void BoardManager::MergeOne(const BoardEvent& merge) {
    const int a = merge.cell;
    Block* b1 = FindBlock(a);
    Block* b2 = FindBlock(a + _blockRow);      // right
    Block* b3 = FindBlock(a + 1);              // above
    Block* b4 = FindBlock(a + _blockRow + 1);  // above right
    if (!b1 || !b2 || !b3 || !b4) {
        Debug::LogWarning("BoardManager: a square of the value has no blocks on cell " + std::to_string(a));
        return;
    }
    // The event carries the square's hearts, which the anchor takes over, so the other three must
    // show none or they would appear twice.
    for (Block* donor : {b2, b3, b4}) {
        donor->_blockData._heartCount = 0;
        donor->UpdateHeartBlock();
    }
    b1->_blockData._heartCount = merge.hearts;
    const bool makeNormal = !b1->_isHighDrop && !b2->_isHighDrop && !b3->_isHighDrop && !b4->_isHighDrop;
    b1->ChangeBigBlock(makeNormal);
    const std::array<std::pair<Block*, BigLink>, 3> covered{
        {{b2, BigLink::RightBottom}, {b3, BigLink::LeftTop}, {b4, BigLink::RightTop}}};
    for (const auto& [b, role] : covered) {
        b->_blockData._bigLinkIndex = a;
        // A landed block is put back on its own cell before it is covered. One still falling,
        // possible when MergeLanded joins all, is left to its fall.
        if (!b->_blockData._isDrop) {
            int r = 0, c = 0;
            GetBlockPosFromIndex(b->_blockData._index, r, c);
            b->SetPosition(CellPosition(r, c));
        }
        b->SetActive(false);
        b->_blockData._bigLink = role;
    }
}

// The flag falls before the call, so a delegate that starts another drop is not called a second
// time.
void BoardManager::ReportFirstEndDrop() {
    if (!_isFirstEndDrop) return;
    _isFirstEndDrop = false;
    if (_firstEndDropDelegate) _firstEndDropDelegate();
}

void BoardManager::ReportSettled() {
    if (_host.onSettled && IsAtRest()) _host.onSettled();
}

// True when no state, timer, drop, merge or item is pending and no listed block is falling. Empty
// cells do not matter, but a board without a cell table does not count as at rest.
bool BoardManager::IsAtRest() const {
    if (_boardState != BoardState::None || _boardClearBoardTime > 0.0f || _dropBlockDelay > 0.0f ||
        _refillBlockCount > 0 || _dropPending || _itemPending || !_merges.empty())
        return false;
    for (const Handle<Block>& h : _blockList)
        if (const Block* b = h.Get(); b && b->_blockData._isDrop) return false;
    return !_blockList.empty();
}

// Stricter than IsAtRest: the landing hops must be over too. onSettled goes by IsAtRest and can
// therefore come while blocks still hop.
bool BoardManager::IsSettled() const {
    if (!IsAtRest()) return false;
    for (const Handle<Block>& h : _blockList)
        if (const Block* b = h.Get())
            if (const TweenJump* hop = b->GetComponent<TweenJump>(); hop && !hop->IsDone()) return false;
    return true;
}

int BoardManager::blockCount() const {
    int n = 0;
    for (const Handle<Block>& h : _blockList)
        if (h.Get()) ++n;
    return n;
}

bool BoardManager::CheckExistInteractionBlock() const {
    for (const Handle<Block>& h : _blockList)
        if (const Block* b = h.Get())
            if (b->_blockData._type == Type::Normal || b->_blockData._type == Type::Star) return true;
    return false;
}

// ---------------------------------------------------------------- cells

int BoardManager::GetBlockIndex(int row, int col) const {
    // Both bounds must be tested before packing: on 8 rows, row 8 of column 0 would give index 8,
    // the bottom cell of column 1, and neighbours would link across columns.
    if (row < 0 || col < 0 || row >= _blockRow || col >= _blockCol) return -1;
    return row + col * _blockRow;
}

// The reverse of GetBlockIndex: with 8 rows, index 19 is row 3 of column 2. The index is not
// checked, so -1 must not get here.
void BoardManager::GetBlockPosFromIndex(int index, int& row, int& col) const {
    row = index % _blockRow;
    col = index / _blockRow;
}

Block* BoardManager::FindBlock(int index) const {
    if (index < 0 || index >= static_cast<int>(_blockList.size())) return nullptr;
    return _blockList[index].Get();
}

Block* BoardManager::FindBlock(int row, int col) const {
    const int index = GetBlockIndex(row, col);
    return index < 0 ? nullptr : FindBlock(index);
}

// Counts rows from the top, as the idle wave does: on 8 rows, row 0 here is row 7 of the board.
Block* BoardManager::FindBlock_LeftTop(int row, int col) const {
    return FindBlock(_blockRow - 1 - row, col);
}

// ---------------------------------------------------------------- clear effects and links

const char* BoardManager::GetDestroyEffectName(const Block* block, int score) const {
    // Stars and small blocks have one effect per size or kind; a big normal block's effect depends
    // on the score. With the fallback limits 20 still gives the plain effect, 21 to 40 the Good
    // one and 41 the Great one.
    const BlockData& d = block->_blockData;
    if (d._type == Type::Star)
        return d._isBig ? "Prefab_Destroy_Block_Star_L" : "Prefab_Destroy_Block_Star_S";
    if (!d._isBig) return "Prefab_Destroy_Block_S";
    const InGameData* data = _inGameData.Get();
    const GameFactor* factor = data && data->gameFactor() ? data->gameFactor() : _gameData.Get();
    const int normal = factor ? factor->_scoreNormal : 20;
    const int good = factor ? factor->_scoreGood : 40;
    if (score <= normal) return "Prefab_Destroy_Block_L";
    if (score > good) return "Prefab_Destroy_Block_L_Great";
    return "Prefab_Destroy_Block_L_Good";
}

void BoardManager::ClearWithEffect(Block* block, int score) {
    // The record is read after this call for the effect's name, place and tint, so SetDestroy must
    // leave it intact. An inactive block, such as a covered cell, goes without an effect.
    block->SetDestroy(false);
    if (!block->_blockData._active) return;
    const BlockData& d = block->_blockData;
    GameObject* fx = SpawnFx(GetDestroyEffectName(block, score), block->GetEffectPos());
    if (!fx || d._type == Type::Star) return;
    // The shards take the block's colour: "GlassCrash" of the small effect, of the first child of the big
    // ones.
    GameObject* holder = d._isBig ? (fx->childCount() > 0 ? fx->GetChild(0) : nullptr) : fx;
    GameObject* crash = holder ? holder->Find("GlassCrash") : nullptr;
    glm::vec4 tint;
    switch (d._color) {
        case Color::Blue:
            tint = BlockData::ByteColor(0, 121, 233);
            break;
        case Color::Green:
            tint = BlockData::ByteColor(24, 234, 24);
            break;
        case Color::Red:
            tint = BlockData::ByteColor(255, 55, 55);
            break;
        default:
            return;
    }
    if (!crash) return;
    // Parked effects come back with the tint of their last use, so the colour is set at each
    // spawn.
    for (size_t i = 0; i < crash->childCount(); ++i)
        if (UISprite* shard = crash->GetChild(i)->GetComponent<UISprite>()) shard->SetColor(tint);
}

// Falls back to one shared default, so callers can use the result without a null test.
BoardFeedback& BoardManager::Feedback() {
    static BoardFeedback silent;  // stateless
    return _host.feedback ? *_host.feedback : silent;
}

// Finds the pool of an effect by name or adds it. Adding may move the pools in memory, so a
// returned reference holds only until the next new name; a position in the list stays right,
// because pools are appended here and not removed.
BoardManager::FxPool& BoardManager::FxPoolOf(std::string_view name) {
    for (FxPool& pool : _fxPools)
        if (pool.name == name) return pool;
    // A pool is stored even when no template was found, which keeps the lookup and the warning
    // from being repeated. The built-in tree must know the path before the host's lookup is asked.
    FxPool pool;
    pool.name = std::string(name);
    // A missing effect template is skipped and named once in the log.
    const std::string path = "InGame/Fx/" + pool.name;
    if (AssetDatabase::Current().TryLoad(path, AssetKind::Template))
        pool.tmpl = Feedback().FindTemplate("InGame/Fx/", pool.name);  // bundles first in the game
    if (!pool.tmpl) Debug::LogWarning("effect template not found: " + path);
    _fxPools.push_back(std::move(pool));
    return _fxPools.back();
}

// Shows an effect at a position under _fxRoot, from the parked ones when possible. Gives null when
// the template is missing or no instance could be made.
GameObject* BoardManager::SpawnFx(std::string_view name, const glm::vec3& pos) {
    FxPool& pool = FxPoolOf(name);
    if (!pool.tmpl) return nullptr;
    // Handles whose object has gone are thrown away on the way. The TimeBomb needs no test here:
    // an effect is parked only through its expiry call, so it has one.
    while (!pool.parked.empty()) {
        GameObject* fx = pool.parked.back().Get();
        pool.parked.pop_back();
        if (!fx || fx->IsDestroyed()) continue;
        // Shown again, it starts its clip over, as a new instance does.
        fx->GetComponent<TimeBomb>()->Rearm();
        fx->SetActive(true);
        fx->transform().localPosition = pos;
        return fx;
    }
    GameObject* fx = Feedback().InstantiateEffect(pool.tmpl, _fxRoot.Get());
    if (!fx) return nullptr;
    fx->transform().localPosition = pos;
    // Only an effect with a started TimeBomb can return to its pool; others get a new instance at
    // each spawn.
    if (TimeBomb* bomb = fx->GetComponent<TimeBomb>(); bomb && bomb->_isStart) {
        const size_t index = static_cast<size_t>(&pool - _fxPools.data());
        // The expiry call holds a handle and a pool index instead of pointers: the pools can move
        // in memory, and an effect that outlives the board must then destroy itself.
        const Handle<BoardManager> self(this);
        bomb->SetOnExpire([self, index](GameObject* obj) {
            if (BoardManager* board = self.Get())
                board->ParkFx(obj, index);
            else
                GameObject::Destroy(obj);
        });
    }
    return fx;
}

void BoardManager::ParkFx(GameObject* fx, size_t pool) {
    fx->SetActive(false);
    _fxPools[pool].parked.push_back(Handle<GameObject>(fx));
}

// Rebuilds the links in three passes: all old links are cleared, then the floods run, then
// ApplyLink follows for each block. Clearing in the same pass as the floods would wipe links an
// earlier flood had just set. Floods start only at big normal blocks, so a group without one gets
// no links.
void BoardManager::CheckLinkBlock() {
    for (int row = 0; row < _blockRow; ++row)
        for (int col = 0; col < _blockCol; ++col)
            if (Block* b = FindBlock(row, col)) {
                b->_blockData.ClearLinkBlockList();
                b->_blockData.ClearLinkType();
                b->UpdateHeartBlock();
                b->ResetLink();
            }
    for (int row = 0; row < _blockRow; ++row)
        for (int col = 0; col < _blockCol; ++col)
            if (Block* b = FindBlock(row, col);
                b && b->_blockData._type == Type::Normal && b->_blockData._isBig)
                RecursiveLinkBlock(b, b, row, col);
    for (const Handle<Block>& h : _blockList)
        if (Block* b = h.Get()) b->ApplyLink();
}

// Tests the type of block2 alone, so block1 must already be known as normal; the flood ensures
// this by starting on a normal block and stepping only onto blocks that pass.
bool BoardManager::CheckLinkBlock(const Block* block1, const Block* block2) {
    return block1 && block2 && block2->_blockData._type == Type::Normal &&
           block2->_blockData._color == block1->_blockData._color;
}

// Walks the blocks of one colour depth first and lists them on the start block; this order is also
// the one in which a tap clears them. Each big block floods for itself, so two in the same group
// both get a list.
void BoardManager::RecursiveLinkBlock(Block* start, Block* link, int row, int col) {
    static constexpr int kDRow[4] = {0, 1, 0, -1};  // Left, Top, Right, Bottom
    static constexpr int kDCol[4] = {-1, 0, 1, 0};
    for (;;) {
        Block* b = FindBlock(row, col);
        // AddLinkBlock refuses a block already listed, which ends this branch and keeps the walk
        // from going round in circles.
        if (!b || !start->_blockData.AddLinkBlock(b)) return;
        int nextRow = -1, nextCol = -1;
        bool next = false;
        for (int side = 0; side < BlockData::kLinkCount; ++side) {
            const int nr = row + kDRow[side];
            const int nc = col + kDCol[side];
            Block* n = FindBlock(nr, nc);
            if (!n || !CheckLinkBlock(b, n)) continue;
            const int back = static_cast<int>(BlockData::Opposite(static_cast<LinkType>(side)));
            if (!n->_blockData._linkType[back]) {
                // A pair is linked from one side only, hence the test of the neighbour's link
                // back. Cells of one square share an anchor and get no link: 11 and 19 of the
                // square at 10 both hold 10. The index -1 belongs to no square, so two small
                // blocks do link.
                const int bl = b->_blockData._bigLinkIndex;
                if (bl == -1 || bl != n->_blockData._bigLinkIndex)
                    b->SetLink(static_cast<LinkType>(side), n->_blockData._index);
            }
            // Bottom is the last side, so its step can go on in the loop instead of a further
            // call. The order of the walk stays the same and runs down a column need no deeper
            // stack.
            if (side == static_cast<int>(LinkType::Bottom)) {
                nextRow = nr;
                nextCol = nc;
                next = true;
            } else {
                RecursiveLinkBlock(start, link, nr, nc);
            }
        }
        if (!next) return;
        row = nextRow;
        col = nextCol;
    }
}

// InitBoard overwrites the rows, columns, cell sizes and _fxRoot, and looks the template up again
// by folder and name. Of the stored values, the vertical offset and that folder and name still
// count afterwards.
void BoardManager::Serialize(FieldArchive& ar) {
    ar.Field("_boardPosOffsetY", _boardPosOffsetY);
    ar.Field("_prefabBlockItem", _prefabBlockItem);
    ar.Field("_blockRow", _blockRow);
    ar.Field("_blockCol", _blockCol);
    ar.Field("_blockSize", _blockSize);
    ar.Field("_blockSizeHalf", _blockSizeHalf);
    ar.Field("_fxRoot", _fxRoot);
}

QD_REGISTER_COMPONENT(BoardManager)
