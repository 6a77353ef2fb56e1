/*
 * Supplies the blocks that fill the board, in an order that is random but can be saved and
 * resumed. InitCollector draws the colours, builds the pools and queues the first records; after
 * that, each record taken from the front of the queue is made up for at the back from the pool
 * that fits the current tap count. The queue points into the pools, so whatever a caller changes
 * in a record comes round again with it. The colour search reads the pools directly through the
 * same cursor as the queue refill, so each of them moves the other's position.
 */
#include "board/BlockCollector.h"

#include <algorithm>
#include <utility>

#include "board/BoardManager.h"
#include "board/GameFactor.h"
#include "board/InGameData.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/FieldArchive.h"
#include "engine/Random.h"
#include "engine/TypeRegistry.h"

namespace {
constexpr int kMinCollectorCount = 20;
}

void BlockCollector::Awake() {
    // One before the start, so the first increment in UpdateSpare lands on position 0.
    _curIndex = -1;
}

// The upper bound of the range is exclusive, so the result runs from 0.0000 to 0.9999 in steps of
// 0.0001. Callers compare with <=, so a rate of 0.2 is met by the draws 0 to 2000.
float BlockCollector::DrawRate() {
    return static_cast<float>(Random::Range(0, 10000)) / 10000.0f;
}

// Without a GameFactor the error is logged but the build goes on: LevelRates then supplies fixed
// rates, and every level gets the minimum number of records.
void BlockCollector::InitCollector(int /*index*/, BoardManager* boardManager) {
    GameFactor* factor = boardManager ? boardManager->_gameData.Get() : nullptr;
    if (!factor) Debug::LogError("BlockCollector.InitCollector: the board has no GameFactor");
    _gameData = factor;
    _boardManager = boardManager;

    // Must come before the pools are built, because GetRandomColor hands out these three slots.
    RandomColor();
    // The pools and the queue hold bare pointers to objects owned by _records, so all three are
    // emptied together.
    _collectionList.clear();
    _spareList.clear();
    _records.clear();
    for (int level = 1; level <= GameFactor::_maxLevel; ++level) {
        Pool& pool = _collectionList[level];
        GameFactor::LevelFactor lf;
        int n = factor && factor->GetLevelFactor(level, lf) ? lf._blockCollectorCount : 0;
        // A missing level counts as 0 and is raised as well. With a count of 12 the level still
        // gets 20 records, after the error is logged.
        if (n < kMinCollectorCount) {
            Debug::LogError("collectorCount < 20, 해당 개수가 적으면 예기치 않은 문제들이 발생함");
            n = kMinCollectorCount;
        }
        pool.reserve(n);
        for (int i = 0; i < n; ++i) {
            auto record = std::make_unique<BlockData>();
            record->_type = GetRandomType(level);
            // A star keeps the ice count of -1 and the heart count of 0 that the BlockData
            // constructor sets.
            if (record->_type == BlockData::Type::Star) {
                record->_color = BlockData::Color::Star;
            } else {
                record->_color = GetRandomColor(level);
                // Hearts are drawn only when the ice draw fails, so no record has both. With an
                // ice rate of 0.2 and a heart rate of 0.1, about 0.8 * 0.1 = 0.08 of the normal
                // records carry a heart.
                if (IsIceBlock(level)) {
                    record->_iceBlockCount = 1;
                    record->_heartCount = 0;
                } else {
                    record->_iceBlockCount = -1;
                    record->_heartCount = IsPlayCount(level) ? 1 : 0;
                }
            }
            // The pointer is taken before the owner is moved. The record itself stays at its heap
            // address when _records grows.
            pool.push_back(record.get());
            _records.push_back(std::move(record));
        }
    }
    InitSpare();
}

// Redraws until the slots differ. The draw yields 1 to 3, so the slots end up as Blue, Green and
// Red in random order, and the last loop waits for the one value left.
void BlockCollector::RandomColor() {
    auto draw = [] { return static_cast<BlockData::Color>(Random::Range(1, 4)); };
    _color1 = draw();
    do _color2 = draw();
    while (_color2 == _color1);
    do _color3 = draw();
    while (_color3 == _color1 || _color3 == _color2);
}

// Only x and z of the colour rate are used; the second colour takes what they leave. The fallback
// means 20% stars, half of the normal blocks in the first colour, no third colour, no ice and 10%
// hearts.
BlockCollector::Rates BlockCollector::LevelRates(int level) const {
    GameFactor::LevelFactor lf;
    const GameFactor* factor = _gameData.Get();
    if (!factor || !factor->GetLevelFactor(level, lf)) return {0.2f, 0.5f, 0.0f, 0.0f, 0.1f};
    return {lf._rateStar, lf._rateColor.x, lf._rateColor.z, lf._rateIce, lf._ratePlayCount};
}

// The draw is made even when the rate is zero, so the random sequence advances equally for any
// rate. The test against 0.0001 is needed because a draw of exactly 0 would otherwise meet a zero
// rate.
BlockData::Type BlockCollector::GetRandomType(int level) {
    const float rate = LevelRates(level).star;
    const float r = DrawRate();
    return rate > 0.0001f && r <= rate ? BlockData::Type::Star : BlockData::Type::Normal;
}

