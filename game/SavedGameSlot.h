// The game scene's saves, made without new storage on the main thread. The
// board value, the high scores and the replay are copied into the slot's own
// saved game, whose lists keep their capacity from save to save; the engine's
// writer thread takes the latest copy and turns it into the document's text.
// Only the latest save still waiting is written: a save made while another is
// being written is taken by the writer's next turn.
#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "board/SavedGame.h"
#include "framework/SavedGameStore.h"

class GameReplayRecorder;

class SavedGameSlot {
  public:
    SavedGameSlot() = default;
    // Waits for a write still under way or waiting: it reads the slot.
    ~SavedGameSlot();
    SavedGameSlot(const SavedGameSlot&) = delete;
    SavedGameSlot& operator=(const SavedGameSlot&) = delete;

    // Copies the game in (the replay only while `replay` records, with the
    // board's score) and hands its write to the store of the engine's data
    // folder. `played`: as SavedGameStore::Write.
    void Save(const BoardCore& board, int highScore, int prevHighScore, int dealt,
              const GameReplayRecorder& replay, bool played);

    // The text of the latest copy (the writer thread).
    std::string Text();

  private:
    std::mutex _mutex;
    SavedGame _latest;   // the main thread's copy, under _mutex
    SavedGame _writing;  // the writer's copy
    std::optional<SavedGameStore> _store;
};
