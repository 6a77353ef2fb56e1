/*
 * Checks the numbering of board cells and the BlockData record that a block carries. The board
 * tests turn row and column into an index and back. The record tests cover what reset, copy and
 * grouping change or leave alone, and how byte colours become fractions.
 */
#include <gtest/gtest.h>

#include "board/Block.h"
#include "board/BlockData.h"
#include "tests/board/BoardFixture.h"

namespace {

using Color = BlockData::Color;
using Type = BlockData::Type;

class BlockDataTest : public BoardFixture {};

TEST_F(BlockDataTest, CellIndexRunsUpAColumnAndRejectsCellsOffTheBoard) {
    InitBoard();
    // The index is column * 8 + row, so (7, 7) gives 7 * 8 + 7 = 63. Backwards, 10 is column 1 and
    // row 2.
    EXPECT_EQ(board->GetBlockIndex(7, 7), 63);
    EXPECT_EQ(board->GetBlockIndex(1, 0), 1);
    EXPECT_EQ(board->GetBlockIndex(0, 1), 8);
    // The range must be checked before the sum: row 8 of column 0 would come out as 8, which is a
    // real cell, (0, 1).
    EXPECT_EQ(board->GetBlockIndex(8, 0), -1);
    EXPECT_EQ(board->GetBlockIndex(0, -1), -1);
    EXPECT_EQ(board->GetBlockIndex(0, 8), -1);
    int row = -1, col = -1;
    board->GetBlockPosFromIndex(10, row, col);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(col, 1);
    EXPECT_EQ(board->FindBlock(8, 0), nullptr);
}

TEST_F(BlockDataTest, ResetGivesRedNormalAndCopyLeavesIndexLinksAndDropAlone) {
    BlockData d;
    d._color = Color::Green;
    d._isDrop = true;
    d._linkIndex[0] = 5;
    d.ResetBlock();
    EXPECT_EQ(d._color, Color::Red);
    EXPECT_EQ(d._type, Type::Normal);
    EXPECT_EQ(d._iceBlockCount, -1);
    EXPECT_FALSE(d._isDrop);
    EXPECT_EQ(d._linkIndex[0], -1);

    BlockData src;
    src._type = Type::Star;
    src._color = Color::Star;
    src._iceBlockCount = 1;
    src._heartCount = 2;
    src._index = 17;
    src._isDrop = true;
    src._linkType[2] = true;
    BlockData dst;
    dst._index = 3;
    // The copy runs from the argument into the object it is called on, so dst receives the values
    // of src.
    dst.CopyTo(src);
    EXPECT_EQ(dst._type, Type::Star);
    EXPECT_EQ(dst._color, Color::Star);
    EXPECT_EQ(dst._iceBlockCount, 1);
    EXPECT_EQ(dst._heartCount, 2);
    // The record keeps its own place on the board: the index stays 3 and does not become 17.
    EXPECT_EQ(dst._index, 3);
    EXPECT_FALSE(dst._isDrop);
    EXPECT_FALSE(dst._linkType[2]);
}

TEST_F(BlockDataTest, AddLinkBlockRefusesASecondObjectWithTheSameIndex) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    Block* ba = a->AddComponent<Block>();
    Block* bb = b->AddComponent<Block>();
    ba->_blockData._index = 9;
    bb->_blockData._index = 9;
    BlockData group;
    EXPECT_TRUE(group.AddLinkBlock(ba));
    // Membership goes by _index, not by object. Both blocks have index 9, so the second is refused
    // until its index changes to 10.
    EXPECT_FALSE(group.AddLinkBlock(bb));
    EXPECT_FALSE(group.AddLinkBlock(ba));
    bb->_blockData._index = 10;
    EXPECT_TRUE(group.AddLinkBlock(bb));
    EXPECT_EQ(group._linkBlockList.size(), 2u);
}

TEST_F(BlockDataTest, ByteColoursDivideBy255WithOpaqueAlpha) {
    EXPECT_FLOAT_EQ(BlockData::_blueColor.r, 67.0f / 255.0f);
    EXPECT_FLOAT_EQ(BlockData::_greenColor.g, 218.0f / 255.0f);
    EXPECT_FLOAT_EQ(BlockData::_redColor.b, 37.0f / 255.0f);
    // Alpha is 255 when it isn't given, which divides to exactly 1.
    EXPECT_FLOAT_EQ(BlockData::_redColor.a, 1.0f);
    EXPECT_FLOAT_EQ(BlockData::ByteColor(0, 0, 0, 128).a, 128.0f / 255.0f);
    EXPECT_EQ(BlockData::ByteColor(0, 255, 0).r, 0.0f);
}

}  // namespace
