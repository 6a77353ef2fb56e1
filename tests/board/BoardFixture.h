// A board on its own, with no game scene: tuning factors and counters, the
// board's frame chain (clipping -> rotation -> board), recorded board callbacks
// and a host whose answers the test sets; plus a board layout set from a
// picture, top row first:
//   'B' 'G' 'R' blue, green, red; lowercase the same with one ice layer;
//   'S' star; '.' empty.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board/Block.h"
#include "board/BlockCollector.h"
#include "board/BoardClipping.h"
#include "board/BoardHost.h"
#include "board/BoardManager.h"
#include "board/BoardRotation.h"
#include "board/GameFactor.h"
#include "board/InGameData.h"
#include "engine/GameObject.h"
#include "tests/support/TestApp.h"

// One event the board raised, as the fixture saw it (named apart from the board value's own BoardEvent).
struct SeenBoardEvent {
    int index;
    int score;
    bool hasHeartList;
    int heartBlocks;
    int hearts;
    int playCount;
};

class BoardFixture : public ::testing::Test {
  protected:
    explicit BoardFixture(uint32_t seed = 12345) : app(seed) {}

    void SetUp() override {
        GameObject* sceneObject = GameObject::Create("Game");
        GameObject* factorObject = GameObject::Create("GameFactor", sceneObject);
        factor = factorObject->AddComponent<GameFactor>();
        data = sceneObject->AddComponent<InGameData>();
        data->InitData(factor, 0);
        fxRoot = GameObject::Create("BoardFxRoot", sceneObject);
        GameObject* clipping = GameObject::Create("Clipping", sceneObject);
        clipping->AddComponent<BoardClipping>();
        GameObject* rotation = GameObject::Create("Rotation", clipping);
        rotation->AddComponent<BoardRotation>();
        GameObject* boardObject = GameObject::Create("Board", rotation);
        board = boardObject->AddComponent<BoardManager>();
    }

    // InitBoard with recording callbacks and the fixture's host; the receiver
    // counts taps as the game does.
    void InitBoard() {
        BoardHost host;
        host.isPaused = [this] { return paused; };
        host.isFirstEndDropPending = [this] { return !firstSettleAnswered; };
        host.onSpecialBlockPlaced = onSpecialBlockPlaced;
        board->InitBoard(
            data, fxRoot,
            [this](int index, int score, const BoardManager::BlockList* heartBlock, int playCount) {
                SeenBoardEvent e{index, score, heartBlock != nullptr, 0, 0, playCount};
                if (heartBlock) {
                    e.heartBlocks = static_cast<int>(heartBlock->size());
                    e.hearts = BoardManager::FindHeartCount(*heartBlock);
                }
                // The tapped block is still on the board while the event is raised.
                tappedStillThere = board->FindBlock(index) != nullptr;
                events.push_back(e);
                data->_accumPlayCount += playCount;
            },
            [this](float refillTime) { refills.push_back(refillTime); }, [this] { ++firstSettles; },
            std::move(host));
    }

    // Starts play: the board is set up, the first settle counts as handled.
    void StartPlay() {
        InitBoard();
        firstSettleAnswered = true;
        board->_isFirstEndDrop = false;
    }

    // Replaces the whole board with the picture (top row first), merges squares
    // when asked, and rebuilds the links.
    void SetLayout(const std::vector<std::string>& rows, bool merge = true) {
        ASSERT_EQ(static_cast<int>(rows.size()), board->_blockRow);
        for (Handle<Block>& h : board->_blockList) {
            if (Block* b = h.Get()) b->SetSpare();
            h.Reset();
        }
        for (int r = 0; r < board->_blockRow; ++r) {
            const std::string& line = rows[board->_blockRow - 1 - r];
            ASSERT_EQ(static_cast<int>(line.size()), board->_blockCol);
            for (int c = 0; c < board->_blockCol; ++c) {
                std::optional<BlockData> d = Cell(line[c]);
                if (!d) continue;
                Block* b = board->CreateBlock(r, c, *d);
                ASSERT_NE(b, nullptr);
            }
        }
        board->_boardState = BoardManager::BoardState::None;
        if (merge)
            board->CheckBigBlock();
        else
            board->CheckLinkBlock();
    }

    static std::optional<BlockData> Cell(char ch) {
        BlockData d;
        switch (ch) {
            case 'B':
            case 'b':
                d._color = BlockData::Color::Blue;
                break;
            case 'G':
            case 'g':
                d._color = BlockData::Color::Green;
                break;
            case 'R':
            case 'r':
                d._color = BlockData::Color::Red;
                break;
            case 'S':
                d._type = BlockData::Type::Star;
                d._color = BlockData::Color::Star;
                break;
            default:
                return std::nullopt;
        }
        if (ch >= 'a' && ch <= 'z') d._iceBlockCount = 1;
        return d;
    }

    Block* At(int row, int col) const { return board->FindBlock(row, col); }

    bool AnyFalling() const {
        for (const Handle<Block>& h : board->_blockList)
            if (const Block* b = h.Get(); b && b->_blockData._isDrop) return true;
        return false;
    }
    bool Settled() const {
        return board->boardState() == BoardManager::BoardState::None && !AnyFalling() &&
               board->_dropBlockDelay <= 0.0f && board->_boardClearBoardTime <= 0.0f;
    }
    bool RunUntilSettled(int maxFrames = 1200) {
        return app.StepUntil([this] { return Settled(); }, maxFrames);
    }

    // Anchors of big blocks, as block indices in ascending order.
    std::vector<int> Anchors() const {
        std::vector<int> out;
        for (const Handle<Block>& h : board->_blockList)
            if (const Block* b = h.Get(); b && b->_blockData._isBig) out.push_back(b->_blockData._index);
        return out;
    }

    TestApp app;
    GameFactor* factor = nullptr;
    InGameData* data = nullptr;
    // The host's answers: the game is paused; the game has answered the first settle.
    bool paused = false;
    bool firstSettleAnswered = false;
    // What the host does with a placed star, heart or ice block (nothing when empty).
    std::function<void(const BlockData&)> onSpecialBlockPlaced;
    GameObject* fxRoot = nullptr;
    BoardManager* board = nullptr;
    std::vector<SeenBoardEvent> events;
    std::vector<float> refills;
    int firstSettles = 0;
    bool tappedStillThere = false;
};

// A checkerboard of blue and green: no two side neighbours share a colour.
inline std::vector<std::string> Checkerboard() {
    std::vector<std::string> rows;
    for (int r = 7; r >= 0; --r) {
        std::string line;
        for (int c = 0; c < 8; ++c) line += (r + c) % 2 == 0 ? 'B' : 'G';
        rows.push_back(line);
    }
    return rows;
}
