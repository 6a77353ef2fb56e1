#include "board/BoardManager.h"

#include <algorithm>
#include <array>

#include "board/Block.h"
#include "board/BlockCollector.h"
#include "board/BlockView.h"
#include "board/BoardClipping.h"
#include "board/BoardRotation.h"
#include "board/GameFactor.h"
#include "board/InGameData.h"
#include "board/Saturate.h"
#include "board/SavedGame.h"
#include "board/TweenJump.h"
#include "data/ResManager.h"
#include "engine/Debug.h"
#include "engine/DesignSize.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TemplateAsset.h"
#include "framework/SoundManager.h"
#include "platform/Haptics.h"
#include "platform/Platform.h"
#include "toolkit/UISprite.h"

namespace {
using Color = BlockData::Color;
using Type = BlockData::Type;
using BigLink = BlockData::BigLink;
using LinkType = BlockData::LinkType;

int CoinFlip() {
    return Random::Range(0, 2);
}
bool IsPlainColor(Color c) {
    return c == Color::Blue || c == Color::Green || c == Color::Red;
}
}  // namespace

// ---------------------------------------------------------------- life cycle

BlockCollector* BoardManager::blockCollector() const {
    return _blockCollector.Get();
}

void BoardManager::Awake() {
    gameObject()->SetName("Board");
    BlockView::EnsureTypes();
    const std::string path = _prefabBlockItem.folder + _prefabBlockItem.name;
    _prefabBlockItem.asset = ResManager::GetObject(_prefabBlockItem.folder, _prefabBlockItem.name);
    if (!_prefabBlockItem.asset)
        Debug::LogWarning("block template not found: " + path +
                          "; block objects are made without their view");
    // The clear effects and their clips come with the board, not with the first
    // clear of each kind in the middle of a game.
    static constexpr const char* kEffects[] = {
        "Prefab_Destroy_Block_S",       "Prefab_Destroy_Block_L",           "Prefab_Destroy_Block_L_Good",
        "Prefab_Destroy_Block_L_Great", "Prefab_Destroy_Block_Star_S",      "Prefab_Destroy_Block_Star_L",
        "Prefab_Destroy_Block_Ice_S",   "Prefab_ItemMakeBigBlockCompleteFx"};
    static constexpr const char* kClips[] = {
        "Destroy_Block_S",      "Destroy_Block_L",      "Destroy_Block_L_Good", "Destroy_Block_L_Great",
        "Destroy_Block_Star_S", "Destroy_Block_Star_L", "Destroy_Block_Ice_S",  "ItemMakeBigBlockComplete"};
    for (const char* name : kEffects)
        if (AssetPtr fx =
                AssetDatabase::Current().TryLoad(std::string("InGame/Fx/") + name, AssetKind::Template))
            _effectAssets.push_back(std::move(fx));
    for (const char* name : kClips)
        if (AssetPtr clip =
                AssetDatabase::Current().TryLoad(std::string("InGame/Fx/") + name, AssetKind::AnimationClip))
            _effectAssets.push_back(std::move(clip));
}

void BoardManager::InitBoard(InGameData* inGameData, GameObject* fxRoot, BoardDelegate boardDelegate,
                             RefillDelegate refillDelegate, FirstEndDropDelegate firstEndDropDelegate,
                             BoardHost host) {
    GameFactor* factor = inGameData ? inGameData->gameFactor() : nullptr;
    if (!factor) Debug::LogError("BoardManager.InitBoard: the game data has no GameFactor");
    _gameData = factor;

    _inGameData = inGameData;
    _fxRoot = fxRoot;
    _boardDelegate = std::move(boardDelegate);
    _refillDelegate = std::move(refillDelegate);
    _firstEndDropDelegate = std::move(firstEndDropDelegate);
    _host = std::move(host);
    _isFirstEndDrop = true;
    _blockSize = 80.0f;
    _blockSizeHalf = 40.0f;
    _boardCenter = glm::vec3(360.0f, 640.0f - _boardPosOffsetY, 0.0f);

    _boardClipping = gameObject()->GetComponentInParent<BoardClipping>(true);
    ResetBoardInfo(8, 8);
    _boardRotation = gameObject()->GetComponentInParent<BoardRotation>(true);
    _boardState = BoardState::None;

    BlockCollector* collector = gameObject()->GetComponent<BlockCollector>();
    if (!collector) collector = gameObject()->AddComponent<BlockCollector>();
    _blockCollector = collector;
    collector->InitCollector(0, this);
}