// One draw is split into three bands. With x = 0.5 and z = 0.2, a draw up to 0.5 gives _color1, up
// to 0.7 gives _color3, and anything above gives _color2.
BlockData::Color BlockCollector::GetRandomColor(int level) {
    const Rates rates = LevelRates(level);
    const float r = DrawRate();
    if (r <= rates.x) return _color1;
    if (rates.z > 0.0001f && r <= rates.x + rates.z) return _color3;
    return _color2;
}

bool BlockCollector::IsIceBlock(int level) {
    const float rate = LevelRates(level).ice;
    const float r = DrawRate();
    return rate > 0.0001f && r <= rate;
}

bool BlockCollector::IsPlayCount(int level) {
    const float rate = LevelRates(level).heart;
    const float r = DrawRate();
    return rate > 0.0001f && r <= rate;
}

// Picks the first level whose _score is not below the tap count; the last level catches everything
// beyond. With limits of 10 and 30 for the first two levels, 10 taps is level 1 and 11 taps is
// level 2.
int BlockCollector::FindLevel_PlayCount(int playCount) const {
    const GameFactor* factor = _gameData.Get();
    if (!factor) return 1;
    for (int level = 1; level < GameFactor::_maxLevel; ++level) {
        GameFactor::LevelFactor lf;
        factor->GetLevelFactor(level, lf);
        if (playCount <= lf._score) return level;
    }
    return GameFactor::_maxLevel;
}

const BlockCollector::Pool* BlockCollector::FindLevelList(int level) const {
    auto it = _collectionList.find(level);
    return it == _collectionList.end() ? nullptr : &it->second;
}

const BlockCollector::Pool* BlockCollector::FindLevelList_PlayCount(int playCount) const {
    return FindLevelList(FindLevel_PlayCount(playCount));
}

void BlockCollector::InitSpare() {
    _spareList.clear();
    UpdateSpare(FindLevelList(1), false);
}

// Tops the queue up to _spareCount and does nothing when it is already full. The cursor carries on
// from where it stood even if `list` is another level's pool; past the end it wraps to 0.
void BlockCollector::UpdateSpare(const Pool* list, bool IsLevelUp) {
    if (!list || list->empty()) {
        Debug::LogError("BlockCollector.UpdateSpare: no pool to refill the queue from");
        return;
    }
    const Pool* source = list;
    Pool shuffled;
    while (static_cast<int>(_spareList.size()) < _spareCount) {
        _curIndex += 1;
        if (_curIndex >= static_cast<int>(source->size())) {
            _curIndex = 0;
            // On a wrap the rest of this refill reads from a shuffled copy, while the pool keeps
            // its own order for later calls. In a refill that follows a level change, the wrap
            // restarts in pool order instead.
            if (!IsLevelUp) {
                shuffled = ShuffleList(*source);
                source = &shuffled;
            }
        }
        BlockData* record = (*source)[_curIndex];
        // After a shuffle this is the position in the copy, not in the pool.
        // GetNextBlock_PlayCount later replaces _index with the board cell.
        record->_index = _curIndex;
        record->_spareIndex = _curIndex;
        _spareList.push_back(record);
    }
}

// _prevLevel is updated before the refill, so only the first refill after a level change is
// treated as a level change.
void BlockCollector::UpdateSpare_PlayCount(int playCount) {
    const int level = FindLevel_PlayCount(playCount);
    const bool isLevelUp = level != _prevLevel;
    _prevLevel = level;
    UpdateSpare(FindLevelList(level), isLevelUp);
}

// Sorts the records by random keys and leaves the input as it is; the stable sort keeps records
// with equal keys in their old order. Without a current engine the seed is 1, so the same list is
// then shuffled the same way each time.
BlockCollector::Pool BlockCollector::ShuffleList(const Pool& list) {
    // A generator of its own, seeded from the engine's so a forced seed replays.
    RandomGenerator local(Engine::HasCurrent() ? Engine::Current().random().NextU32() : 1u);
    std::vector<std::pair<uint32_t, BlockData*>> keyed;
    keyed.reserve(list.size());
    for (BlockData* record : list) keyed.emplace_back(local.NextU32(), record);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    Pool out;
    out.reserve(keyed.size());
    for (auto& [key, record] : keyed) out.push_back(record);
    return out;
}

// Takes the front record and refills the queue at once for the given tap count. Returns null only
// when the queue is empty and the level's pool cannot refill it.
BlockData* BlockCollector::GetNextBlock_PlayCount(int index, int playCount) {
    if (_spareList.empty()) {
        Debug::LogError("BlockCollector.GetNextBlock_PlayCount: the queue is empty; refilling it first");
        UpdateSpare_PlayCount(playCount);
        if (_spareList.empty()) return nullptr;
    }
    BlockData* record = _spareList.front();
    _spareList.erase(_spareList.begin());
    record->_index = index;
    UpdateSpare_PlayCount(playCount);
    return record;
}

