/*
 * Carries the data of one block, from its defaults and copying to the list of blocks linked with
 * it, along with small conversions for colours and sides. The constructor goes through ResetBlock,
 * so a new record and a recycled one start out the same. The link list and its bit set describe
 * the same blocks and have to change together.
 */
#include "board/BlockData.h"

#include <algorithm>

#include "board/Block.h"

const glm::vec4 BlockData::_blueColor = BlockData::ByteColor(67, 166, 245);
const glm::vec4 BlockData::_greenColor = BlockData::ByteColor(48, 218, 47);
const glm::vec4 BlockData::_redColor = BlockData::ByteColor(223, 34, 37);

namespace {
float Channel(int c) {
    return c == 0 ? 0.0f : static_cast<float>(c) / 255.0f;
}
}  // namespace

glm::vec4 BlockData::ByteColor(int r, int g, int b) {
    return {Channel(r), Channel(g), Channel(b), 1.0f};
}

glm::vec4 BlockData::ByteColor(int r, int g, int b, int a) {
    return {Channel(r), Channel(g), Channel(b), Channel(a)};
}

const char* BlockData::LowerColorName(Color color) {
    switch (color) {
        case Color::Blue:
            return "blue";
        case Color::Green:
            return "green";
        case Color::Red:
            return "red";
        default:
            return "";
    }
}

BlockData::LinkType BlockData::Opposite(LinkType side) {
    switch (side) {
        case LinkType::Left:
            return LinkType::Right;
        case LinkType::Top:
            return LinkType::Bottom;
        case LinkType::Right:
            return LinkType::Left;
        case LinkType::Bottom:
            return LinkType::Top;
        default:
            return LinkType::Max;
    }
}

BlockData::BlockData() {
    ResetBlock();
}

void BlockData::ResetBlock() {
    _active = true;
    _isBig = false;
    _bigLink = BigLink::None;
    _bigLinkIndex = -1;
    _spareIndex = -1;
    _index = -1;
    _type = Type::Normal;
    _color = Color::Red;
    ClearLinkType();
    _isDrop = false;
    _dropPos = glm::vec3(0.0f);
    _iceBlockCount = -1;
    _heartCount = 0;
    ClearLinkBlockList();
}

// The bits must go with the list: a bit left set would make AddLinkBlock refuse that block in the
// next search. The mask keeps its size, so it need not grow again.
void BlockData::ClearLinkBlockList() {
    _linkBlockList.clear();
    std::fill(_linkIndexMask.begin(), _linkIndexMask.end(), 0);
}

// The data flows into this object. Its cell index, active flag, links and drop state stay as they
// are.
void BlockData::CopyTo(const BlockData& data) {
    _type = data._type;
    _color = data._color;
    _isBig = data._isBig;
    _bigLink = data._bigLink;
    _bigLinkIndex = data._bigLinkIndex;
    _iceBlockCount = data._iceBlockCount;
    _heartCount = data._heartCount;
}

// An index of -1 means that the side has no linked neighbour.
void BlockData::ClearLinkType() {
    _linkType.fill(false);
    _linkIndex.fill(-1);
    _isLinked = false;
}

bool BlockData::AddLinkBlock(Block* block) {
    if (!block) return false;
    const int index = block->_blockData._index;
    // A negative index has no bit in the mask, so the list is searched instead, and only one block
    // with that index is accepted.
    if (index < 0) {
        for (const Handle<Block>& h : _linkBlockList)
            if (Block* b = h.Get(); b && b->_blockData._index == index) return false;
        _linkBlockList.emplace_back(block);
        return true;
    }
    // Index 70 falls into word 1, bit 6; the mask grows when that word does not exist yet.
    const size_t word = static_cast<size_t>(index) / 64;
    const uint64_t bit = uint64_t{1} << (index % 64);
    if (word >= _linkIndexMask.size()) _linkIndexMask.resize(word + 1, 0);
    if (_linkIndexMask[word] & bit) return false;
    _linkIndexMask[word] |= bit;
    _linkBlockList.emplace_back(block);
    return true;
}