void BoardManager::ResetBoardInfo(int row, int col) {
    _blockRow = row;
    _blockCol = col;
    _maxBlockCount = row * col;
    _blockCalcTable.assign(static_cast<size_t>(_maxBlockCount), -1);
    _blockList.assign(static_cast<size_t>(_maxBlockCount), Handle<Block>());
    _dropScratch.assign(static_cast<size_t>(_maxBlockCount), Handle<Block>());

    if (BoardClipping* clipping = _boardClipping.Get()) {
        clipping->gameObject()->transform().localPosition = glm::vec3(0.0f, _boardPosOffsetY, 0.0f);
        // Half a cell of margin at the sides and the bottom (shaking, big blocks' glow); none
        // above the top row, so blocks dropping in appear at the top cells' edge instead of
        // sliding over the frame's inner border while the board fills.
        const float margin = _blockSizeHalf * 0.5f;
        clipping->SetClipping(
            glm::vec4(0.0f, -margin * 0.5f, _blockSize * col + _blockSizeHalf, _blockSize * row + margin));
        if (row > 8)
            clipping->gameObject()->transform().localScale =
                glm::vec3(DesignSize::kWidthF / (_blockSize * row));
    }
    gameObject()->transform().localPosition =
        glm::vec3(_blockSizeHalf - _blockSize * col * 0.5f, _blockSizeHalf - _blockSize * row * 0.5f, 0.0f);
    InitBlockObjCollector();
}