BlockData* BlockCollector::GetNextNormalBlockFromColor_PlayCount(int index, BlockData::Color color,
                                                                 int playCount) {
    auto it = _collectionList.find(FindLevel_PlayCount(playCount));
    if (it == _collectionList.end() || it->second.empty()) return nullptr;
    const Pool& pool = it->second;
    const int n = static_cast<int>(pool.size());
    // The cursor may come from a longer pool of another level, so it is brought back into range
    // before it is used.
    auto advance = [&] {
        _curIndex += 1;
        if (_curIndex >= n || _curIndex < 0) _curIndex = 0;
        return pool[_curIndex];
    };
    // At most one full round of the pool. Ice and hearts are not looked at, so the record found
    // may carry either.
    for (int step = 0; step < n; ++step) {
        BlockData* record = advance();
        if (record->_type == BlockData::Type::Normal && record->_color == color) {
            record->_index = index;
            return record;
        }
    }
    // No record of that colour: recolour the next normal one (the pool keeps the change).
    BlockData* chosen = nullptr;
    for (int step = 0; step < n && !chosen; ++step) {
        BlockData* record = advance();
        if (record->_type == BlockData::Type::Normal) chosen = record;
    }
    if (!chosen) {
        chosen = advance();
        chosen->_type = BlockData::Type::Normal;
    }
    chosen->_color = color;
    chosen->_index = index;
    return chosen;
}

BlockData::Color BlockCollector::GetRandomNormalBlockColor_PlayCount(int playCount) {
    return GetRandomColor(FindLevel_PlayCount(playCount));
}

// The map is walked in ascending level order, so pools[0] holds level 1. RestoreState relies on
// that order.
void BlockCollector::SaveState(SavedGame::Generator& out) const {
    out.colors = {_color1, _color2, _color3};
    out.curIndex = _curIndex;
    out.prevLevel = _prevLevel;
    out.spareCount = _spareCount;
    out.pools.clear();
    out.queue.clear();
    for (const auto& [level, pool] : _collectionList) {
        std::vector<SavedGame::Record> records;
        records.reserve(pool.size());
        for (const BlockData* d : pool)
            records.push_back(
                {d->_type, d->_color, d->_iceBlockCount, d->_heartCount, d->_index, d->_spareIndex});
        out.pools.push_back(std::move(records));
    }
    // Queue entries are the pools' own records (one may even be queued twice): keep where they are.
    for (const BlockData* queued : _spareList) {
        // Counts levels from 1, which equals the map key because InitCollector fills the keys from
        // 1 up without gaps.
        int ordinal = 0;
        for (const auto& [level, pool] : _collectionList) {
            ++ordinal;
            const auto it = std::find(pool.begin(), pool.end(), queued);
            if (it == pool.end()) continue;
            out.queue.push_back({ordinal, static_cast<int>(it - pool.begin())});
            break;
        }
    }
}

// Everything is checked before the first member is changed. Queue levels count from 1 and saved
// pools from 0, so an entry of level 3 is checked against pools[2].
bool BlockCollector::RestoreState(const SavedGame::Generator& saved) {
    if (static_cast<int>(saved.pools.size()) != GameFactor::_maxLevel) return false;
    for (const SavedGame::QueueEntry& q : saved.queue)
        if (q.level < 1 || q.level > GameFactor::_maxLevel || q.position < 0 ||
            q.position >= static_cast<int>(saved.pools[q.level - 1].size()))
            return false;
    _color1 = saved.colors[0];
    _color2 = saved.colors[1];
    _color3 = saved.colors[2];
    _curIndex = saved.curIndex;
    _prevLevel = saved.prevLevel;
    _spareCount = saved.spareCount;
    _collectionList.clear();
    _spareList.clear();
    _records.clear();
    for (int level = 1; level <= GameFactor::_maxLevel; ++level) {
        Pool& pool = _collectionList[level];
        for (const SavedGame::Record& r : saved.pools[level - 1]) {
            auto record = std::make_unique<BlockData>();
            record->_type = r.type;
            record->_color = r.color;
            record->_iceBlockCount = r.ice;
            record->_heartCount = r.hearts;
            record->_index = r.index;
            record->_spareIndex = r.spareIndex;
            pool.push_back(record.get());
            _records.push_back(std::move(record));
        }
    }
    // Comes last, since it needs the addresses of the records just made. An entry saved twice
    // gives the same pointer twice, as it was before saving.
    for (const SavedGame::QueueEntry& q : saved.queue)
        _spareList.push_back(_collectionList[q.level][q.position]);
    return true;
}

void BlockCollector::Serialize(FieldArchive& ar) {
    ar.Field("_curIndex", _curIndex);
    ar.Field("_prevLevel", _prevLevel);
    ar.Field("_spareCount", _spareCount);
    ar.Field("_boardManager", _boardManager);
    ar.Field("_gameData", _gameData);
}

QD_REGISTER_COMPONENT(BlockCollector)
