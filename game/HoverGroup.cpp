/*
 * Each Update turns the pointer position into a block under it and hands that block to Show, or
 * calls Hide when there is no board, no block or something on top. Show lights rings from a pool,
 * plus a cost label for a plain small block. Rings and label are children of the board object, so
 * their handles are only good for the board they were made on.
 */
#include "game/HoverGroup.h"

#include "board/Block.h"
#include "board/BoardManager.h"
#include "data/ResManager.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/TypeRegistry.h"
#include "game/GameScene.h"
#include "game/KeyboardPlay.h"
#include "toolkit/UIButton.h"
#include "toolkit/UICamera.h"
#include "toolkit/UILabel.h"
#include "toolkit/UISprite.h"

QD_REGISTER_COMPONENT(HoverGroup)

namespace {
constexpr glm::vec4 kGroupColor{1.0f, 0.9f, 0.25f, 1.0f};  // the keyboard cursor's
constexpr glm::vec4 kCostColor{1.0f, 0.45f, 0.3f, 0.95f};
}  // namespace

// An iced big block gives an empty list, as a small one does. Links whose block is already gone
// are skipped, so the result can be shorter than the link list.
std::vector<int> HoverGroup::LinkedCells(const Block& block) {
    std::vector<int> cells;
    const BlockData& d = block._blockData;
    if (!d._isBig || d._iceBlockCount > 0) return cells;
    for (const Handle<Block>& h : d._linkBlockList)
        if (const Block* b = h.Get()) cells.push_back(b->_blockData._index);
    return cells;
}

// A board with no blocks yet does not count as at rest. The two timers and the refill count must
// all have run down as well.
bool HoverGroup::BoardAtRest(const BoardManager& board) {
    return !board._blockList.empty() && board.boardState() == BoardManager::BoardState::None &&
           board._boardClearBoardTime <= 0.0f && board._dropBlockDelay <= 0.0f &&
           board._refillBlockCount <= 0;
}

bool HoverGroup::costShown() const {
    const GameObject* cost = _cost.Get();
    return cost && cost->activeSelf();
}

// The rings hang on the board rather than on this object, so they would stay lit once Update stops
// running.
void HoverGroup::OnDisable() {
    Hide();
}

void HoverGroup::Update() {
    GameScene* scene = GameScene::Current();
    BoardManager* board = scene ? scene->boardManager() : nullptr;
    if (!board || Input::pointerIsTouch() || Input::touchCount() > 0) {
        Hide();
        // Forgetting the rest state makes the next mouse frame on a resting board look again, even
        // if the pointer has not moved since.
        _lastRest = false;
        return;
    }
    // Cheap at rest: nothing to do until the pointer moves or the board settles.
    const glm::vec2 mouse = Input::mousePosition();
    const bool rest = BoardAtRest(*board);
    if (mouse == _lastMouse && rest == _lastRest) return;
    _lastMouse = mouse;
    _lastRest = rest;
    UICamera* camera = UICamera::main();
    if (!rest || !camera || KeyboardPlay::TopLayer()) {
        Hide();
        return;
    }
    GameObject* over = camera->Raycast(mouse);
    const Block* block = over ? over->GetComponentInParent<Block>() : nullptr;
    // Only direct children of the board count; a block shown under another parent gets no ring.
    if (!block || block->IsDestroyed() || block->gameObject()->parent() != board->gameObject()) {
        Hide();
        return;
    }
    Show(board, block);
}

// Grows the pool until slot i exists. The result can be null if that ring was destroyed, which
// Show skips.
GameObject* HoverGroup::Ring(BoardManager* board, size_t i) {
    while (_rings.size() <= i) {
        GameObject* ring = GameObject::Create("HoverRing", board->gameObject());
        auto* sprite = ring->AddComponent<UISprite>();
        ResManager::SetAtlas(sprite, "Common/", "Prefab_Common_UI");
        sprite->SetSpriteName("touch_ring");
        sprite->SetDimensions(int(KeyboardPlay::kCursorSize), int(KeyboardPlay::kCursorSize));
        sprite->SetDepth(kDepth);
        _rings.emplace_back(ring);
    }
    return _rings[i].Get();
}

void HoverGroup::Show(BoardManager* board, const Block* block) {
    if (_boardObject.Get() != board->gameObject()) {
        // A new board (a new game): the old pool went with the old one.
        _rings.clear();
        _cost.Reset();
        _boardObject = board->gameObject();
    }
    const BlockData& d = block->_blockData;
    _cells = LinkedCells(*block);
    const bool costs = !d._isBig && d._type == BlockData::Type::Normal && d._iceBlockCount <= 0;
    // LinkedCells returned nothing for this small block, so its own cell is put in to get the
    // single ring.
    if (costs) _cells = {d._index};
    size_t shown = 0;
    for (int index : _cells) {
        GameObject* ring = Ring(board, shown++);
        if (!ring) continue;
        // Indices run up each column in turn: with 9 rows, index 21 is row 3, column 2.
        const int row = index % board->_blockRow, col = index / board->_blockRow;
        ring->transform().localPosition = {board->_blockSize * col, board->_blockSize * row, 0.0f};
        if (auto* sprite = ring->GetComponent<UISprite>()) sprite->SetColor(costs ? kCostColor : kGroupColor);
        ring->SetActive(true);
    }
    // Rings left from a larger group go dark: after 6 cells, a group of 2 switches off slots 2 to
    // 5.
    for (size_t i = shown; i < _rings.size(); ++i)
        if (GameObject* ring = _rings[i].Get()) ring->SetActive(false);

    GameObject* cost = _cost.Get();
    if (costs && !cost) {
        cost = GameObject::Create("HoverCost", board->gameObject());
        auto* label = cost->AddComponent<UILabel>();
        ResManager::SetFont(label, "Font/", "Global_Dynamic");
        label->SetFontSize(26);
        label->SetDimensions(140, 40);
        label->SetAlignment(UILabel::Alignment::Center);
        label->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
        label->SetEffect(UILabel::Effect::Outline, {0.45f, 0.08f, 0.05f, 1.0f}, {2, 2});
        label->SetDepth(kDepth + 2);
        label->SetText(kCostText);
        _cost = cost;
    }
    if (cost) {
        if (costs) {
            // Above the cell, or below it on the top row.
            const int row = d._index % board->_blockRow, col = d._index / board->_blockRow;
            // With 9 rows, row 8 fails the test and the label sits at 7.28 block heights.
            const float dy = row + 1 < board->_blockRow ? 0.72f : -0.72f;
            cost->transform().localPosition = {board->_blockSize * col, board->_blockSize * (row + dy), 0.0f};
        }
        cost->SetActive(costs);
    }
}

void HoverGroup::Hide() {
    // Show lights rings only for entries in _cells, so an empty list and a hidden label mean
    // nothing is left to switch off.
    if (_cells.empty() && !costShown()) return;
    _cells.clear();
    for (const Handle<GameObject>& h : _rings)
        if (GameObject* ring = h.Get()) ring->SetActive(false);
    if (GameObject* cost = _cost.Get()) cost->SetActive(false);
}