void BoardManager::InitBlockObjCollector() {
    _blockObjCollectorIndex = -1;
    _blockObjCollector.clear();
    GameObject* self = gameObject();
    if (self->childCount() == 0) {
        const int count = kPoolFactor * _maxBlockCount;
        _blockObjCollector.reserve(count);
        for (int i = 0; i < count; ++i) {
            GameObject* o = _prefabBlockItem.asset ? Instantiate(_prefabBlockItem.asset, self) : nullptr;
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
        if (child->IsDestroyed()) continue;
        Block* block = child->GetComponent<Block>();
        if (!block) continue;
        block->_boardManager = this;
        block->SetSpare();
        _blockObjCollector.emplace_back(block);
    }
}

Block* BoardManager::NewBlockObj() {
    const int n = static_cast<int>(_blockObjCollector.size());
    for (int step = 0; step < n; ++step) {
        _blockObjCollectorIndex += 1;
        if (_blockObjCollectorIndex >= n) _blockObjCollectorIndex = 0;
        Block* block = _blockObjCollector[_blockObjCollectorIndex].Get();
        if (block && block->_spare) {
            block->_isRefill = false;
            return block;
        }
    }
    Debug::LogError("BoardManager.NewBlockObj: no spare block object left in the pool");
    return nullptr;
}

glm::vec3 BoardManager::CellPosition(int row, int col) const {
    return glm::vec3(_blockSize * col, _blockSize * row, 0.0f);
}

Block* BoardManager::CreateBlock(int row, int col) {
    const int index = GetBlockIndex(row, col);
    BlockCollector* collector = _blockCollector.Get();
    InGameData* data = _inGameData.Get();
    if (index < 0 || !collector) return nullptr;
    Block* block = NewBlockObj();
    if (!block) return nullptr;
    BlockData* record = collector->GetNextBlock_PlayCount(index, data ? data->_accumPlayCount : 0);
    if (!record) return nullptr;
    block->InitBlock(index, *record);
    block->SetPosition(CellPosition(row, col));
    AddBlock(index, block);
    return block;
}

Block* BoardManager::CreateBlock(int row, int col, const BlockData& data) {
    const int index = GetBlockIndex(row, col);
    if (index < 0) return nullptr;
    Block* block = NewBlockObj();
    if (!block) return nullptr;
    block->InitBlock(index, data);
    block->SetPosition(CellPosition(row, col));
    AddBlock(index, block);
    return block;
}

void BoardManager::AddBlock(int index, Block* block) {
    if (!block || index < 0 || index >= _maxBlockCount) return;
    Handle<Block>& slot = _blockList[index];
    if (Block* old = slot.Get(); old && old != block) {
        Debug::LogError("BoardManager.AddBlock: cell " + std::to_string(index) + " already holds a block");
        old->SetSpare();
    }
    slot = block;

    if (!_host.onSpecialBlockPlaced) return;
    if (const InGameData* data = _inGameData.Get(); data && data->_playCount <= 0) return;
    const BlockData& d = block->_blockData;
    if (d._type == Type::Star || d._heartCount > 0 || d._iceBlockCount > 0) _host.onSpecialBlockPlaced(d);
}

bool BoardManager::IsPaused() const {
    return _host.isPaused && _host.isPaused();
}

void BoardManager::RemoveBlock(Block* block) {
    if (!block) return;
    const int index = block->_blockData._index;
    if (index < 0 || index >= _maxBlockCount) return;
    if (_blockList[index].Get() == block) _blockList[index].Reset();
}

std::function<void()> BoardManager::EndDropHandler() {
    return [this] { EndDropBlock(); };
}

// ---------------------------------------------------------------- per frame

void BoardManager::Update() {
    const float dt = Time::deltaTime();
    if (!IsPaused() && _boardState == BoardState::None) {
        _boardNoInputEffectTime += dt;
        if (_boardNoInputEffectTime >= kIdleWaveTime) {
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
    if (_boardClearBoardTime > 0.0f) {
        _boardClearBoardTime -= dt;
        Time::KeepAwake(std::max(0.0f, _boardClearBoardTime));
        if (_boardClearBoardTime <= 0.0f) {
            _boardClearBoardTime = 0.0f;
            ClearBoard();
        }
    }
    if (_dropBlockDelay > 0.0f) {
        _dropBlockDelay -= dt;
        Time::KeepAwake(std::max(0.0f, _dropBlockDelay));
        if (_dropBlockDelay <= 0.0f) {
            _dropBlockDelay = 0.0f;
            DropBlock();
        }
    }
}

// ---------------------------------------------------------------- fill, gravity, refill

void BoardManager::ClearBoard(float clearTime) {
    _boardClearBoardTime = clearTime;
}

void BoardManager::ClearBoard() {
    _boardState = BoardState::Clear;
    if (_isStarBlockClear) {
        RefillBlock();
        _isStarBlockClear = false;
        return;
    }
    for (Handle<Block>& h : _blockList) {
        if (Block* b = h.Get()) b->SetSpare();
        h.Reset();
    }
    for (int col = _blockCol - 1; col >= 0; --col)
        for (int row = _blockRow - 1; row >= 0; --row) {
            Block* block = CreateBlock(row, col);
            if (!block) continue;
            block->SetPosition(
                glm::vec3(_blockSize * col, _blockSize * row + _blockSize * (_blockRow + 1), 0.0f));
            block->SetDrop(CellPosition(row, col), EndDropHandler(), true);
        }
}

void BoardManager::DropBlock() {
    _boardState = BoardState::Drop;
    for (int row = 0; row < _blockRow; ++row)
        for (int col = 0; col < _blockCol; ++col) {
            const int index = GetBlockIndex(row, col);
            Calc(row, col) = _blockList[index].Get() ? index : -1;
        }
    for (int row = 1; row < _blockRow; ++row)
        for (int col = 0; col < _blockCol; ++col) DropCalcBlock(row, col);

    std::fill(_dropScratch.begin(), _dropScratch.end(), Handle<Block>());
    bool moved = false;
    for (int row = 0; row < _blockRow; ++row)
        for (int col = 0; col < _blockCol; ++col) {
            const int from = Calc(row, col);
            if (from < 0) continue;
            Block* b = _blockList[from].Get();
            if (!b) continue;
            b->_isHighDrop = false;
            const int t = GetBlockIndex(row, col);
            if (t != b->_blockData._index) {
                b->SetIndex(t);
                b->SetDrop(CellPosition(row, col), EndDropHandler(), false);
                moved = true;
            }
            _dropScratch[t] = b;
        }
    for (Handle<Block>& h : _blockList) h.Reset();
    for (int index = 0; index < _maxBlockCount; ++index)
        if (Block* b = _dropScratch[index].Get()) AddBlock(index, b);

    const bool refilled = RefillBlock();
    if (!moved && !refilled) {
        CheckLinkBlock();
        _boardState = BoardState::None;
        ReportFirstEndDrop();
        ReportSettled();
    }
}

void BoardManager::DropCalcBlock(int row, int col) {
    const int index = Calc(row, col);
    if (index < 0) return;
    Block* b = _blockList[index].Get();
    if (!b) return;
    const BigLink link = b->_blockData._bigLink;
    if (link == BigLink::None) {
        int k = 0;
        while (row - k - 1 >= 0 && Calc(row - k - 1, col) == -1) ++k;
        if (k > 0) {
            Calc(row - k, col) = index;
            Calc(row, col) = -1;
        }
        return;
    }
    if (link != BigLink::LeftBottom || col + 1 >= _blockCol || row + 1 >= _blockRow) return;
    int k = 0;
    while (row - k - 1 >= 0 && Calc(row - k - 1, col) == -1 && Calc(row - k - 1, col + 1) == -1) ++k;
    if (k == 0) return;
    // Lower cells first, so the upper ones land on the cells the lower ones left.
    const std::array<std::array<int, 2>, 4> cells{
        {{row, col}, {row, col + 1}, {row + 1, col}, {row + 1, col + 1}}};
    for (const auto& [r, c] : cells) {
        const int v = Calc(r, c);
        Calc(r, c) = -1;
        Calc(r - k, c) = v;
    }
}

bool BoardManager::RefillBlock() {
    bool created = false;
    InGameData* data = _inGameData.Get();
    (void)data;
    for (int col = 0; col < _blockCol; ++col) {
        int r0 = _blockRow;
        while (r0 - 1 >= 0 && !FindBlock(r0 - 1, col)) --r0;
        if (r0 == _blockRow) continue;  // top cell occupied
        for (int k = 0; r0 + k < _blockRow; ++k) {
            Block* block = CreateBlock(r0 + k, col);
            if (!block) continue;
            created = true;
            block->_isRefill = true;
            block->SetPosition(glm::vec3(_blockSize * col, _blockSize * (k + _blockRow + 1), 0.0f));
            block->SetDrop(CellPosition(r0 + k, col), EndDropHandler(), false);
            _refillBlockCount += 1;
        }
    }
    return created;
}

void BoardManager::EndDropBlock() {
    if (_refillBlockCount >= 1) {
        _refillBlockCount -= 1;
        if (_refillBlockCount > 0) return;
    }
    CheckBigBlock();
    _boardState = BoardState::None;
    ReportFirstEndDrop();
    ReportSettled();
}

void BoardManager::ReportFirstEndDrop() {
    if (!_isFirstEndDrop) return;
    _isFirstEndDrop = false;
    if (_firstEndDropDelegate) _firstEndDropDelegate();
}

void BoardManager::ReportSettled() {
    if (_host.onSettled && IsAtRest()) _host.onSettled();
}

bool BoardManager::IsAtRest() const {
    if (_boardState != BoardState::None || _boardClearBoardTime > 0.0f || _dropBlockDelay > 0.0f ||
        _refillBlockCount > 0 || _isStarBlockClear)
        return false;
    for (const Handle<Block>& h : _blockList)
        if (const Block* b = h.Get(); b && b->_blockData._isDrop) return false;
    return !_blockList.empty();
}

bool BoardManager::IsSettled() const {
    if (!IsAtRest()) return false;
    for (const Handle<Block>& h : _blockList)
        if (const Block* b = h.Get())
            if (const TweenJump* hop = b->GetComponent<TweenJump>(); hop && !hop->IsDone()) return false;
    return true;
}

void BoardManager::SaveState(SavedGame& out) const {
    out.rows = _blockRow;
    out.cols = _blockCol;
    out.cells.assign(static_cast<size_t>(_maxBlockCount), SavedGame::Cell{});
    for (int index = 0; index < _maxBlockCount; ++index) {
        const Block* b = FindBlock(index);
        if (!b) {
            out.cells[index].empty = true;
            continue;
        }
        const BlockData& d = b->_blockData;
        out.cells[index] = {false,           d._type,   d._color,         d._isBig,     d._bigLink,
                            d._bigLinkIndex, d._active, d._iceBlockCount, d._heartCount};
    }
    if (const BlockCollector* collector = _blockCollector.Get()) collector->SaveState(out.generator);
}

bool BoardManager::RestoreState(const SavedGame& saved) {
    BlockCollector* collector = _blockCollector.Get();
    if (!collector || saved.rows != _blockRow || saved.cols != _blockCol ||
        static_cast<int>(saved.cells.size()) != _maxBlockCount)
        return false;
    if (!collector->RestoreState(saved.generator)) return false;
    for (Handle<Block>& h : _blockList) {
        if (Block* b = h.Get()) b->SetSpare();
        h.Reset();
    }
    for (int index = 0; index < _maxBlockCount; ++index) {
        const SavedGame::Cell& c = saved.cells[index];
        if (c.empty) continue;
        BlockData data;
        data._type = c.type;
        data._color = c.color;
        data._isBig = c.isBig;
        data._bigLink = c.bigLink;
        data._bigLinkIndex = c.bigLinkIndex;
        data._iceBlockCount = c.ice;
        data._heartCount = c.hearts;
        int row = 0, col = 0;
        GetBlockPosFromIndex(index, row, col);
        Block* block = CreateBlock(row, col, data);
        if (block && !c.active) block->SetActive(false);
    }
    CheckLinkBlock();
    _boardState = BoardState::None;
    _boardClearBoardTime = 0.0f;
    _dropBlockDelay = 0.0f;
    _refillBlockCount = 0;
    _isStarBlockClear = false;
    _isFirstEndDrop = false;  // a resumed game has long had its first settle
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
    if (row < 0 || col < 0 || row >= _blockRow || col >= _blockCol) return -1;
    return row + col * _blockRow;
}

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

Block* BoardManager::FindBlock_LeftTop(int row, int col) const {
    return FindBlock(_blockRow - 1 - row, col);
}

// ---------------------------------------------------------------- taps

void BoardManager::OnTouchBlock(int index) {
    if (_boardState != BoardState::None) return;
    if (_host.isFirstEndDropPending && _host.isFirstEndDropPending()) return;
    _boardNoInputEffectTime = 0.0f;
    Platform::Haptic().Cancel();
    Block* block = FindBlock(index);
    if (!block) return;
    if (_host.onTapAccepted) _host.onTapAccepted(index);
    BlockData& d = block->_blockData;
    if (d._type == Type::Star && d._isBig) {
        for (Handle<Block>& h : _blockList)
            if (Block* b = h.Get()) {
                b->_blockData._iceBlockCount = -1;
                d.AddLinkBlock(b);
            }
        DestroyBlock(index, false);
        _boardClearBoardTime = kStarClearTime;
        _isStarBlockClear = true;
        return;
    }
    if (d._type == Type::Star) {
        DestroyBlock(index, false);
        CreateBlockFromStarBlock(index);
        CheckBigBlock();
        ReportSettled();  // the star turned in place: nothing falls
        return;
    }
    DestroyBlock(index, true);
}

void BoardManager::DestroyBlock(int index, bool dropBlock) {
    _dropBlockDelay = 0.0f;
    Block* block = FindBlock(index);
    if (!block) {
        if (dropBlock) DropBlock();
        return;
    }
    BlockData& d = block->_blockData;
    const bool star = d._type == Type::Star;
    InGameData* data = _inGameData.Get();
    if (d._isBig) {
        int score = 0;
        BlockList hearts;
        const BlockList* heartList = nullptr;
        if (star) {
            GameFactor* factor = _gameData.Get();
            score = factor ? factor->_scoreBigStar : 0;
        } else {
            if (data) data->_combo = Saturate::Add(data->_combo, 1);
            score = GetScore(d._linkBlockList);
            hearts = FindHeartBlock(d._linkBlockList);
            heartList = &hearts;
            // "BigBlock_1" ... "BigBlock_5" are Sound 3 ... 7.
            const int sound = Random::Range(1, 6);
            if (SoundManager* sm = SoundManager::Instance())
                sm->PlaySE(static_cast<SoundManager::Sound>(2 + sound));
        }
        if (_boardDelegate) _boardDelegate(index, score, heartList, 1);
        const BlockList group = d._linkBlockList;  // the clear below recycles the anchor's record
        const int c = DestroyBlock(group, score, false, false);
        float refillTime = kRefillTime;
        if (c > 0 && !star) {
            _boardState = BoardState::Drop;
            _dropBlockDelay = static_cast<float>(c) * DESTROYBLOCK_DELAY_TIME;
            dropBlock = false;
            refillTime = static_cast<float>(c) * DESTROYBLOCK_DELAY_TIME + kRefillTime;
        }
        if (_refillDelegate && !star) _refillDelegate(refillTime);
        // Analytics timing "Drop Big" goes through the analytics fan-out once merged.
    } else {
        if (!star && data) data->_combo = 0;
        if (!star) {
            if (_boardDelegate) _boardDelegate(index, 0, nullptr, 1);
            if (_refillDelegate) _refillDelegate(kRefillTime);
        }
        // Analytics timing "Drop Star" / "Drop Normal" likewise.
        SetDestroy(block, 0, false);
        RemoveBlock(block);
    }
    if (dropBlock) DropBlock();
}

int BoardManager::DestroyBlock(const BlockList& list, int score, bool /*isDouble*/, bool isClear) {
    int a = 0;
    for (const Handle<Block>& h : list) {
        Block* block = h.Get();
        if (!block) continue;
        BlockData& d = block->_blockData;
        if (d._iceBlockCount <= 0) {
            if (isClear) {
                block->SetDestroy(true);
            } else if (d._isBig) {
                SetDestroy(block, score, false);
            } else {
                block->SetDestroy(true, static_cast<float>(a) * DESTROYBLOCK_DELAY_TIME);
                a += 1;
            }
            RemoveBlock(block);
        } else {
            if (block->IceBlockSmash()) {
                if (GameObject* fx = SpawnFx("Prefab_Destroy_Block_Ice_S", block->GetEffectPos())) {
                    GameObject* iconObject = fx->Find("Ani/Icon");
                    UISprite* icon = iconObject ? iconObject->GetComponent<UISprite>() : nullptr;
                    const char* color = BlockData::LowerColorName(d._color);
                    if (icon && *color) icon->SetSpriteName(std::string("ItemBreakLock_effect_") + color);
                }
            }
        }
    }
    return a;
}

std::string BoardManager::GetDestroyEffectName(const Block* block, int score) const {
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

void BoardManager::SetDestroy(Block* block, int score, bool /*isDouble*/) {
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
    for (size_t i = 0; i < crash->childCount(); ++i)
        if (UISprite* shard = crash->GetChild(i)->GetComponent<UISprite>()) shard->SetColor(tint);
}

GameObject* BoardManager::SpawnFx(const std::string& name, const glm::vec3& pos) {
    // A missing effect template is skipped and named once in the log.
    const std::string path = "InGame/Fx/" + name;
    AssetPtr tmpl = AssetDatabase::Current().TryLoad(path, AssetKind::Template);
    if (tmpl) tmpl = ResManager::GetObject("InGame/Fx/", name);  // bundles first
    if (!tmpl) {
        if (_missingFx.insert(name).second) Debug::LogWarning("effect template not found: " + path);
        return nullptr;
    }
    GameObject* fx = ResManager::Instantiate(AssetCast<TemplateAsset>(tmpl), _fxRoot.Get());
    if (fx) fx->transform().localPosition = pos;
    return fx;
}

// ---------------------------------------------------------------- links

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

bool BoardManager::CheckLinkBlock(const Block* block1, const Block* block2) {
    return block1 && block2 && block2->_blockData._type == Type::Normal &&
           block2->_blockData._color == block1->_blockData._color;
}

void BoardManager::RecursiveLinkBlock(Block* start, Block* link, int row, int col) {
    static constexpr int kDRow[4] = {0, 1, 0, -1};  // Left, Top, Right, Bottom
    static constexpr int kDCol[4] = {-1, 0, 1, 0};
    for (;;) {
        Block* b = FindBlock(row, col);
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
                const int bl = b->_blockData._bigLinkIndex;
                if (bl == -1 || bl != n->_blockData._bigLinkIndex)
                    b->SetLink(static_cast<LinkType>(side), n->_blockData._index);
            }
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

// ---------------------------------------------------------------- score

float BoardManager::GetTouchMultiple() const {
    const GameFactor* factor = _gameData.Get();
    const InGameData* data = _inGameData.Get();
    if (!factor) return 1.0f;
    const int accum = data ? data->_accumPlayCount : 0;
    const int steps =
        factor->_scorePlayCountMultipleStep > 0 ? accum / factor->_scorePlayCountMultipleStep : 0;
    return factor->_scorePlayCountMultiple +
           factor->_scorePlayCountMultipleStepValue * static_cast<float>(steps);
}

int BoardManager::GetScore(const BlockList& list) const {
    const GameFactor* factor = _gameData.Get();
    const InGameData* data = _inGameData.Get();
    if (!factor || !data) return 0;
    const int g = FindBigBlock(true, list);
    const int k = FindBigBlock(false, list);
    // In double and capped: combo and multiplier grow without bound in a long game.
    const double raw = double(g) *
                       (double(g) * factor->_scoreBigBlock + double(k) * factor->_scoreLinkBlock) *
                       double(data->_combo);
    const double scaled = double(static_cast<float>(raw) * GetTouchMultiple()) + 0.5;
    if (!(scaled > 0.0)) return 0;
    return scaled >= double(kMaxTapScore) ? kMaxTapScore : static_cast<int>(scaled);
}

int BoardManager::FindBigBlock(bool isBig, const BlockList& list) {
    int n = 0;
    for (const Handle<Block>& h : list)
        if (const Block* b = h.Get(); b && b->_blockData._active && b->_blockData._isBig == isBig) ++n;
    return n;
}

BoardManager::BlockList BoardManager::FindHeartBlock(const BlockList& list) {
    BlockList out;
    for (const Handle<Block>& h : list)
        if (const Block* b = h.Get(); b && b->_blockData._active) out.push_back(h);
    return out;
}

int BoardManager::FindHeartCount(const BlockList& list) {
    int n = 0;
    for (const Handle<Block>& h : list)
        if (const Block* b = h.Get(); b && b->_blockData._active) n += b->_blockData._heartCount;
    return n;
}

// ---------------------------------------------------------------- big and star blocks

bool BoardManager::CheckBigBlock(const Block* block1, const Block* block2) {
    if (!block1 || !block2) return false;
    const BlockData& a = block1->_blockData;
    const BlockData& b = block2->_blockData;
    if (b._isBig || b._iceBlockCount > 0 || !b._active || b._isDrop || b._type != a._type) return false;
    if (a._type == Type::Star && b._type == Type::Star) return true;
    return a._type == Type::Normal && a._color == b._color;
}

void BoardManager::CheckBigBlock() {
    for (int row = 0; row < _blockRow - 1; ++row)
        for (int col = 0; col < _blockCol - 1; ++col) {
            Block* b1 = FindBlock(row, col);
            if (!b1 || b1->_blockData._bigLink != BigLink::None || b1->_blockData._iceBlockCount > 0)
                continue;
            Block* b2 = FindBlock(row, col + 1);
            Block* b3 = FindBlock(row + 1, col);
            Block* b4 = FindBlock(row + 1, col + 1);
            if (!CheckBigBlock(b1, b2) || !CheckBigBlock(b1, b3) || !CheckBigBlock(b1, b4)) continue;
            for (Block* donor : {b2, b3, b4}) {
                b1->_blockData._heartCount += donor->_blockData._heartCount;
                donor->_blockData._heartCount = 0;
                donor->UpdateHeartBlock();
            }
            const bool makeNormal =
                !b1->_isHighDrop && !b2->_isHighDrop && !b3->_isHighDrop && !b4->_isHighDrop;
            b1->ChangeBigBlock(makeNormal);
            const std::array<std::pair<Block*, BigLink>, 3> covered{
                {{b2, BigLink::RightBottom}, {b3, BigLink::LeftTop}, {b4, BigLink::RightTop}}};
            for (const auto& [b, role] : covered) {
                b->_blockData._bigLinkIndex = b1->_blockData._index;
                if (!b->_blockData._isDrop) {
                    int r = 0, c = 0;
                    GetBlockPosFromIndex(b->_blockData._index, r, c);
                    b->SetPosition(CellPosition(r, c));
                }
                b->SetActive(false);
                b->_blockData._bigLink = role;
            }
        }
    CheckLinkBlock();
}

BlockData::Color BoardManager::IsBigAble(const Block* block1, const Block* block2, const Block* block3) {
    if (!block1 || !block2 || !block3) return Color::None;
    const BlockData& a = block1->_blockData;
    const BlockData& b = block2->_blockData;
    const BlockData& c = block3->_blockData;
    if (a._type != Type::Normal || b._type != Type::Normal || c._type != Type::Normal) return Color::None;
    if (!IsPlainColor(a._color) || a._color != b._color || a._color != c._color) return Color::None;
    return a._color;
}

BlockData::Color BoardManager::IsBig(const Block* block) {
    if (!block) return Color::None;
    const BlockData& d = block->_blockData;
    if (d._type != Type::Normal || !IsPlainColor(d._color)) return Color::None;
    if (d._isBig || d._bigLinkIndex != -1) return d._color;
    for (int i : d._linkIndex)
        if (i != -1) return d._color;
    return Color::None;
}

void BoardManager::CreateBlockFromStarBlock(int index) {
    int row = 0, col = 0;
    GetBlockPosFromIndex(index, row, col);
    auto at = [this](int r, int c) { return FindBlock(r, c); };

    // A square the new block completes.
    Color color = IsBigAble(at(row + 1, col - 1), at(row + 1, col), at(row, col - 1));
    const std::array<std::array<const Block*, 3>, 3> squares{{
        {at(row + 1, col), at(row + 1, col + 1), at(row, col + 1)},
        {at(row, col - 1), at(row - 1, col - 1), at(row - 1, col)},
        {at(row, col + 1), at(row - 1, col), at(row - 1, col + 1)},
    }};
    for (const auto& sq : squares)
        if (color == Color::None || CoinFlip() == 0)
            if (Color c = IsBigAble(sq[0], sq[1], sq[2]); c != Color::None) color = c;
    if (color != Color::None) {
        CreateBlockForStarBlock(row, col, color);
        return;
    }

    // A big or linked neighbour to join.
    color = IsBig(at(row + 1, col));
    for (const Block* n : {at(row - 1, col), at(row, col + 1), at(row, col - 1)})
        if (color == Color::None || CoinFlip() == 0)
            if (Color c = IsBig(n); c != Color::None) color = c;
    if (color != Color::None) {
        CreateBlockForStarBlock(row, col, color);
        return;
    }

    // The neighbours' majority.
    std::array<Color, 4> collected{};
    int count = 0;
    for (const Block* n : {at(row, col + 1), at(row, col - 1), at(row + 1, col), at(row - 1, col)})
        if (n && n->_blockData._type == Type::Normal) collected[count++] = n->_blockData._color;
    if (count == 0) {
        BlockCollector* collector = _blockCollector.Get();
        const InGameData* data = _inGameData.Get();
        color =
            collector
                ? collector->GetRandomColor(collector->FindLevel_PlayCount(data ? data->_accumPlayCount : 0))
                : Color::Blue;
    } else {
        Color chosen = Color::None;
        for (Color c : {Color::Blue, Color::Green, Color::Red}) {
            const int n = static_cast<int>(std::count(collected.begin(), collected.begin() + count, c));
            if (n <= 1) continue;
            if (chosen == Color::None)
                chosen = c;
            else if (CoinFlip() == 0)
                chosen = c;
        }
        color = chosen != Color::None ? chosen : collected[Random::Range(0, count)];
    }
    CreateBlockForStarBlock(row, col, color);
}

Block* BoardManager::CreateBlockForStarBlock(int row, int col, BlockData::Color color) {
    const int index = GetBlockIndex(row, col);
    BlockCollector* collector = _blockCollector.Get();
    if (index < 0 || !collector) return nullptr;
    Block* block = NewBlockObj();
    if (!block) return nullptr;
    const InGameData* data = _inGameData.Get();
    BlockData* record =
        collector->GetNextNormalBlockFromColor_PlayCount(index, color, data ? data->_accumPlayCount : 0);
    if (!record) return nullptr;
    record->_iceBlockCount = -1;
    record->_heartCount = 0;
    block->InitBlock(index, *record);
    block->SetPosition(CellPosition(row, col));
    AddBlock(index, block);
    return block;
}

// ---------------------------------------------------------------- items

void BoardManager::UseItemRefresh() {
    BlockList list;
    list.reserve(_blockList.size());
    for (const Handle<Block>& h : _blockList)
        if (Block* b = h.Get()) {
            b->_blockData._iceBlockCount = -1;
            list.push_back(h);
        }
    if (!list.empty()) DestroyBlock(list, 0, false, true);
    _boardClearBoardTime = kStarClearTime;
    _isStarBlockClear = true;
}

void BoardManager::UseItemBreakLock() {
    BlockList list;
    for (const Handle<Block>& h : _blockList)
        if (Block* b = h.Get(); b && b->_blockData._iceBlockCount > 0) list.push_back(h);
    if (!list.empty()) DestroyBlock(list, 0, false, false);
    CheckBigBlock();
}

void BoardManager::UseItemMakeBigBlock(GameFactor* gameFactor) {
    if (!gameFactor) return;
    BlockList chosen;
    int attempts = 0;
    auto freeCell = [this](int r, int c) {
        const Block* b = FindBlock(r, c);
        return b && !b->_blockData._isBig && b->_blockData._bigLinkIndex == -1;
    };
    for (int m = 0; m < gameFactor->_itemMakeBigBlockCount; ++m) {
        for (;;) {
            attempts += 1;
            if (attempts > gameFactor->_itemMakeBigBlockCheckLimit) {
                CheckBigBlock();
                break;
            }
            const int row = Random::Range(0, _blockRow);
            const int col = Random::Range(0, _blockCol);
            Block* b = FindBlock(row, col);
            if (!b || b->_blockData._isBig || b->_blockData._bigLinkIndex != -1) continue;
            const std::array<std::array<std::array<int, 2>, 3>, 4> squares{{
                {{{row, col - 1}, {row + 1, col - 1}, {row + 1, col}}},
                {{{row + 1, col}, {row + 1, col + 1}, {row, col + 1}}},
                {{{row - 1, col}, {row - 1, col - 1}, {row, col - 1}}},
                {{{row, col + 1}, {row - 1, col + 1}, {row - 1, col}}},
            }};
            const std::array<std::array<int, 2>, 3>* found = nullptr;
            for (const auto& sq : squares)
                if (freeCell(sq[0][0], sq[0][1]) && freeCell(sq[1][0], sq[1][1]) &&
                    freeCell(sq[2][0], sq[2][1])) {
                    found = &sq;
                    break;
                }
            if (!found) continue;
            if (b->_blockData._color == Color::Star) {
                BlockCollector* collector = _blockCollector.Get();
                const InGameData* data = _inGameData.Get();
                if (collector)
                    b->_blockData._color = collector->GetRandomColor(
                        collector->FindLevel_PlayCount(data ? data->_accumPlayCount : 0));
            }
            std::array<Block*, 4> four{b, FindBlock((*found)[0][0], (*found)[0][1]),
                                       FindBlock((*found)[1][0], (*found)[1][1]),
                                       FindBlock((*found)[2][0], (*found)[2][1])};
            for (Block* x : four) {
                x->_blockData._color = b->_blockData._color;
                x->_blockData._iceBlockCount = -1;
                x->_blockData._type = Type::Normal;
                x->ChangeSmallBlock();
            }
            chosen.emplace_back(b);
            CheckBigBlock();
            break;
        }
    }
    for (const Handle<Block>& h : chosen) {
        const Block* b = h.Get();
        if (!b) continue;
        if (const Block* anchor = FindBlock(b->_blockData._bigLinkIndex))
            SpawnFx("Prefab_ItemMakeBigBlockCompleteFx", anchor->GetEffectPos());
    }
}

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
