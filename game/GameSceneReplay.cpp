// Game scene: the replay of the game. A new game chooses its seed and deals
// from it; each action the game accepts is recorded (the calls sit where the
// taps, items, continues and chances are accepted); the record travels with
// the saved game; when the game ends, the replay is written into the data folder.
#include <string>

#include "board/GameFactor.h"
#include "board/InGameData.h"
#include "board/SavedGame.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "game/DailyRun.h"
#include "game/GameReplayRecorder.h"
#include "game/GameScene.h"

void GameScene::StartReplay() {
    const GameFactor* factor = _gameFactor.Get();
    if (!factor) return;
    uint32_t seed = 0;
    if (Engine::HasCurrent()) {
        Engine& engine = Engine::Current();
        seed = GameReplayRecorder::ChooseSeed(engine.random(), engine.config().seed);
        if (const DailyRun* daily = DailyRun::Begin(*this)) seed = daily->deal().seed;
        // Seeded directly (a forced seed gives way here): the game is the game of its seed.
        engine.random().Seed(seed);
    }
    _lastReplay.reset();
    _replay.Start(seed, GameReplayRecorder::TuningOf(*factor));
}

void GameScene::ResumeReplay(const SavedGame& saved) {
    const GameFactor* factor = _gameFactor.Get();
    _lastReplay.reset();
    if (!factor) {
        _replay.Stop();
        return;
    }
    if (!saved.replay) {
        _replay.Stop();
        Debug::Log("Saved game: it carries no replay (an earlier version wrote it); this game leaves none");
        return;
    }
    std::string why;
    if (!_replay.Resume(*saved.replay, GameReplayRecorder::TuningOf(*factor), why))
        Debug::LogWarning("Saved game: its replay is not continued (" + why + "); this game leaves none");
}

void GameScene::FinishReplay() {
    if (!_replay.recording()) return;
    _lastReplay = _replay.Snapshot(_inGameData ? _inGameData->_score : 0);
    _replay.Stop();
    if (!_lastReplay || !Engine::HasCurrent()) return;
    const std::string file =
        GameReplayRecorder::Write(*_lastReplay, Engine::Current().config().dataDir, Clock::NowMilliseconds());
    if (!file.empty())
        Debug::Log("Replay: the game of seed " + std::to_string(_lastReplay->seed) + " with score " +
                   std::to_string(_lastReplay->score) + " is kept in " + file);
}
