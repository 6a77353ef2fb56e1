/*
 * Queries start from Scene() or Board(), which look the scene up afresh on each call, so callers
 * here never hold on to a pointer from an earlier scene. Cells() and CellScreenPosition() read the
 * Block objects on the board, while Queue() and Collector() read the board's value and stay empty
 * until hasValue() is true. The Name() overloads turn enumeration values into text for the
 * records, and Dump() gathers the separate records into one.
 */
#include "game/GameSceneProbe.h"

#include "board/Block.h"
#include "board/BoardManager.h"
#include "board/InGameData.h"
#include "engine/GameObject.h"
#include "engine/render/ViewportFit.h"
#include "framework/SceneDirector.h"
#include "game/GameScene.h"
#include "toolkit/UILabel.h"

namespace {
using json = nlohmann::json;

// Enumerations appear under their member names.
const char* Name(BlockData::Type t) {
    // There is no default case: a value outside the four listed leaves the switch and reads as
    // "?".
    switch (t) {
        case BlockData::Type::Normal:
            return "Normal";
        case BlockData::Type::Star:
            return "Star";
        case BlockData::Type::Max:
            return "Max";
        case BlockData::Type::Empty:
            return "Empty";
    }
    return "?";
}
const char* Name(BlockData::Color c) {
    // The value itself is the index, so this order must follow the enumeration's numbering: 1
    // gives "Blue", while 6 or a negative value gives "?" instead of reading past the table.
    static const char* const kNames[] = {"None", "Blue", "Green", "Red", "Max", "Star"};
    const int i = static_cast<int>(c);
    return i >= 0 && i < 6 ? kNames[i] : "?";
}
const char* Name(BlockData::BigLink b) {
    static const char* const kNames[] = {"None", "LeftBottom", "RightBottom", "RightTop", "LeftTop", "Max"};
    const int i = static_cast<int>(b);
    return i >= 0 && i < 6 ? kNames[i] : "?";
}

// An absent label becomes JSON null, which keeps it apart from a label that is there but shows an
// empty text.
json LabelOrNull(UILabel* label) {
    return label ? json(label->text()) : json(nullptr);
}
}  // namespace

GameScene* GameSceneProbe::Scene() {
    return GameScene::Current();
}

BoardManager* GameSceneProbe::Board() {
    GameScene* scene = Scene();
    return scene ? scene->boardManager() : nullptr;
}

// False also stands for "no board yet", so a caller that polls this keeps waiting while the scene
// is still being built.
bool GameSceneProbe::IsBoardSettled() {
    const BoardManager* board = Board();
    return board && board->IsSettled();
}

bool GameSceneProbe::CellScreenPosition(int index, glm::vec2& out, int windowWidth, int windowHeight) {
    BoardManager* board = Board();
    if (!board || index < 0 || index >= board->_maxBlockCount) return false;
    int row = 0, col = 0;
    board->GetBlockPosFromIndex(index, row, col);
    glm::vec3 world;
    const Block* block = board->FindBlock(index);
    // An inactive block with a link index of 0 or more is covered by a big block, so the position
    // is taken from the block at that index. If that lookup finds nothing, the covered block's own
    // position is used.
    if (block && !block->_blockData._active && block->_blockData._bigLinkIndex >= 0)
        if (const Block* anchor = board->FindBlock(block->_blockData._bigLinkIndex)) block = anchor;
    // A block answers with its transform as it is now, so the result moves along with a falling
    // block. CellPosition() is local to the board and needs TransformPoint() to reach world space.
    if (block)
        world = block->transform().position();
    else
        world = board->transform().TransformPoint(board->CellPosition(row, col));
    // World space is the design area with its origin at the centre, y up.
    const ViewportFit box = ViewportFit::Fit(windowWidth, windowHeight);
    // With scale 1 and no box offset, world (100, 200) gives x = 460 and 440 from the top; in a
    // window 1280 high that becomes y = 840 from the bottom.
    const float x = box.x + (world.x + 360.0f) * box.scale;
    const float yFromTop = box.y + (640.0f - world.y) * box.scale;
    out = glm::vec2(x, static_cast<float>(windowHeight) - yFromTop);
    return true;
}

bool GameSceneProbe::CellScreenPosition(int row, int col, glm::vec2& out, int windowWidth, int windowHeight) {
    BoardManager* board = Board();
    // Row and column are checked one by one before they are joined, since a column beyond the
    // row's end could otherwise produce the valid index of a different cell.
    if (!board || row < 0 || col < 0 || row >= board->_blockRow || col >= board->_blockCol) return false;
    return CellScreenPosition(board->GetBlockIndex(row, col), out, windowWidth, windowHeight);
}

