/*
 * Save fills _latest under the mutex, and Text copies it to _writing under the same mutex before
 * building the JSON unlocked, so a save never waits for the text.
 */
#include "game/SavedGameSlot.h"

#include "engine/Engine.h"
#include "engine/JsonText.h"
#include "game/GameReplayRecorder.h"

SavedGameSlot::~SavedGameSlot() {
    if (_store) _store->WaitForWrite();
}

void SavedGameSlot::Save(const BoardCore& board, int highScore, int prevHighScore, int dealt,
                         const GameReplayRecorder& replay, bool played) {
    {
        std::lock_guard lock(_mutex);
        _latest.board = board;
        _latest.highScore = highScore;
        _latest.prevHighScore = prevHighScore;
        _latest.dealt = dealt;
        // Without recording, a replay left by an earlier save is dropped, or it would be written
        // with this board.
        if (!replay.recording())
            _latest.replay.reset();
        else {
            if (!_latest.replay) _latest.replay.emplace();
            replay.SnapshotInto(board.counters().score, *_latest.replay);
        }
    }
    if (!_store) _store.emplace(SavedGameStore::InDataFolder());
    _store->WriteTextInBackground([this] { return Text(); }, played);
}

std::string SavedGameSlot::Text() {
    {
        std::lock_guard lock(_mutex);
        _writing = _latest;
    }
    return JsonText(_writing.ToJson());
}
