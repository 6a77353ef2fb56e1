// `quadrop --replay FILE`: plays a finished game's replay through the real
// game scene with the scenario driver, on its fixed frames of 1/60 s. The
// game is dealt from the replay's seed; each action is made once the game can
// take it (the board settled, the first settle answered, no popup up but the
// continue offer a continue answers) and is waited for until the game has
// taken it. Taps are touches where the cell's block is drawn; items,
// continues and extra plays are granted as their paid-for popups grant them.
// When the actions are done, a continue offer left open is declined and the
// result popup ends the game. In a window the actions follow at a watchable
// pace and the result popup stays up a moment.
#pragma once

#include <string>

#include "board/core/Replay.h"

class ScenarioRunner;

class ReplayRun {
  public:
    // What the program returns: the score matches, it does not (or the
    // replay does not fit the game), the file is no replay.
    static constexpr int kSameScore = 0;
    static constexpr int kOtherScore = 1;
    static constexpr int kBadFile = 2;
    // The longest wait for one action to become possible, or to be taken.
    static constexpr float kActionLimitSeconds = 30.0f;
    // In a window: the pause after each action, and how long the result stays.
    static constexpr float kWatchPauseSeconds = 0.25f;
    static constexpr float kResultHoldSeconds = 3.0f;

    // Reads and checks a replay file; false with the reason.
    static bool Load(const std::string& file, Replay& out, std::string& error);

    ReplayRun(ScenarioRunner& runner, const Replay& replay, bool watchable)
        : _runner(runner), _replay(replay), _watchable(watchable) {}
    // Before the first scene: a returning player (terms accepted, every
    // tutorial page seen), so that nothing but the game holds the board.
    bool Setup(std::string& error);
    // The whole game after the first scene was asked for; false with the
    // reason when an action does not fit the game. `score` is the game's
    // score at its end.
    bool Play(int& score, std::string& error);

  private:
    bool Frames(int count, std::string& error);
    // Frames until `ready` (at most kActionLimitSeconds); false when it never came.
    template <class Ready>
    bool StepUntil(Ready ready, std::string& error);
    bool Apply(const Replay::Step& step, std::string& error);
    static std::string Describe(const Replay::Step& step);

    ScenarioRunner& _runner;
    const Replay& _replay;
    bool _watchable = false;
};