json GameSceneProbe::Cells() {
    json cells = json::array();
    BoardManager* board = Board();
    if (!board) return cells;
    for (int index = 0; index < board->_maxBlockCount; ++index) {
        int row = 0, col = 0;
        board->GetBlockPosFromIndex(index, row, col);
        json cell = {{"index", index}, {"row", row}, {"col", col}};
        const Block* block = board->FindBlock(index);
        // Such a cell carries only index, row, col and a null type; the other keys are missing, so
        // a reader has to test the type first.
        if (!block) {
            cell["type"] = nullptr;
            cells.push_back(cell);
            continue;
        }
        const BlockData& d = block->_blockData;
        json links = json::array();
        // Handles whose block is gone are passed over, so this list can be shorter than
        // _linkBlockList.
        for (const Handle<Block>& h : d._linkBlockList)
            if (const Block* l = h.Get()) links.push_back(l->_blockData._index);
        cell["type"] = Name(d._type);
        cell["color"] = Name(d._color);
        cell["isBig"] = d._isBig;
        cell["bigLink"] = Name(d._bigLink);
        cell["bigLinkIndex"] = d._bigLinkIndex;
        cell["active"] = d._active;
        cell["ice"] = d._iceBlockCount;
        cell["hearts"] = d._heartCount;
        cell["isDrop"] = d._isDrop;
        cell["linkBlocks"] = links;
        cells.push_back(cell);
    }
    return cells;
}

json GameSceneProbe::Queue() {
    json queue = json::array();
    BoardManager* board = Board();
    if (!board || !board->hasValue()) return queue;
    // Numbering continues from the blocks already dealt: after 64 dealt, the oldest queued record
    // gets 64 and the next one 65.
    int spareIndex = board->dealtCount();
    for (const CoreRecord& r : board->Queue())
        queue.push_back(
            {{"spareIndex", spareIndex++},
             {"type", Name(r.kind == CoreCell::Kind::Star ? BlockData::Type::Star : BlockData::Type::Normal)},
             {"color", Name(static_cast<BlockData::Color>(r.color))},
             {"ice", r.ice},
             {"hearts", r.hearts}});
    return queue;
}

json GameSceneProbe::Collector() {
    BoardManager* board = Board();
    if (!board || !board->hasValue()) return json::object();
    // Kept as a copy, so it does not depend on the lifetime of what ToJson() returns. Its colours
    // are stored as integers and are named below; the level comes from the core itself.
    const json generator = board->core().ToJson()["generator"];
    json colors = json::array();
    for (const json& c : generator["colors"])
        colors.push_back(Name(static_cast<BlockData::Color>(c.get<int>())));
    return {{"colors", colors},
            {"curIndex", generator["curIndex"]},
            {"prevLevel", generator["prevLevel"]},
            {"level", board->core().level()}};
}

json GameSceneProbe::InGame() {
    GameScene* scene = Scene();
    const InGameData* d = scene ? scene->_inGameData.Get() : nullptr;
    if (!d) return json::object();
        // Keys are the field names themselves.
#define QD_FIELD(f) \
    { #f, d->f }
    // Each key is made from the field's name by the preprocessor, so renaming a field in
    // InGameData also renames the key that readers look for.
    return {QD_FIELD(_playCount),
            QD_FIELD(_accumPlayCount),
            QD_FIELD(_continuePlayCount),
            QD_FIELD(_continueCount),
            QD_FIELD(_accumContinueCount),
            QD_FIELD(_specialChancePlayCount),
            QD_FIELD(_itemHeartPlusPlayCount),
            QD_FIELD(_isUsedItemHeartPlus),
            QD_FIELD(_isUsedItemBreakLock),
            QD_FIELD(_isUsedItemMakeBigBlock),
            QD_FIELD(_isUsedItemRefresh),
            QD_FIELD(_score),
            QD_FIELD(_highScore),
            QD_FIELD(_prevHighScore),
            QD_FIELD(_combo)};
#undef QD_FIELD
}

json GameSceneProbe::Labels() {
    GameScene* scene = Scene();
    if (!scene) return json::object();
    return {{"score", LabelOrNull(scene->scoreLabel())},
            {"highScore", LabelOrNull(scene->highScoreLabel())},
            {"playCount", LabelOrNull(scene->playCountLabel())},
            {"level", LabelOrNull(scene->levelLabel())},
            {"multiplier", LabelOrNull(scene->addPointLabel())}};
}

// Each part handles a missing scene by itself, so without one the result still has all six keys:
// settled is false, cells and queue are empty arrays, and the other three are empty objects.
json GameSceneProbe::Dump() {
    return {{"settled", IsBoardSettled()}, {"cells", Cells()},   {"queue", Queue()},
            {"collector", Collector()},    {"inGame", InGame()}, {"labels", Labels()}};
}
