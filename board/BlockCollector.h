// The block generator: three colour slots drawn per game, one pool of template
// records per level drawn with that level's rates, and the queue of the next
// 8 blocks. Pools are consumed cyclically through one cursor shared by all
// levels; the level follows the number of taps of the game.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "board/BlockData.h"
#include "board/SavedGame.h"
#include "engine/Component.h"
#include "engine/Object.h"

class BoardManager;
class GameFactor;

class BlockCollector : public Component {
    QD_COMPONENT(BlockCollector)
  public:
    using Pool = std::vector<BlockData*>;

    void Awake() override;
    void Serialize(FieldArchive& ar) override;

    // Builds the colour slots, the eight pools and the queue; the index is not consulted.
    void InitCollector(int index, BoardManager* boardManager);
    void RandomColor();

    BlockData::Type GetRandomType(int level);
    BlockData::Color GetRandomColor(int level);
    bool IsIceBlock(int level);
    bool IsPlayCount(int level);

    int FindLevel_PlayCount(int playCount) const;
    const Pool* FindLevelList(int level) const;
    const Pool* FindLevelList_PlayCount(int playCount) const;

    void InitSpare();
    void UpdateSpare(const Pool* list, bool IsLevelUp);
    void UpdateSpare_PlayCount(int playCount);
    static Pool ShuffleList(const Pool& list);

    // The next queued record (the pool's own record, not a copy).
    BlockData* GetNextBlock_PlayCount(int index, int playCount);
    // The next normal record of `color` in the current level's pool. When the
    // pool holds none, the next normal record is recoloured (or, with no normal
    // record at all, the next record becomes a normal one of that colour).
    BlockData* GetNextNormalBlockFromColor_PlayCount(int index, BlockData::Color color, int playCount);
    BlockData::Color GetRandomNormalBlockColor_PlayCount(int playCount);

    const std::vector<BlockData*>& spareList() const { return _spareList; }

    // Colour slots, pools, cursor and queue as plain data (the queue as pool positions).
    void SaveState(SavedGame::Generator& out) const;
    // Replaces them with saved ones; false (nothing changed) when the saved
    // pools are not one per level or the queue points outside them.
    bool RestoreState(const SavedGame::Generator& saved);

    BlockData::Color _color1 = BlockData::Color::Blue;
    BlockData::Color _color2 = BlockData::Color::Green;
    BlockData::Color _color3 = BlockData::Color::Red;
    int _curIndex = -1;
    std::map<int, Pool> _collectionList;
    int _prevLevel = 1;
    int _spareCount = 8;
    std::vector<BlockData*> _spareList;
    Handle<BoardManager> _boardManager;
    Handle<GameFactor> _gameData;

  private:
    struct Rates {
        float star, x, z, ice, heart;
    };
    Rates LevelRates(int level) const;
    static float DrawRate();

    std::vector<std::unique_ptr<BlockData>> _records;  // owns every pool record
};
