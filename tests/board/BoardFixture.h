// A board on its own, with no game scene: tuning factors and counters, the
// board's frame chain (clipping -> rotation -> board), recorded board callbacks
// and a host whose answers (and feedback) the test sets; plus a board value set from a
// picture, top row first (squares of one colour merge):
//   'B' 'G' 'R' blue, green, red; lowercase the same with one ice layer;
//   'S' star; '.' empty.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "board/Block.h"
#include "board/BoardClipping.h"
#include "board/BoardFeedback.h"
#include "board/BoardHost.h"
#include "board/BoardManager.h"
#include "board/BoardRotation.h"
#include "board/GameFactor.h"
#include "board/InGameData.h"
#include "board/core/BoardCore.h"
#include "engine/GameObject.h"
#include "tests/support/TestApp.h"

struct ReportedTap {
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
        host.feedback = feedback;
        board->InitBoard(
            data, fxRoot,
            [this](int index, int score, const BoardManager::BlockList* heartBlock, int playCount) {
                ReportedTap e{index, score, heartBlock != nullptr, 0, 0, playCount};
                if (heartBlock) {
                    e.heartBlocks = static_cast<int>(heartBlock->size());
                    for (const Handle<Block>& h : *heartBlock)
                        if (const Block* b = h.Get()) e.hearts += b->_blockData._heartCount;
                }
                // The tapped block is still on the board while the event is raised.
                tappedStillThere = board->FindBlock(index) != nullptr;
                events.push_back(e);
                data->SyncFrom(board->core());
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

    // Replaces the whole board with a value of the picture (top row first):
    // squares of one colour merge, the links are shown, nothing falls. The
    // counters are the tuning's; `edit` may change them (as JSON) first.
    void SetLayout(const std::vector<std::string>& rows,
                   const std::function<void(nlohmann::json&)>& edit = nullptr) {
        ASSERT_EQ(static_cast<int>(rows.size()), BoardCore::kRows);
        std::array<CoreCell, BoardCore::kCells> cells{};
        for (int r = 0; r < BoardCore::kRows; ++r) {
            const std::string& line = rows[BoardCore::kRows - 1 - r];
            ASSERT_EQ(static_cast<int>(line.size()), BoardCore::kCols);
            for (int c = 0; c < BoardCore::kCols; ++c) cells[BoardCore::Index(r, c)] = CellOf(line[c]);
        }
        BoardCore value = BoardCore::Arranged(factor->CoreTuningOf(), layoutSeed, cells);
        if (edit) value = Edited(value, edit);
        ASSERT_TRUE(board->ShowValue(value));
        data->SyncFrom(board->core());
    }
    // The board's value with its JSON form changed by `edit`.
    static BoardCore Edited(const BoardCore& value, const std::function<void(nlohmann::json&)>& edit) {
        nlohmann::json j = value.ToJson();
        edit(j);
        BoardCore out = value;
        std::string error;
        EXPECT_TRUE(BoardCore::FromJson(j, out, error)) << error;
        return out;
    }
    // Counters of the value shown, changed in place (JSON names: plays, combo, countedTaps, ...).
    void SetCounter(const char* name, int value) {
        ASSERT_TRUE(board->ReplaceCounters(
            Edited(board->core(), [&](nlohmann::json& j) { j["counters"][name] = value; })));
        data->SyncFrom(board->core());
    }

    static CoreCell CellOf(char ch) {
        CoreCell c;
        std::optional<BlockData> d = Cell(ch);
        if (!d) return c;
        c.kind = d->_type == BlockData::Type::Star ? CoreCell::Kind::Star : CoreCell::Kind::Normal;
        c.color = static_cast<uint8_t>(d->_color);
        c.ice = static_cast<int8_t>(d->_iceBlockCount);
        return c;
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
    bool Settled() const { return board->IsSettled(); }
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
    // The seed of the values SetLayout makes.
    uint32_t layoutSeed = 12345;
    GameFactor* factor = nullptr;
    InGameData* data = nullptr;
    // The host's answers: the game is paused; the game has answered the first settle.
    bool paused = false;
    bool firstSettleAnswered = false;
    // What the host does with a placed star, heart or ice block (nothing when empty).
    std::function<void(const BlockData&)> onSpecialBlockPlaced;
    // The board's sounds, haptics and templates (the silent default when empty).
    std::shared_ptr<BoardFeedback> feedback;
    GameObject* fxRoot = nullptr;
    BoardManager* board = nullptr;
    std::vector<ReportedTap> events;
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
