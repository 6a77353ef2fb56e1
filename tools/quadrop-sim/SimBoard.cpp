/*
 * Answers a player's questions about the board from one of two sources. A board value in `_core`
 * comes first; without it the engine's board is asked, and with neither the answers are null,
 * false, none, zero or an empty list.
 */
#include "tools/quadrop-sim/SimBoard.h"

#include "board/Block.h"
#include "board/BoardManager.h"
#include "board/InGameData.h"
#include "board/core/BoardCore.h"

const Block* SimBoard::At(int index) const {
    return _board ? _board->FindBlock(index) : nullptr;
}

bool SimBoard::IsLegal(int index) const {
    if (_core) return _core->CanTap(index);
    const Block* b = At(index);
    // The engine's board takes a tap only in its None state; the block must also be active, not
    // falling and free of ice.
    if (!b || _board->boardState() != BoardManager::BoardState::None) return false;
    const BlockData& d = b->_blockData;
    return d._active && !d._isDrop && d._iceBlockCount <= 0;
}

// The list is a member refilled at each call, so the returned reference shows the newest answer;
// copy it to keep an older one.
const std::vector<int>& SimBoard::LegalTaps() {
    _legal.clear();
    if (_core) {
        _core->LegalTaps(_legal);
        return _legal;
    }
    if (!_board) return _legal;
    for (int i = 0; i < _board->_maxBlockCount; ++i)
        if (IsLegal(i)) _legal.push_back(i);
    return _legal;
}

SimBoard::Kind SimBoard::KindOf(int index) const {
    if (_core) {
        // The range is tested before the cell is read, so an index of -1 gives None.
        if (index < 0 || index >= BoardCore::kCells) return Kind::None;
        const CoreCell& c = _core->cell(index);
        if (c.empty()) return Kind::None;
        if (c.kind == CoreCell::Kind::Star) return c.big() ? Kind::BigStar : Kind::Star;
        return c.big() ? Kind::Big : Kind::Small;
    }
    const Block* b = At(index);
    if (!b) return Kind::None;
    const BlockData& d = b->_blockData;
    if (d._type == BlockData::Type::Star) return d._isBig ? Kind::BigStar : Kind::Star;
    return d._isBig ? Kind::Big : Kind::Small;
}

int SimBoard::TapScore(int index) const {
    if (_core) return _core->TapScore(index);
    // The board's own value answers, as it will when the tap is made.
    return _board && At(index) ? _board->core().TapScore(index) : 0;
}

int SimBoard::TapHearts(int index) const {
    if (_core) return _core->TapHearts(index);
    // The block is looked up first, so an index without one gives 0 and never reaches the value.
    return _board && At(index) ? _board->core().TapHearts(index) : 0;
}

int SimBoard::HeartsOn(int index) const {
    if (_core) return index >= 0 && index < BoardCore::kCells ? _core->cell(index).hearts : 0;
    const Block* b = At(index);
    return b ? b->_blockData._heartCount : 0;
}

int SimBoard::RowOf(int index) {
    return BoardCore::RowOf(index);
}
